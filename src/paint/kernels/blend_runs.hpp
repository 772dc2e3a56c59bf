#pragma once

#include <cstdint>

namespace paint::kernels {

// LerpPixel over runs of neighbouring canvas pixels, several pixels per vector operation. Each
// channel goes through exactly the float operations of LerpPixel (from + (to - from) * t,
// truncated), so the bytes are the same as pixel by pixel. Weights must already be clamped.

// `count` pixels from `pixels` on, each toward the same `target` with the same weight.
void LerpRunTowardColor(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight);

// `count` pixels from `pixels` on, pixel n toward `target` (one colour) or, with
// targetPerPixel, toward the n-th of `count` colours at `target`; its weight is
// weightOfAlpha[alphaPixels[n * 4 + 3]], the alpha of the n-th pixel at `alphaPixels`.
void LerpRunByAlpha(std::uint8_t* pixels, int count, const std::uint8_t* target,
                    bool targetPerPixel, const std::uint8_t* alphaPixels,
                    const float* weightOfAlpha);

}  // namespace paint::kernels
