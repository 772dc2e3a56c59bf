// Flood fills and lock areas of the paint engine: wrappers over the fill kernels. The lock mask
// doubles as the fills' visited set, so it is given the canvas size before a fill that uses it.
#include "engine/core/world.hpp"
#include "paint/kernels/flood_fill.hpp"
#include "paint/kernels/lock_fill.hpp"
#include "paint/tiskora.hpp"

namespace paint {

kernels::FillBuffers Tiskora::FillBuffersFor(bool usesLockMask) {
    if (usesLockMask) {
        EnsureLockMaskSized();
    }
    return {Canvas(), maskPixels, lockMaskPixels};
}

kernels::FillSettings Tiskora::FillSettingsNow() const {
    return {paintColor, paintThreshold, canDrawOnBlack};
}

void Tiskora::FloodFill(int x, int y) {
    kernels::FloodFill(FillBuffersFor(false), x, y, FillSettingsNow(), fillWorkspace_, GetLog());
}

void Tiskora::FloodFillWithTreshold(int x, int y) {
    kernels::FloodFillWithTreshold(FillBuffersFor(true), x, y, FillSettingsNow(), fillWorkspace_,
                                   GetLog());
}

void Tiskora::FloodFillMaskOnly(int x, int y) {
    kernels::FloodFillMaskOnly(FillBuffersFor(true), x, y, FillSettingsNow(), fillWorkspace_,
                               GetLog());
}

void Tiskora::FloodFillMaskOnlyWithThreshold(int x, int y) {
    kernels::FloodFillMaskOnlyWithThreshold(FillBuffersFor(true), x, y, FillSettingsNow(),
                                            fillWorkspace_, GetLog());
}

void Tiskora::CreateAreaLockMask(int x, int y) {
    kernels::CreateAreaLockMask(FillBuffersFor(true), x, y, FillSettingsNow(),
                                {useThreshold, useMaskLayerOnly}, fillWorkspace_, GetLog());
}

void Tiskora::LockAreaFill(int x, int y) {
    kernels::LockAreaFill(FillBuffersFor(true), x, y, FillSettingsNow(), fillWorkspace_, GetLog());
}

void Tiskora::LockAreaFillMaskOnly(int x, int y) {
    kernels::LockAreaFillMaskOnly(FillBuffersFor(true), x, y, FillSettingsNow(), fillWorkspace_,
                                  GetLog());
}

void Tiskora::LockMaskFillWithThreshold(int x, int y) {
    kernels::LockMaskFillWithThreshold(FillBuffersFor(true), x, y, FillSettingsNow(),
                                       fillWorkspace_, GetLog());
}

void Tiskora::LockAreaFillWithThresholdMaskOnly(int x, int y) {
    kernels::LockAreaFillWithThresholdMaskOnly(FillBuffersFor(true), x, y, FillSettingsNow(),
                                               fillWorkspace_, GetLog());
}

}  // namespace paint
