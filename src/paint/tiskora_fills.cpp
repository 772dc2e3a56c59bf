// Flood fills and lock areas of the paint engine: wrappers over the fill kernels. The lock mask
// doubles as the fills' visited set, so it is given the canvas size before a fill that uses it.
#include "engine/core/world.hpp"
#include "paint/kernels/flood_fill.hpp"
#include "paint/kernels/lock_fill.hpp"
#include "paint/tiskora.hpp"
#include "paint/tiskora_kernel_state.hpp"

namespace paint {

kernels::FillSettings Tiskora::FillSettingsNow() const {
    return {paintColor, paintThreshold, canDrawOnBlack};
}

// The fill kernels need a lock mask of the canvas size. One of another size (built before the
// surface changed) stays in force unless the fill actually writes a new one, so a refused fill
// or build keeps it, as it keeps a mask of the right size.
template <class Fill>
void Tiskora::RunWithLockMask(Fill&& fill) {
    MarkChanged(0, 0, texWidth, texHeight);
    const kernels::CanvasView canvas = Canvas();
    const std::size_t needed = canvas.RequiredBytes();
    if (lockMaskPixels.size() == needed) {
        fill(kernels::FillBuffers{canvas, maskPixels, lockMaskPixels});
        return;
    }
    std::vector<std::uint8_t> fresh(needed, 0);
    if (fill(kernels::FillBuffers{canvas, maskPixels, fresh})) {
        ReplaceLockMask(std::move(fresh));
    }
}

void Tiskora::FloodFill(int x, int y) {
    // The one fill without a visited set: the lock mask plays no part.
    MarkChanged(0, 0, texWidth, texHeight);
    kernels::FloodFill({Canvas(), maskPixels, lockMaskPixels}, x, y, FillSettingsNow(),
                       kernelState_->fillWorkspace, GetLog());
}

void Tiskora::FloodFillWithThreshold(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::FloodFillWithThreshold(buffers, x, y, FillSettingsNow(),
                                               kernelState_->fillWorkspace, GetLog());
    });
}

void Tiskora::FloodFillMaskOnly(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::FloodFillMaskOnly(buffers, x, y, FillSettingsNow(),
                                          kernelState_->fillWorkspace, GetLog());
    });
}

void Tiskora::FloodFillMaskOnlyWithThreshold(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::FloodFillMaskOnlyWithThreshold(buffers, x, y, FillSettingsNow(),
                                                       kernelState_->fillWorkspace, GetLog());
    });
}

void Tiskora::CreateAreaLockMask(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::CreateAreaLockMask(buffers, x, y, FillSettingsNow(),
                                           {useThreshold, useMaskLayerOnly},
                                           kernelState_->fillWorkspace, GetLog());
    });
}

void Tiskora::LockAreaFill(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::LockAreaFill(buffers, x, y, FillSettingsNow(), kernelState_->fillWorkspace,
                                     GetLog());
    });
}

void Tiskora::LockAreaFillMaskOnly(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::LockAreaFillMaskOnly(buffers, x, y, FillSettingsNow(),
                                             kernelState_->fillWorkspace, GetLog());
    });
}

void Tiskora::LockMaskFillWithThreshold(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::LockMaskFillWithThreshold(buffers, x, y, FillSettingsNow(),
                                                  kernelState_->fillWorkspace, GetLog());
    });
}

void Tiskora::LockAreaFillWithThresholdMaskOnly(int x, int y) {
    RunWithLockMask([&](const kernels::FillBuffers& buffers) {
        return kernels::LockAreaFillWithThresholdMaskOnly(buffers, x, y, FillSettingsNow(),
                                                          kernelState_->fillWorkspace, GetLog());
    });
}

}  // namespace paint
