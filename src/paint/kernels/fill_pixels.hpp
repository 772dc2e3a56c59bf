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

// Stores `value` into `count` consecutive pixels starting at `first`. Short and ragged ends are
// written with stores that overlap, rather than pixel by pixel.
inline void WritePixels(std::uint8_t* first, int count, std::uint32_t value) {
    const std::array<std::uint32_t, 4> four{value, value, value, value};
    const std::uint64_t two = static_cast<std::uint64_t>(value) << 32 | value;
    auto at = [first](int pixel) { return first + static_cast<std::size_t>(pixel) * 4u; };
    if (count >= 4) {
        for (int i = 0; i + 4 <= count; i += 4) {
            std::memcpy(at(i), four.data(), sizeof four);
        }
        std::memcpy(at(count - 4), four.data(), sizeof four);
    } else if (count >= 2) {
        std::memcpy(at(0), &two, sizeof two);
        std::memcpy(at(count - 2), &two, sizeof two);
    } else if (count == 1) {
        std::memcpy(at(0), &value, sizeof value);
    }
}

inline bool IsOpaqueBlack(engine::Rgba8 colour) {
    return colour.a != 0 && colour.r == 0 && colour.g == 0 && colour.b == 0;
}

}  // namespace paint::kernels
