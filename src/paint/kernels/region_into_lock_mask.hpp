#pragma once

#include <cstddef>
#include <cstdint>

#include "paint/kernels/fill_buffers.hpp"
#include "paint/kernels/fill_pixels.hpp"
#include "paint/kernels/fill_scanline.hpp"
#include "paint/kernels/fill_workspace.hpp"

namespace paint::kernels {

// The colour of pixel (x, y) of a buffer of the canvas's layout.
inline engine::Rgba8 StartColour(const std::uint8_t* source, int width, int x, int y) {
    return ReadPixel(source + (static_cast<std::size_t>(y) * width + x) * 4u);
}

// The scan the flood fills that keep a visited set and the lock areas share: takes the region
// that `test` passes around (x, y) in `source`, which does not change meanwhile, and marks it in
// the lock mask, whose spans the workspace then holds. The caller paints the spans, if it paints,
// and finishes the lock mask (FillWorkspace::FinishLockMask).
template <class Test>
void TakeRegionIntoLockMask(const FillBuffers& buffers, const std::uint8_t* source, int x, int y,
                            const Test& test, FillWorkspace& workspace) {
    const int width = buffers.canvas.width;
    const int height = buffers.canvas.height;
    workspace.BeginLockMask(buffers.lockMaskPixels, width, height);
    const detail::VisitedRegion region(source, workspace.VisitedMap(width, height).data(), test);
    detail::TakeRegion(
        region, width, height, x, y, workspace.Sweep(),
        [&](int row, int left, int right) { workspace.MarkLockSpan(row, left, right); });
    workspace.ClearVisited(width);
}

}  // namespace paint::kernels
