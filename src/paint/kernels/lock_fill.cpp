/*
 * Marks the connected region around a start pixel in the lock mask and paints nothing. The public
 * fills differ only in the buffer they search, the picture or the mask layer, and in the colour
 * test they hand to one shared routine. That routine checks the input, reads the start colour,
 * builds the test from it and takes the region into the mask. Refusals come before the mask is
 * begun, so the previous one stays.
 */
#include "paint/kernels/lock_fill.hpp"

#include <string_view>

#include "paint/kernels/fill_pixels.hpp"
#include "paint/kernels/fill_scanline.hpp"
#include "paint/kernels/region_into_lock_mask.hpp"

namespace paint::kernels {
namespace {

// The steps all four variants share; `makeTest` builds the colour test from the start colour.
template <class MakeTest>
bool BuildLockMask(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                   std::string_view logName, FillSource source, MakeTest makeTest,
                   FillWorkspace& workspace, engine::Log& log) {
    log.Info(logName);
    if (!CheckFillInput(buffers, x, y, logName, source, true, log)) {
        return false;
    }
    // Chosen only after the check above has accepted the buffers for this `source`.
    const std::uint8_t* searched =
        source == FillSource::Mask ? buffers.maskPixels.data() : buffers.canvas.pixels.data();
    const engine::Rgba8 start = StartColour(searched, buffers.canvas.width, x, y);
    // Looks at the searched buffer, so the mask-layer variants refuse opaque black in the mask,
    // whatever colour the canvas has there.
    if (!settings.canDrawOnBlack && IsOpaqueBlack(start)) {
        return false;
    }
    // The test can be built only now, because it needs the start colour just read.
    TakeRegionIntoLockMask(buffers, searched, x, y, makeTest(start), workspace);
    workspace.FinishLockMask();
    return true;
}

}  // namespace

bool LockAreaFill(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                  FillWorkspace& workspace, engine::Log& log) {
    return BuildLockMask(
        buffers, x, y, settings, "LockAreaFill", FillSource::Pixels,
        [&](engine::Rgba8 start) {
            // Channels are tested one by one, so mixtures pass: with start (10, 20, 30, 255) and
            // paint (200, 100, 50, 255), a pixel (10, 100, 30, 255) belongs although it is neither
            // colour.
            return detail::EitherColourTest({start, settings.paintColor}, 0);
        },
        workspace, log);
}

bool LockAreaFillMaskOnly(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                          FillWorkspace& workspace, engine::Log& log) {
    return BuildLockMask(
        buffers, x, y, settings, "LockAreaFillMaskOnly", FillSource::Mask,
        [&](engine::Rgba8 start) {
            return detail::EitherColourTest({start, settings.paintColor}, 0);
        },
        workspace, log);
}

bool LockMaskFillWithThreshold(const FillBuffers& buffers, int x, int y,
                               const FillSettings& settings, FillWorkspace& workspace,
                               engine::Log& log) {
    return BuildLockMask(
        buffers, x, y, settings, "LockMaskFillWithTreshold", FillSource::Pixels,
        [&](engine::Rgba8 start) {
            // With threshold 10, start red 100 and paint red 200, reds 95 and 207 pass and red 150
            // does not.
            return detail::EitherColourTest({start, settings.paintColor}, settings.paintThreshold);
        },
        workspace, log);
}

bool LockAreaFillWithThresholdMaskOnly(const FillBuffers& buffers, int x, int y,
                                       const FillSettings& settings, FillWorkspace& workspace,
                                       engine::Log& log) {
    return BuildLockMask(
        buffers, x, y, settings, "LockAreaFillWithThresholdMaskOnly", FillSource::Mask,
        [&](engine::Rgba8 start) {
            // The paint colour plays no part here: with threshold 10 and start red 100, red 207
            // fails even when the paint red is 200.
            return detail::ThresholdTest({start}, settings.paintThreshold);
        },
        workspace, log);
}

LockAreaVariant ChooseLockAreaFill(FillFlags flags) {
    if (flags.useThreshold) {
        return flags.useMaskLayerOnly ? LockAreaVariant::LockAreaFillWithThresholdMaskOnly
                                      : LockAreaVariant::LockMaskFillWithThreshold;
    }
    return flags.useMaskLayerOnly ? LockAreaVariant::LockAreaFillMaskOnly
                                  : LockAreaVariant::LockAreaFill;
}

bool CreateAreaLockMask(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                        FillFlags flags, FillWorkspace& workspace, engine::Log& log) {
    switch (ChooseLockAreaFill(flags)) {
        case LockAreaVariant::LockAreaFill:
            return LockAreaFill(buffers, x, y, settings, workspace, log);
        case LockAreaVariant::LockAreaFillMaskOnly:
            return LockAreaFillMaskOnly(buffers, x, y, settings, workspace, log);
        case LockAreaVariant::LockMaskFillWithThreshold:
            return LockMaskFillWithThreshold(buffers, x, y, settings, workspace, log);
        case LockAreaVariant::LockAreaFillWithThresholdMaskOnly:
            return LockAreaFillWithThresholdMaskOnly(buffers, x, y, settings, workspace, log);
    }
    // Reached only if no case matches; false tells the caller that the mask was not written.
    return false;
}

}  // namespace paint::kernels
