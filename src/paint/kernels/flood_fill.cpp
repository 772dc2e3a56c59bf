/*
 * Paints the connected region around a start pixel, matching colours in the picture or in the mask
 * layer. Each fill logs, checks its input, reads the start colour and may refuse it before
 * anything changes. The region is then either collected first and painted from the workspace's
 * spans, or painted while it is being found, which works only when painted pixels stop passing the
 * colour test. Three of the fills also write the lock mask; the result reports that, not whether
 * pixels were painted.
 */
#include "paint/kernels/flood_fill.hpp"

#include <array>

#include "paint/kernels/fill_pixels.hpp"
#include "paint/kernels/fill_scanline.hpp"
#include "paint/kernels/region_into_lock_mask.hpp"

namespace paint::kernels {
namespace {

// Takes the region of `test` in the unchanging `source`, paints it and leaves it as the lock
// mask.
template <class Test>
bool FillThroughVisitedMap(const FillBuffers& buffers, const std::uint8_t* source, int x, int y,
                           const Test& test, engine::Rgba8 paintColor, FillWorkspace& workspace) {
    // The order matters: `source` may be the canvas itself, so painting before the region is
    // complete would change the colours the test reads. The spans painted below are those this
    // call leaves in the workspace.
    TakeRegionIntoLockMask(buffers, source, x, y, test, workspace);
    detail::PaintSpans(buffers.canvas.pixels.data(), buffers.canvas.width, workspace.Spans(),
                       PackPixel(paintColor));
    workspace.FinishLockMask();
    return true;
}

// Takes the region of `test` in the picture, which `paintColor` does not pass, painting as it
// goes, and leaves it as the lock mask.
template <class Test>
bool FillPaintingAsItGoes(const FillBuffers& buffers, int x, int y, const Test& test,
                          engine::Rgba8 paintColor, FillWorkspace& workspace) {
    const int width = buffers.canvas.width;
    const int height = buffers.canvas.height;
    // Must come before the sweep, whose callback marks each span it is given in this mask.
    workspace.BeginLockMask(buffers.lockMaskPixels, width, height);
    // No visited map is needed: a painted pixel fails `test`, so the sweep does not take it again.
    const detail::PaintedRegion region(buffers.canvas.pixels.data(), test, PackPixel(paintColor));
    detail::TakeRegion(
        region, width, height, x, y, workspace.Sweep(),
        [&](int row, int left, int right) { workspace.MarkLockSpan(row, left, right); });
    workspace.FinishLockMask();
    return true;
}

}  // namespace

bool FloodFill(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
               FillWorkspace& workspace, engine::Log& log) {
    log.Info("FloodFill");
    // The `false` is `true` in the other three fills, which write the lock mask; this one leaves
    // it alone.
    if (!CheckFillInput(buffers, x, y, "FloodFill", FillSource::Pixels, false, log)) {
        return false;
    }
    const engine::Rgba8 start =
        StartColour(buffers.canvas.pixels.data(), buffers.canvas.width, x, y);
    if (!settings.canDrawOnBlack && IsOpaqueBlack(start)) {
        return false;
    }
    // With equal colours a painted pixel would still match the start colour and never leave the
    // region.
    if (start == settings.paintColor) {
        return false;
    }
    // Painted pixels no longer have the start colour, so they leave the region by themselves.
    const detail::PaintedRegion region(buffers.canvas.pixels.data(), detail::ExactColourTest(start),
                                       PackPixel(settings.paintColor));
    detail::TakeRegion(region, buffers.canvas.width, buffers.canvas.height, x, y, workspace.Sweep(),
                       [](int, int, int) {});
    // Also false after a completed fill, because the lock mask was not written.
    return false;
}

bool FloodFillWithThreshold(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                            FillWorkspace& workspace, engine::Log& log) {
    log.Info("FloodFillWithThreshold");
    if (!CheckFillInput(buffers, x, y, "FloodFillWithThreshold", FillSource::Pixels, true, log)) {
        return false;
    }
    const engine::Rgba8 start =
        StartColour(buffers.canvas.pixels.data(), buffers.canvas.width, x, y);
    if (!settings.canDrawOnBlack && IsOpaqueBlack(start)) {
        return false;
    }
    // This leaves near colours alone too: with threshold 10 and start and paint both at red 100, a
    // neighbour at red 105 is not repainted.
    if (start == settings.paintColor) {
        return false;
    }
    const detail::ThresholdTest test({start}, settings.paintThreshold);
    const engine::Rgba8 paint = settings.paintColor;
    const std::array<std::uint8_t, 4> paintBytes{paint.r, paint.g, paint.b, paint.a};
    // With start red 100, threshold 10 and the other channels equal, paint red 105 passes and
    // takes this path, while paint red 150 fails and is painted as the region is found.
    if (test.Passes(paintBytes.data())) {
        // The paint colour is itself within the threshold: painted pixels stay in the region,
        // so the region is taken on the unpainted picture and painted afterwards.
        return FillThroughVisitedMap(buffers, buffers.canvas.pixels.data(), x, y, test, paint,
                                     workspace);
    }
    // At threshold 0 only the start colour itself passes, so the exact test gives the same region.
    // The paint colour is already known to differ from it, as painting on the go requires.
    if (settings.paintThreshold == 0) {
        return FillPaintingAsItGoes(buffers, x, y, detail::ExactColourTest(start), paint,
                                    workspace);
    }
    return FillPaintingAsItGoes(buffers, x, y, test, paint, workspace);
}

bool FloodFillMaskOnly(const FillBuffers& buffers, int x, int y, const FillSettings& settings,
                       FillWorkspace& workspace, engine::Log& log) {
    log.Info("FloodFillMaskOnly");
    if (!CheckFillInput(buffers, x, y, "FloodFillMaskOnly", FillSource::Mask, true, log)) {
        return false;
    }
    // The mask is indexed with the canvas width, so its rows must be as long as the canvas's.
    const engine::Rgba8 start = StartColour(buffers.maskPixels.data(), buffers.canvas.width, x, y);
    // Starts only on a mask pixel that is not transparent.
    if (!settings.canDrawOnBlack && start.a == 0) {
        return false;
    }
    // Painting changes the canvas and not the mask, so painted pixels would keep passing the test;
    // the region has to be complete first. For the same reason a paint colour equal to `start`
    // needs no refusal.
    return FillThroughVisitedMap(buffers, buffers.maskPixels.data(), x, y,
                                 detail::ExactColourTest(start), settings.paintColor, workspace);
}

bool FloodFillMaskOnlyWithThreshold(const FillBuffers& buffers, int x, int y,
                                    const FillSettings& settings, FillWorkspace& workspace,
                                    engine::Log& log) {
    log.Info("FloodFillMaskOnlyWithThreshold");
    if (!CheckFillInput(buffers, x, y, "FloodFillMaskOnlyWithThreshold", FillSource::Mask, true,
                        log)) {
        return false;
    }
    const engine::Rgba8 start = StartColour(buffers.maskPixels.data(), buffers.canvas.width, x, y);
    // Unlike FloodFillMaskOnly, starts only on a transparent mask pixel.
    if (!settings.canDrawOnBlack && start.a != 0) {
        return false;
    }
    if (start == settings.paintColor) {
        return false;
    }
    return FillThroughVisitedMap(buffers, buffers.maskPixels.data(), x, y,
                                 detail::ThresholdTest({start}, settings.paintThreshold),
                                 settings.paintColor, workspace);
}

FloodFillVariant ChooseFloodFill(FillFlags flags) {
    if (flags.useThreshold) {
        return flags.useMaskLayerOnly ? FloodFillVariant::FloodFillMaskOnlyWithThreshold
                                      : FloodFillVariant::FloodFillWithThreshold;
    }
    return flags.useMaskLayerOnly ? FloodFillVariant::FloodFillMaskOnly
                                  : FloodFillVariant::FloodFill;
}

bool RunFloodFill(FloodFillVariant variant, const FillBuffers& buffers, int x, int y,
                  const FillSettings& settings, FillWorkspace& workspace, engine::Log& log) {
    switch (variant) {
        case FloodFillVariant::FloodFill:
            return FloodFill(buffers, x, y, settings, workspace, log);
        case FloodFillVariant::FloodFillMaskOnly:
            return FloodFillMaskOnly(buffers, x, y, settings, workspace, log);
        case FloodFillVariant::FloodFillWithThreshold:
            return FloodFillWithThreshold(buffers, x, y, settings, workspace, log);
        case FloodFillVariant::FloodFillMaskOnlyWithThreshold:
            return FloodFillMaskOnlyWithThreshold(buffers, x, y, settings, workspace, log);
    }
    // Reached only with a value outside the enumerators; no fill has run, so the lock mask is
    // untouched.
    return false;
}

}  // namespace paint::kernels
