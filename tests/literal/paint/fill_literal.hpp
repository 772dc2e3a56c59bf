#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/types.hpp"

namespace paint::literal {

// The fields of the paint engine that the flood fills and lock-area fills read and write.
struct FillFields {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> maskPixels;
    std::vector<std::uint8_t> lockMaskPixels;
    int texWidth = 0;
    int texHeight = 0;
    engine::Rgba8 paintColor{255, 0, 0, 255};
    std::uint8_t paintThreshold = 128;
    bool canDrawOnBlack = true;
    bool useThreshold = false;
    bool useMaskLayerOnly = false;
};

// The fills written out step by step: two queues of x and y, a breadth-first walk over the four
// side neighbours, and a freshly allocated zeroed visited set per call. The only additions are
// the bounds checks (empty canvas, buffers of the wrong length, position outside the canvas),
// which log a "TKR: " warning and do nothing.
void FloodFill(FillFields& fields, int x, int y, engine::Log& log);
void FloodFillWithTreshold(FillFields& fields, int x, int y, engine::Log& log);
void FloodFillMaskOnly(FillFields& fields, int x, int y, engine::Log& log);
void FloodFillMaskOnlyWithThreshold(FillFields& fields, int x, int y, engine::Log& log);

void CreateAreaLockMask(FillFields& fields, int x, int y, engine::Log& log);
void LockAreaFill(FillFields& fields, int x, int y, engine::Log& log);
void LockAreaFillMaskOnly(FillFields& fields, int x, int y, engine::Log& log);
void LockMaskFillWithThreshold(FillFields& fields, int x, int y, engine::Log& log);
void LockAreaFillWithThresholdMaskOnly(FillFields& fields, int x, int y, engine::Log& log);

}  // namespace paint::literal
