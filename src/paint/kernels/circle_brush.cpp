/*
 * Paints one filled disc onto an RGBA canvas, either overwriting pixels or blending them toward
 * the brush colour. The disc is walked row by row, and each row becomes one run of pixels or, with
 * the lock enabled, several allowed runs. Overwriting handles each run at once, while blending
 * gathers runs in a fixed batch and passes them on together. Nothing is written until the canvas,
 * the pixel under the centre and the radius have been checked, in that order.
 */
#include "paint/kernels/circle_brush.hpp"

#include <cstring>
#include <span>

#include "paint/kernels/allowed_runs.hpp"
#include "paint/kernels/blend.hpp"
#include "paint/kernels/blend_runs.hpp"
#include "paint/kernels/disc_rows.hpp"

namespace paint::kernels {

namespace {

// Copies the colour's bytes in memory order, so Rgba8 has to be laid out as r, g, b, a like the
// canvas.
void CopyRun(std::uint8_t* first, int count, engine::Rgba8 color) {
    for (int n = 0; n < count; ++n) {
        std::memcpy(first + static_cast<std::ptrdiff_t>(n) * 4, &color, 4);
    }
}

}  // namespace

// Needs exact zeros in r, g and b with a nonzero alpha, so fully transparent black does not count.
// A position outside the canvas gives false, which lets a disc centred off the edge go on.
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
    // Only the centre pixel is tested, so a disc centred elsewhere can still cover black pixels.
    // Coming before the radius check, this returns Done even for a negative radius.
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

    // Every run of the disc that the lock lets through, as (first pixel index, pixel count).
    const auto forEachRun = [&](auto&& paintRun) {
        ForEachDiscRow(canvas.width, canvas.height, x, y, settings.radius,
                       [&](int py, int firstX, int lastX) {
                           const DiscRowPixels row =
                               DiscRowPixelsBelow(canvas.width, py, firstX, lastX, lockLimit);
                           if (row.Empty()) {
                               return;
                           }
                           const std::int64_t first = row.first;
                           if (!lock.enabled) {
                               paintRun(first, row.Count());
                               return;
                           }
                           // Here n counts from the start of the row's run: with first 205, an
                           // allowed stretch at n = 3 is painted from pixel 208.
                           ForEachAllowedRun(
                               row.Count(), [&](int n) { return lock.AllowsBelowLimit(first + n); },
                               [&](int n, int length) { paintRun(first + n, length); });
                       });
    };

    // Overwriting stores the colour with its own alpha and ignores the weight.
    if (!additive) {
        forEachRun([&](std::int64_t first, int count) { CopyRun(base + first * 4, count, color); });
        return DabStatus::Done;
    }

    // A blend reads before it writes: the runs are collected and blended together, so that the
    // next ones are fetched while one is blended.
    constexpr int kBatch = 64;
    PixelRun runs[kBatch];
    int pending = 0;
    forEachRun([&](std::int64_t firstIndex, int count) {
        runs[pending++] = {firstIndex, count};
        // Flushing as soon as the array is full keeps the next write in bounds; 150 runs make two
        // full batches and leave 22.
        if (pending == kBatch) {
            LerpRunsTowardColor(base, std::span(runs, kBatch), target, weight);
            pending = 0;
        }
    });
    // Blends the remainder; with nothing pending the span is empty and no pixel changes.
    LerpRunsTowardColor(base, std::span(runs, static_cast<std::size_t>(pending)), target, weight);
    return DabStatus::Done;
}

}  // namespace paint::kernels
