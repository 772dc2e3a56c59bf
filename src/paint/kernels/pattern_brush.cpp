/*
 * Paints discs and single pixels with a tiled pattern that stays fixed to the canvas, so
 * overlapping dabs continue the same tiles. After its checks a dab goes row by row: narrow blended
 * dabs fetch pattern pixels through one table of column offsets, while copies and wider blends
 * follow a cursor over evenly spaced pattern bytes. Both routes use the same cursor arithmetic and
 * must agree on the pattern pixel under a canvas pixel. The canvas and pattern checks come first
 * because the offsets are exact and in range only within those limits.
 */
#include "paint/kernels/pattern_brush.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "paint/kernels/allowed_runs.hpp"
#include "paint/kernels/blend.hpp"
#include "paint/kernels/blend_runs.hpp"
#include "paint/kernels/circle_brush.hpp"
#include "paint/kernels/disc_rows.hpp"

namespace paint::kernels {

namespace {

// Strictly below the limit, so the largest coordinate is 2^23 - 2, which a float holds exactly.
bool FitsExactPatternArithmetic(CanvasView canvas) {
    return canvas.width < kMaxExactPatternCanvasSide && canvas.height < kMaxExactPatternCanvasSide;
}

// Whole-number pattern column or row of a canvas coordinate, by the float repeat.
std::int64_t PatternCoordinate(int canvasCoordinate, int patternWidth) {
    return static_cast<std::int64_t>(
        RepeatFloat(static_cast<float>(canvasCoordinate), static_cast<float>(patternWidth)));
}

// A column step is width * 4 bytes and a row step 4 bytes, the sum wrapping at the lookup length.
// With a 4 x 4 pattern, canvas pixel (5, 2) gives column 1 and row part 8, so the offset is 8 + 1
// * 16 = 24 of 64 bytes.
PatternRowCursor CursorAt(const PatternImage& pattern, int px, int py) {
    const std::int64_t columns = pattern.width;
    return PatternRowCursor(PatternCoordinate(py, pattern.width) * 4,
                            PatternCoordinate(px, pattern.width), columns, columns * 4,
                            pattern.LookupLength());
}

// Dabs up to this many columns wide blend through a table of column offsets; wider ones walk the
// pattern in even runs.
constexpr int kMaxOffsetColumns = 512;

// The pattern's column offsets under canvas columns firstColumn.., as the row cursor steps
// through them: (pattern column * column stride) mod lookup length, the column wrapping at the
// pattern width.
void FillColumnOffsets(const PatternImage& pattern, int firstColumn, std::span<std::int32_t> out) {
    const std::int64_t columns = pattern.width;
    // Row part 0 leaves only the column part in the cursor, so one table serves all rows. Entries
    // stay below the lookup length, at most 4095 * 4095 * 4 = 67,076,100, and fit in 32 bits.
    PatternRowCursor cursor(0, PatternCoordinate(firstColumn, pattern.width), columns, columns * 4,
                            pattern.LookupLength());
    for (std::int32_t& offset : out) {
        offset = static_cast<std::int32_t>(cursor.Offset());
        cursor.Next();
    }
}

// A blend by the pattern's own alpha, every row as one run: its targets fetched by the column
// offsets, so that the pattern's edges do not cut the row into short runs.
void BlendThroughColumnOffsets(CanvasView canvas, const PatternCircleSettings& settings,
                               const PatternImage& pattern, int x, int y, int firstColumn,
                               std::span<std::int32_t> offsets) {
    FillColumnOffsets(pattern, firstColumn, offsets);
    const LockRegionView lock = settings.lock;
    // With the lock off this is the largest int64 and cuts nothing; with it on, rows must stop
    // below it because AllowsBelowLimit does not check the mask's length.
    const std::int64_t lockLimit = lock.PixelLimit();
    const float strength = settings.brushAlphaStrength;
    std::uint8_t* const base = canvas.pixels.data();
    const auto length = static_cast<std::int32_t>(pattern.LookupLength());
    ForEachDiscRow(
        canvas.width, canvas.height, x, y, settings.radius, [&](int py, int firstX, int lastX) {
            PrefetchDiscRowAhead(base, canvas.width, canvas.height, py, firstX, lastX);
            const DiscRowPixels row =
                DiscRowPixelsBelow(canvas.width, py, firstX, lastX, lockLimit);
            if (row.Empty()) {
                return;
            }
            // The table starts at firstColumn, not at this row's first pixel: for x = 10 and
            // radius 5 it starts at column 6, so a row from column 8 reads from entry 2.
            const WrappedPixels targets{
                pattern.bytes.data(), offsets.data() + (firstX - firstColumn),
                static_cast<std::int32_t>(PatternCoordinate(py, pattern.width) * 4), length};
            const std::int64_t first = row.first;
            const int count = row.Count();
            if (!lock.enabled) {
                LerpRunByOwnAlpha(base + first * 4, count, targets, strength);
                return;
            }
            ForEachAllowedRun(
                count, [&](int n) { return lock.AllowsBelowLimit(first + n); },
                [&](int n, int runLength) {
                    LerpRunByOwnAlpha(base + (first + n) * 4, runLength, targets.From(n), strength);
                });
        });
}

}  // namespace

std::size_t PatternOffsetAt(const PatternImage& pattern, int px, int py) {
    return CursorAt(pattern, px, py).Offset();
}

// The canvas is checked before the black test reads a pixel, and a start on outline black returns
// Done before radius and pattern are looked at. Radius 0 is Done even without a usable pattern.
DabStatus DrawPatternCircle(CanvasView canvas, const PatternCircleSettings& settings,
                            const PatternImage& pattern, int x, int y) {
    if (!canvas.IsValid() || !FitsExactPatternArithmetic(canvas)) {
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
    // The cursor divides by the lookup length, so an empty pattern has to be turned away before
    // any offset is computed.
    if (!pattern.IsUsable()) {
        return DabStatus::NoPattern;
    }

    const bool additive = settings.useAdditiveColors;
    const float strength = settings.brushAlphaStrength;
    if (additive) {
        // The widest disc row spans radius - 1 columns on each side of x.
        const std::int64_t reach = std::int64_t{settings.radius} - 1;
        // Clipped to the canvas in 64 bits, so x plus or minus reach cannot overflow. A disc
        // wholly to the left, such as x = -10 with radius 5, gives columns 0 to -6 and paints
        // nothing.
        const std::int64_t firstColumn = std::max<std::int64_t>(x - reach, 0);
        const std::int64_t lastColumn = std::min<std::int64_t>(x + reach, canvas.width - 1);
        if (firstColumn > lastColumn) {
            return DabStatus::Done;
        }
        // The difference is one less than the column count, so 512 columns still fit. Away from
        // the canvas edges radius 256 spans 511 columns and uses the table; radius 257 spans 513
        // and goes on to the cursor below.
        if (lastColumn - firstColumn < kMaxOffsetColumns) {
            std::int32_t offsets[kMaxOffsetColumns];
            BlendThroughColumnOffsets(
                canvas, settings, pattern, x, y, static_cast<int>(firstColumn),
                std::span(offsets, static_cast<std::size_t>(lastColumn - firstColumn + 1)));
            return DabStatus::Done;
        }
    }
    const LockRegionView lock = settings.lock;
    const std::int64_t lockLimit = lock.PixelLimit();
    std::uint8_t* const base = canvas.pixels.data();
    const std::uint8_t* const patternBytes = pattern.bytes.data();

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
            const int count = row.Count();
            // Pattern pixels come in runs of even steps through the pattern bytes.
            PatternRowCursor cursor = CursorAt(pattern, firstX, py);
            // EvenRun() is at least 1, so the loop always moves on. With a 4 x 4 pattern, 10
            // pixels from canvas column 6 start at pattern column 2 and split into runs of 2, 4
            // and 4.
            for (int from = 0; from < count;) {
                const int length =
                    static_cast<int>(std::min<std::int64_t>(cursor.EvenRun(), count - from));
                const StridedPixels targets{patternBytes + cursor.Offset(),
                                            static_cast<std::ptrdiff_t>(cursor.Stride())};
                const std::int64_t runFirst = first + from;
                const auto paint = [&](int n, int runLength) {
                    std::uint8_t* pixel = base + (runFirst + n) * 4;
                    const StridedPixels source = targets.From(n);
                    if (additive) {
                        LerpRunByScaledAlpha(pixel, runLength, source, source, strength);
                        return;
                    }
                    // A copy replaces all four bytes, alpha included, so transparent pattern
                    // pixels overwrite the canvas too; strength plays no part.
                    for (int k = 0; k < runLength; ++k) {
                        std::memcpy(pixel + static_cast<std::ptrdiff_t>(k) * 4, source.At(k), 4);
                    }
                };
                if (!lock.enabled) {
                    paint(0, length);
                } else {
                    ForEachAllowedRun(
                        length, [&](int n) { return lock.AllowsBelowLimit(runFirst + n); }, paint);
                }
                // The cursor passes over locked pixels as well, which keeps the pattern in step
                // with the canvas.
                cursor.Advance(length);
                from += length;
            }
        });
    return DabStatus::Done;
}

DabStatus DrawPointAt(CanvasView canvas, BrushProperties brushMode, engine::Rgba8 paintColor,
                      const PatternImage& pattern, int x, int y) {
    if (!canvas.IsValid()) {
        return DabStatus::InvalidCanvas;
    }
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
        return DabStatus::Done;
    }
    std::uint8_t* pixel =
        canvas.pixels.data() +
        (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * canvas.width) * 4;
    // A plain colour needs neither the size limit nor a usable pattern, so it is written before
    // either is checked.
    if (brushMode != BrushProperties::Pattern) {
        std::memcpy(pixel, &paintColor, 4);
        return DabStatus::Done;
    }
    if (!FitsExactPatternArithmetic(canvas)) {
        return DabStatus::InvalidCanvas;
    }
    if (!pattern.IsUsable()) {
        return DabStatus::NoPattern;
    }
    std::memcpy(pixel, pattern.bytes.data() + PatternOffsetAt(pattern, x, y), 4);
    return DabStatus::Done;
}

}  // namespace paint::kernels
