#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/types.hpp"
#include "paint/kernels/canvas_view.hpp"

namespace paint::kernels {

// The engine buffers a fill works on, borrowed for the call. All three share the canvas layout:
// canvas.width x canvas.height pixels of four bytes r, g, b, a, row after row.
struct FillBuffers {
    CanvasView canvas;                         // `pixels`, `texWidth`, `texHeight`
    std::span<const std::uint8_t> maskPixels;  // the mask layer; empty while none is loaded
    std::span<std::uint8_t> lockMaskPixels;    // the lock mask, also the fills' visited set
};

// The engine settings a fill reads.
struct FillSettings {
    engine::Rgba8 paintColor{255, 0, 0, 255};
    std::uint8_t paintThreshold = 128;
    bool canDrawOnBlack = true;
};

// The two engine flags that choose among the four variants of a fill.
struct FillFlags {
    bool useThreshold = false;
    bool useMaskLayerOnly = false;
};

enum class FillSource { Pixels, Mask };

// Checks what a fill needs before it reads the start pixel: a non-empty canvas, buffers of
// exactly the canvas size (the mask layer only when `source` is the mask, the lock mask only
// when `usesLockMask`) and a start position on the canvas. Logs a "TKR: " warning naming the
// fill (`logName`) and returns false when something is missing.
bool CheckFillInput(const FillBuffers& buffers, int x, int y, std::string_view logName,
                    FillSource source, bool usesLockMask, engine::Log& log);

}  // namespace paint::kernels
