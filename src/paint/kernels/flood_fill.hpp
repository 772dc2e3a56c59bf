#pragma once

#include "engine/core/log.hpp"
#include "paint/kernels/fill_buffers.hpp"
#include "paint/kernels/fill_workspace.hpp"

namespace paint::kernels {

// The four flood fills of the paint engine. Each logs its name, then paints with the plain
// paint colour the connected region (through the four side neighbours) around the start pixel
// (x, y) in `buffers.canvas.pixels`:
// - FloodFill: pixels of exactly the start colour;
// - FloodFillWithThreshold: pixels within `paintThreshold` of the start colour in every channel;
// - FloodFillMaskOnly, FloodFillMaskOnlyWithThreshold: the same, but the region is that of
//   the start colour in the mask layer `buffers.maskPixels`.
// A region of one pixel stays unpainted. All but FloodFill leave the painted pixels as the
// lock mask (first byte 1, all other bytes 0). A refused start returns after the log line;
// missing buffers or a position off the canvas log a "TKR: " warning and fill nothing. Each
// returns whether it wrote `buffers.lockMaskPixels` (FloodFill never does); a fill that returns
// false has left the lock mask as it was.
bool FloodFill(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
               FillWorkspace& workspace, engine::Log& log);
bool FloodFillWithThreshold(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                            FillWorkspace& workspace, engine::Log& log);
bool FloodFillMaskOnly(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                       FillWorkspace& workspace, engine::Log& log);
bool FloodFillMaskOnlyWithThreshold(const FillBuffers& buffers, int x, int y,
                                    const FillSettings& settings, FillWorkspace& workspace,
                                    engine::Log& log);

enum class FloodFillVariant {
    FloodFill,
    FloodFillMaskOnly,
    FloodFillWithThreshold,
    FloodFillMaskOnlyWithThreshold,
};

// The fill that stroke input and undo replay run for the engine's flags.
FloodFillVariant ChooseFloodFill(FillFlags flags);

bool RunFloodFill(FloodFillVariant variant, const FillBuffers& buffers, int x, int y,
                  const FillSettings& settings, FillWorkspace& workspace, engine::Log& log);

}  // namespace paint::kernels
