#pragma once

#include <cstdint>

namespace paint::kernels {

// Blend weights are clamped to 0..1. NaN (an infinite strength times alpha 0) counts as 0, which
// leaves the pixel unchanged and keeps the byte conversion defined.
constexpr float ClampWeight(float t) {
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t > 1.0f) {
        return 1.0f;
    }
    return t;
}

// a + (b - a) * t in float, truncated toward zero; t must already be clamped. The result lies
// between a and b, so the conversion to a byte cannot overflow.
inline std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    const float from = static_cast<float>(a);
    const float to = static_cast<float>(b);
    return static_cast<std::uint8_t>(static_cast<int>(from + (to - from) * t));
}

// LerpByte on the four channels of one pixel toward `target`; written channel-parallel so that the
// compiler can do the four identical float operations at once.
inline void LerpPixel(std::uint8_t* pixel, const std::uint8_t* target, float t) {
    float from[4];
    float to[4];
    for (int c = 0; c < 4; ++c) {
        from[c] = static_cast<float>(pixel[c]);
        to[c] = static_cast<float>(target[c]);
    }
    for (int c = 0; c < 4; ++c) {
        pixel[c] = static_cast<std::uint8_t>(static_cast<int>(from[c] + (to[c] - from[c]) * t));
    }
}

// The weight of a pixel blended by an alpha: (strength * alpha) / 255, in that order, clamped. With
// strength 1 it is exactly alpha / 255, a brush pixel's weight by its own alpha.
inline float ScaledAlphaWeight(float strength, std::uint8_t alpha) {
    return ClampWeight(strength * static_cast<float>(alpha) / 255.0f);
}

}  // namespace paint::kernels
