#pragma once

#include "engine/core/log.hpp"
#include "paint/kernels/fill_buffers.hpp"
#include "paint/kernels/fill_workspace.hpp"

namespace paint::kernels {

// The lock-area fills: each logs its name and makes `buffers.lockMaskPixels` mark (first byte
// 1, all other bytes 0) the connected region around (x, y), found through the four side
// neighbours, without painting. A pixel belongs when each channel on its own passes:
// - LockAreaFill (picture), LockAreaFillMaskOnly (mask layer): the channel equals the start
//   colour's or the paint colour's;
// - LockMaskFillWithThreshold (picture): it is within `paintThreshold` of either;
// - LockAreaFillWithThresholdMaskOnly (mask layer): it is within `paintThreshold` of the start
//   colour's.
// A region of one pixel leaves no pixel marked. With `canDrawOnBlack` false a start on opaque
// black keeps the previous mask. Missing buffers or a position off the canvas log a "TKR: "
// warning and keep the previous mask too. Each returns whether it wrote the mask.
bool LockAreaFill(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                  FillWorkspace& workspace, engine::Log& log);
bool LockAreaFillMaskOnly(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                          FillWorkspace& workspace, engine::Log& log);
bool LockMaskFillWithThreshold(const FillBuffers& buffers, int x, int y,
                               const FillSettings& settings, FillWorkspace& workspace,
                               engine::Log& log);
bool LockAreaFillWithThresholdMaskOnly(const FillBuffers& buffers, int x, int y,
                                       const FillSettings& settings, FillWorkspace& workspace,
                                       engine::Log& log);

enum class LockAreaVariant {
    LockAreaFill,
    LockAreaFillMaskOnly,
    LockMaskFillWithThreshold,
    LockAreaFillWithThresholdMaskOnly,
};

LockAreaVariant ChooseLockAreaFill(FillFlags flags);

// Builds the lock mask with the variant the flags choose.
bool CreateAreaLockMask(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                        FillFlags flags, FillWorkspace& workspace, engine::Log& log);

}  // namespace paint::kernels
