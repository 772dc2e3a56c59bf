#include "paint/kernels/bitmap_brush.hpp"

#include <algorithm>
#include <cstring>

#include "paint/kernels/allowed_runs.hpp"
#include "paint/kernels/blend.hpp"
#include "paint/kernels/blend_runs.hpp"
#include "paint/kernels/disc_rows.hpp"

namespace paint::kernels {

namespace {

static_assert(sizeof(engine::Rgba8) == 4, "a colour is copied as four bytes");

enum class TargetSource { Constant, Brush, Pattern };
enum class WriteMode { Copy, BlendByBrushAlpha, BlendByConstant };

// Everything a stamp needs, fixed for the whole call.
struct Stamp {
    std::uint8_t* canvasBytes = nullptr;
    std::int64_t canvasWidth = 0;
    const PreparedBrush* brush = nullptr;
    const PatternImage* pattern = nullptr;
    std::int64_t x0 = 0;  // canvas column of brush column 0
    std::int64_t y0 = 0;  // canvas row of brush row 0
    int px = 0;
    int py = 0;
    int firstColumn = 0;  // brush columns firstColumn..lastColumn-1 are on the canvas
    int lastColumn = 0;
    int firstRow = 0;  // brush rows firstRow..lastRow-1 are on the canvas
    int lastRow = 0;
    bool testBlack = false;
    LockRegionView lock;
    std::int64_t lockLimit = 0;
    std::uint8_t constantTarget[4] = {};
    float constantWeight = 0.0f;
};

bool IsOutlineBlack(const std::uint8_t* pixel) {
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] != 0;
}

PatternRowCursor PatternCursorFor(const Stamp& stamp, int row, int column) {
    const PatternImage& pattern = *stamp.pattern;
    const PreparedBrush& brush = *stamp.brush;
    const float rowT = static_cast<float>(row) - static_cast<float>(brush.Height() / 2) +
                       static_cast<float>(stamp.py);
    const float columnT = static_cast<float>(column) - static_cast<float>(brush.Width() / 2) +
                          static_cast<float>(stamp.px);
    const auto patternRow =
        static_cast<std::int64_t>(RepeatFloat(rowT, static_cast<float>(pattern.height)));
    const auto patternColumn =
        static_cast<std::int64_t>(RepeatFloat(columnT, static_cast<float>(pattern.width)));
    const std::int64_t columns = pattern.width;
    return PatternRowCursor(patternRow * 4, patternColumn, columns, columns * 4,
                            pattern.LookupLength());
}

// Brush columns begin..end-1 of one row, all on the canvas, all with alpha not 0.
template <TargetSource source, WriteMode mode>
void StampRun(const Stamp& stamp, int row, std::int64_t rowStart, int begin, int end) {
    std::uint8_t* pixel = stamp.canvasBytes + (rowStart + begin) * 4;
    const std::uint8_t* brushPixel =
        stamp.brush->Bytes().data() +
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(stamp.brush->Width()) +
         static_cast<std::size_t>(begin)) *
            4;
    const int count = end - begin;
    // Copied into locals: every byte written through `pixel` could otherwise alias the stamp.
    const bool testBlack = stamp.testBlack;
    const LockRegionView lock = stamp.lock;
    const float constantWeight = stamp.constantWeight;
    std::uint8_t constantTarget[4];
    std::memcpy(constantTarget, stamp.constantTarget, 4);

    if constexpr (source != TargetSource::Pattern && mode == WriteMode::Copy) {
        if (!testBlack && !lock.enabled) {
            if constexpr (source == TargetSource::Brush) {
                std::memcpy(pixel, brushPixel, static_cast<std::size_t>(count) * 4);
            } else {
                FillRun(pixel, count, constantTarget);
            }
            return;
        }
    }

    // Pixels n of the run that the black and lock tests let through.
    const auto allowed = [&](int n) {
        if (testBlack && IsOutlineBlack(pixel + static_cast<std::ptrdiff_t>(n) * 4)) {
            return false;
        }
        return !lock.enabled || lock.AllowsBelowLimit(rowStart + begin + n);
    };
    // Pixels first..first+length-1 of the run, pixel n toward targets.At(n).
    const auto paint = [&](int first, int length, StridedPixels targets) {
        std::uint8_t* const p = pixel + static_cast<std::ptrdiff_t>(first) * 4;
        if constexpr (mode == WriteMode::Copy) {
            if (targets.stride == 4) {
                std::memcpy(p, targets.first, static_cast<std::size_t>(length) * 4);
            } else {
                for (int n = 0; n < length; ++n) {
                    std::memcpy(p + static_cast<std::ptrdiff_t>(n) * 4, targets.At(n), 4);
                }
            }
        } else if constexpr (mode == WriteMode::BlendByBrushAlpha) {
            const StridedPixels alphas{brushPixel + static_cast<std::ptrdiff_t>(first) * 4, 4};
            // Strength 1: the weight is the brush pixel's alpha / 255.
            LerpRunByScaledAlpha(p, length, targets, alphas, 1.0f);
        } else if (targets.stride == 0) {
            LerpRunTowardColor(p, length, targets.first, constantWeight);
        } else {
            for (int n = 0; n < length; ++n) {
                LerpPixel(p + static_cast<std::ptrdiff_t>(n) * 4, targets.At(n), constantWeight);
            }
        }
    };
    // Pixels from..from+length-1 of the run, pixel from + n toward targets.At(n), those the
    // black and lock tests let through.
    const auto paintTested = [&](int from, int length, StridedPixels targets) {
        if (!testBlack && !lock.enabled) {
            paint(from, length, targets);
            return;
        }
        ForEachAllowedRun(
            length, [&](int n) { return allowed(from + n); },
            [&](int n, int pieceLength) { paint(from + n, pieceLength, targets.From(n)); });
    };

    if constexpr (source == TargetSource::Pattern) {
        // Pattern pixels come in runs of even steps through the pattern bytes.
        PatternRowCursor cursor = PatternCursorFor(stamp, row, begin);
        const std::uint8_t* const patternBytes = stamp.pattern->bytes.data();
        for (int from = 0; from < count;) {
            const int length =
                static_cast<int>(std::min<std::int64_t>(cursor.EvenRun(), count - from));
            paintTested(
                from, length,
                {patternBytes + cursor.Offset(), static_cast<std::ptrdiff_t>(cursor.Stride())});
            cursor.Advance(length);
            from += length;
        }
    } else if constexpr (source == TargetSource::Brush) {
        paintTested(0, count, {brushPixel, 4});
    } else {
        paintTested(0, count, {constantTarget, 0});
    }
}

template <TargetSource source, WriteMode mode>
void StampRows(const Stamp& stamp) {
    if (mode != WriteMode::Copy || stamp.testBlack || stamp.lock.enabled) {
        // The stamp reads the canvas before it writes it.
        for (int row = stamp.firstRow; row < stamp.lastRow; ++row) {
            const std::int64_t rowStart = (stamp.y0 + row) * stamp.canvasWidth + stamp.x0;
            PrefetchForWrite(stamp.canvasBytes + (rowStart + stamp.firstColumn) * 4,
                             std::int64_t{stamp.lastColumn - stamp.firstColumn} * 4);
        }
    }
    for (int row = stamp.firstRow; row < stamp.lastRow; ++row) {
        const std::int64_t rowStart = (stamp.y0 + row) * stamp.canvasWidth + stamp.x0;
        // Pixel indexes at or past the lock limit are locked out; clip the row there once.
        int end = stamp.lastColumn;
        if (stamp.lock.enabled) {
            const std::int64_t lockEnd = std::max<std::int64_t>(stamp.lockLimit - rowStart, 0);
            end = static_cast<int>(std::min<std::int64_t>(end, lockEnd));
        }
        for (const OpaqueRun run : stamp.brush->RunsOfRow(row)) {
            const int begin = std::max(run.begin, stamp.firstColumn);
            const int runEnd = std::min(run.end, end);
            if (begin < runEnd) {
                StampRun<source, mode>(stamp, row, rowStart, begin, runEnd);
            }
        }
    }
}

template <TargetSource source>
void StampRowsBy(const Stamp& stamp, WriteMode mode) {
    switch (mode) {
        case WriteMode::Copy:
            StampRows<source, WriteMode::Copy>(stamp);
            return;
        case WriteMode::BlendByBrushAlpha:
            StampRows<source, WriteMode::BlendByBrushAlpha>(stamp);
            return;
        case WriteMode::BlendByConstant:
            StampRows<source, WriteMode::BlendByConstant>(stamp);
            return;
    }
}

}  // namespace

DabStatus DrawCustomBrush2(CanvasView canvas, const BitmapBrushSettings& settings,
                           const PreparedBrush& brush, const PatternImage& pattern, int px,
                           int py) {
    if (!canvas.IsValid()) {
        return DabStatus::InvalidCanvas;
    }
    if (brush.IsEmpty()) {
        return DabStatus::NoBrush;
    }

    Stamp stamp;
    TargetSource source = TargetSource::Constant;
    switch (settings.brushMode) {
        case BrushProperties::Clear:
            std::memcpy(stamp.constantTarget, &settings.clearColor, 4);
            break;
        case BrushProperties::Default:
            std::memcpy(stamp.constantTarget, &settings.paintColor, 4);
            break;
        case BrushProperties::Simple:
            source = TargetSource::Brush;
            break;
        case BrushProperties::Pattern:
            if (canvas.width >= kMaxExactPatternCanvasSide ||
                canvas.height >= kMaxExactPatternCanvasSide) {
                return DabStatus::InvalidCanvas;
            }
            if (!pattern.IsUsable()) {
                return DabStatus::NoPattern;
            }
            source = TargetSource::Pattern;
            break;
        default:
            return DabStatus::Done;  // no target colour: nothing changes
    }

    const std::int64_t half = brush.WidthHalf();
    stamp.canvasBytes = canvas.pixels.data();
    stamp.canvasWidth = canvas.width;
    stamp.brush = &brush;
    stamp.pattern = &pattern;
    stamp.x0 = px - half;
    stamp.y0 = py - half;
    stamp.px = px;
    stamp.py = py;
    // Brush columns and rows that land on the canvas, clipped in 64 bits before narrowing.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -stamp.x0);
    const std::int64_t lastColumn = std::min<std::int64_t>(brush.Width(), canvas.width - stamp.x0);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -stamp.y0);
    const std::int64_t lastRow = std::min<std::int64_t>(brush.Height(), canvas.height - stamp.y0);
    if (firstColumn >= lastColumn || firstRow >= lastRow) {
        return DabStatus::Done;
    }
    stamp.firstColumn = static_cast<int>(firstColumn);
    stamp.lastColumn = static_cast<int>(lastColumn);
    stamp.firstRow = static_cast<int>(firstRow);
    stamp.lastRow = static_cast<int>(lastRow);
    stamp.testBlack = !settings.canDrawOnBlack;
    stamp.lock = settings.lock;
    stamp.lockLimit = settings.lock.PixelLimit();
    // The weight is (strength * paint alpha) / 255, in that order, so that it matches bit for bit.
    stamp.constantWeight = ClampWeight(settings.brushAlphaStrength *
                                       static_cast<float>(settings.paintColor.a) / 255.0f);

    WriteMode mode = WriteMode::Copy;
    if (settings.useAdditiveColors) {
        mode = settings.useCustomBrushAlpha ? WriteMode::BlendByBrushAlpha
                                            : WriteMode::BlendByConstant;
    }
    switch (source) {
        case TargetSource::Constant:
            StampRowsBy<TargetSource::Constant>(stamp, mode);
            break;
        case TargetSource::Brush:
            StampRowsBy<TargetSource::Brush>(stamp, mode);
            break;
        case TargetSource::Pattern:
            StampRowsBy<TargetSource::Pattern>(stamp, mode);
            break;
    }
    return DabStatus::Done;
}

void DrawCustomBrush2Dabs(CanvasView canvas, const BitmapBrushSettings& settings,
                          const PreparedBrush& brush, const PatternImage& pattern,
                          std::span<const DabPosition> dabs, std::vector<OpaqueRun>& runs) {
    const bool oneColour = settings.brushMode == BrushProperties::Default ||
                           settings.brushMode == BrushProperties::Clear;
    if (dabs.size() < 2 || !oneColour || settings.useAdditiveColors || !settings.canDrawOnBlack ||
        settings.lock.enabled || !canvas.IsValid() || brush.IsEmpty()) {
        for (const DabPosition dab : dabs) {
            DrawCustomBrush2(canvas, settings, brush, pattern, dab.x, dab.y);
        }
        return;
    }
    std::uint8_t colour[4];
    std::memcpy(
        colour,
        settings.brushMode == BrushProperties::Clear ? &settings.clearColor : &settings.paintColor,
        4);
    // The rows any dab reaches, on the canvas; in 64 bits, as the single stamp clips.
    const std::int64_t half = brush.WidthHalf();
    std::int64_t firstRow = canvas.height;
    std::int64_t lastRow = 0;
    for (const DabPosition dab : dabs) {
        const std::int64_t y0 = std::int64_t{dab.y} - half;
        firstRow = std::min(firstRow, std::max<std::int64_t>(0, y0));
        lastRow = std::max(lastRow, std::min<std::int64_t>(canvas.height, y0 + brush.Height()));
    }
    const std::int64_t width = canvas.width;
    for (std::int64_t y = firstRow; y < lastRow; ++y) {
        runs.clear();
        for (const DabPosition dab : dabs) {
            const std::int64_t row = y - (std::int64_t{dab.y} - half);
            if (row < 0 || row >= brush.Height()) {
                continue;
            }
            const std::int64_t x0 = std::int64_t{dab.x} - half;
            for (const OpaqueRun run : brush.RunsOfRow(static_cast<int>(row))) {
                const std::int64_t begin = std::max<std::int64_t>(0, x0 + run.begin);
                const std::int64_t end = std::min<std::int64_t>(width, x0 + run.end);
                if (begin < end) {
                    runs.push_back({static_cast<int>(begin), static_cast<int>(end)});
                }
            }
        }
        if (runs.empty()) {
            continue;
        }
        // A line's dabs come nearly in order along a row: an insertion sort is all but free.
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const OpaqueRun run = runs[i];
            std::size_t j = i;
            for (; j > 0 && runs[j - 1].begin > run.begin; --j) {
                runs[j] = runs[j - 1];
            }
            runs[j] = run;
        }
        std::uint8_t* const rowBytes = canvas.pixels.data() + y * width * 4;
        OpaqueRun merged = runs.front();
        for (std::size_t i = 1; i <= runs.size(); ++i) {
            if (i < runs.size() && runs[i].begin <= merged.end) {
                merged.end = std::max(merged.end, runs[i].end);
                continue;
            }
            FillRun(rowBytes + static_cast<std::ptrdiff_t>(merged.begin) * 4,
                    merged.end - merged.begin, colour);
            if (i < runs.size()) {
                merged = runs[i];
            }
        }
    }
}

}  // namespace paint::kernels
