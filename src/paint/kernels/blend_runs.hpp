#pragma once

#include <cstdint>

namespace paint::kernels {

// LerpPixel over runs of neighbouring canvas pixels, several pixels per vector operation. Each
// channel goes through exactly the float operations of LerpPixel (from + (to - from) * t,
// truncated), so the bytes are the same as pixel by pixel. Weights must already be clamped.

// `count` pixels from `pixels` on, each toward the same `target` with the same weight.
void LerpRunTowardColor(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight);

// Pixels `stride` bytes apart from `first` on: 4 for neighbours, 0 for one pixel used for all,
// a pattern's column step for pattern pixels.
struct StridedPixels {
    const std::uint8_t* first = nullptr;
    std::ptrdiff_t stride = 4;

    const std::uint8_t* At(std::ptrdiff_t n) const { return first + n * stride; }
    StridedPixels From(std::ptrdiff_t n) const { return {At(n), stride}; }
};

// `count` pixels from `pixels` on, pixel n toward the colour at targets.At(n) with the weight
// weightOfAlpha[alpha], alpha being byte 3 of the pixel at alphas.At(n).
void LerpRunByAlpha(std::uint8_t* pixels, int count, StridedPixels targets, StridedPixels alphas,
                    const float* weightOfAlpha);

}  // namespace paint::kernels
