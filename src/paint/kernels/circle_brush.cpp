#include "paint/kernels/circle_brush.hpp"

#include <cstring>

#include "paint/kernels/allowed_runs.hpp"
#include "paint/kernels/blend.hpp"
#include "paint/kernels/blend_runs.hpp"
#include "paint/kernels/disc_rows.hpp"

namespace paint::kernels {

namespace {

void CopyRun(std::uint8_t* first, int count, engine::Rgba8 color) {
    for (int n = 0; n < count; ++n) {
        std::memcpy(first + static_cast<std::ptrdiff_t>(n) * 4, &color, 4);
    }
}

}  // namespace

bool IsOutlineBlackAt(CanvasView canvas, int x, int y) {
    if (!canvas.IsValid() || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
        return false;
    }
    const std::size_t pos =
        (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * canvas.width) * 4;
    const std::uint8_t* pixel = canvas.pixels.data() + pos;
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] != 0;
}

DabStatus DrawCircle(CanvasView canvas, const CircleBrushSettings& settings, int x, int y) {
    if (!canvas.IsValid()) {
        return DabStatus::InvalidCanvas;
    }
    if (!settings.canDrawOnBlack && IsOutlineBlackAt(canvas, x, y)) {
        return DabStatus::Done;
    }
    if (settings.radius < 0) {
        return DabStatus::NegativeRadius;
    }
    if (settings.radius == 0) {
        return DabStatus::Done;
    }

    const engine::Rgba8 color = settings.paintColor;
    const std::uint8_t target[4] = {color.r, color.g, color.b, color.a};
    // The weight is strength * (alpha / 255), in that order, so that it matches bit for bit.
    const float weight =
        ClampWeight(settings.brushAlphaStrength * (static_cast<float>(color.a) / 255.0f));
    const bool additive = settings.useAdditiveColors;
    const LockRegionView lock = settings.lock;
    const std::int64_t lockLimit = lock.PixelLimit();
    std::uint8_t* const base = canvas.pixels.data();

    ForEachDiscRow(
        canvas.width, canvas.height, x, y, settings.radius, [&](int py, int firstX, int lastX) {
            if (additive) {
                PrefetchDiscRowAhead(base, canvas.width, canvas.height, py, firstX, lastX);
            }
            const DiscRowPixels row =
                DiscRowPixelsBelow(canvas.width, py, firstX, lastX, lockLimit);
            if (row.Empty()) {
                return;
            }
            const std::int64_t first = row.first;
            const auto paintRun = [&](std::int64_t firstIndex, int count) {
                std::uint8_t* pixel = base + firstIndex * 4;
                if (additive) {
                    LerpRunTowardColor(pixel, count, target, weight);
                } else {
                    CopyRun(pixel, count, color);
                }
            };
            const int count = row.Count();
            if (!lock.enabled) {
                paintRun(first, count);
                return;
            }
            ForEachAllowedRun(
                count, [&](int n) { return lock.AllowsBelowLimit(first + n); },
                [&](int n, int length) { paintRun(first + n, length); });
        });
    return DabStatus::Done;
}

}  // namespace paint::kernels
