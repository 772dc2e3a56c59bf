#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/types.hpp"

namespace paint::kernels {

// The four bytes of a pixel as one word in memory order, for whole-pixel compares and stores.
inline std::uint32_t LoadPixel(const std::uint8_t* pixel) {
    std::uint32_t value;
    std::memcpy(&value, pixel, sizeof value);
    return value;
}

constexpr std::uint32_t PackPixel(engine::Rgba8 colour) {
    return std::bit_cast<std::uint32_t>(
        std::array<std::uint8_t, 4>{colour.r, colour.g, colour.b, colour.a});
}

inline engine::Rgba8 ReadPixel(const std::uint8_t* pixel) {
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// A lock mask pixel that is locked in: bytes 1, 0, 0, 0.
inline constexpr std::uint32_t kLockedIn = PackPixel({1, 0, 0, 0});

// Stores `value` into `count` consecutive pixels starting at `first`.
inline void WritePixels(std::uint8_t* first, int count, std::uint32_t value) {
    const std::array<std::uint32_t, 4> four{value, value, value, value};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::memcpy(first + static_cast<std::size_t>(i) * 4u, four.data(), sizeof four);
    }
    for (; i < count; ++i) {
        std::memcpy(first + static_cast<std::size_t>(i) * 4u, &value, sizeof value);
    }
}

inline bool IsOpaqueBlack(engine::Rgba8 colour) {
    return colour.a != 0 && colour.r == 0 && colour.g == 0 && colour.b == 0;
}

}  // namespace paint::kernels
