#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace paint::kernels {

// LerpPixel over runs of neighbouring canvas pixels, several pixels per vector operation. Each
// channel goes through exactly the float operations of LerpPixel (from + (to - from) * t,
// truncated), so the bytes are the same as pixel by pixel. Weights must already be clamped.

// `count` pixels from `pixels` on, each toward the same `target` with the same weight.
// Writes the four bytes of `colour` to each of `count` pixels.
void FillRun(std::uint8_t* pixels, int count, const std::uint8_t* colour);

void LerpRunTowardColor(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight);

// `count` neighbouring canvas pixels from pixel index `first` on.
struct PixelRun {
    std::int64_t first = 0;
    int count = 0;
};

// LerpRunTowardColor on every run, the pixels of pixel index i at base + i * 4; the colour and
// weight are set up once for all of them, and each run's pixels are asked for a few runs ahead.
void LerpRunsTowardColor(std::uint8_t* base, std::span<const PixelRun> runs,
                         const std::uint8_t* target, float weight);

// Pixels `stride` bytes apart from `first` on: 4 for neighbours, 0 for one pixel used for all,
// a pattern's column step for pattern pixels.
struct StridedPixels {
    const std::uint8_t* first = nullptr;
    std::ptrdiff_t stride = 4;

    const std::uint8_t* At(std::ptrdiff_t n) const { return first + n * stride; }
    StridedPixels From(std::ptrdiff_t n) const { return {At(n), stride}; }
};

// `count` pixels from `pixels` on, pixel n toward the colour at targets.At(n) with the weight
// ScaledAlphaWeight(strength, alpha), alpha being byte 3 of the pixel at alphas.At(n); the weights
// too are computed several at once, by the same float operations in the same order.
void LerpRunByScaledAlpha(std::uint8_t* pixels, int count, StridedPixels targets,
                          StridedPixels alphas, float strength);

// Pixels of a tiled image along one canvas row: pixel n is the four bytes at
// bytes + rowOffset + columnOffsets[n], less `length` when that sum reaches it. rowOffset and
// every column offset are multiples of 4 below `length`, which is at most the bytes there are.
struct WrappedPixels {
    const std::uint8_t* bytes = nullptr;
    const std::int32_t* columnOffsets = nullptr;
    std::int32_t rowOffset = 0;
    std::int32_t length = 0;

    const std::uint8_t* At(std::ptrdiff_t n) const {
        const std::int32_t offset = rowOffset + columnOffsets[n];
        return bytes + (offset >= length ? offset - length : offset);
    }
    WrappedPixels From(std::ptrdiff_t n) const {
        return {bytes, columnOffsets + n, rowOffset, length};
    }
};

// `count` pixels from `pixels` on, pixel n toward targets.At(n) with the weight
// ScaledAlphaWeight(strength, its alpha): a pattern blended by its own alpha. The targets are
// fetched eight at once where the processor can.
void LerpRunByOwnAlpha(std::uint8_t* pixels, int count, WrappedPixels targets, float strength);

}  // namespace paint::kernels
