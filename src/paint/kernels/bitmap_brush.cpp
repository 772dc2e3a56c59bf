#include "paint/kernels/bitmap_brush.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "paint/kernels/allowed_runs.hpp"
#include "paint/kernels/blend.hpp"
#include "paint/kernels/blend_runs.hpp"
#include "paint/kernels/disc_rows.hpp"
#include "paint/kernels/fill_pixels.hpp"
#include "paint/kernels/vector_unit.hpp"

#if FP_PAINT_X86_VECTORS
#include <immintrin.h>
#endif

namespace paint::kernels {

namespace {

static_assert(sizeof(engine::Rgba8) == 4, "a colour is copied as four bytes");

enum class TargetSource { Constant, Brush, Pattern };
// Copy replaces all four bytes; the two blends differ in whether the weight comes from each brush
// pixel's alpha or is one number for the whole stamp.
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
    // First pixel index that is locked out by position alone; read only while the lock is enabled.
    std::int64_t lockLimit = 0;
    std::uint8_t constantTarget[4] = {};
    // Used by BlendByConstant only. Strength 0.5 with paint alpha 255 gives 0.5; the paint
    // colour's alpha counts even when the target is the clear colour, the brush or the pattern.
    float constantWeight = 0.0f;
};

// Alpha must be non-zero, so an empty pixel (0, 0, 0, 0) is not outline and can still be painted.
bool IsOutlineBlack(const std::uint8_t* pixel) {
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] != 0;
}

PatternRowCursor PatternCursorFor(const Stamp& stamp, int row, int column) {
    const PatternImage& pattern = *stamp.pattern;
    const PreparedBrush& brush = *stamp.brush;
    // The lookup follows the canvas position, so neighbouring stamps continue one pattern. With
    // brush height 5, py 10 and row 0 this is 0 - 2 + 10 = 8, which a pattern of height 3 repeats
    // to row 2.
    const float rowT = static_cast<float>(row) - static_cast<float>(brush.Height() / 2) +
                       static_cast<float>(stamp.py);
    const float columnT = static_cast<float>(column) - static_cast<float>(brush.Width() / 2) +
                          static_cast<float>(stamp.px);
    const auto patternRow =
        static_cast<std::int64_t>(RepeatFloat(rowT, static_cast<float>(pattern.height)));
    const auto patternColumn =
        static_cast<std::int64_t>(RepeatFloat(columnT, static_cast<float>(pattern.width)));
    const std::int64_t columns = pattern.width;
    // The row is scaled by one pixel (4 bytes), while the step handed over for columns is a whole
    // pattern row (width * 4 bytes).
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
            // With canvas width 100, x0 = 8 and y0 = 3, brush row 1 starts at (3 + 1) * 100 + 8 =
            // 408.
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
            // With limit 1000, a row starting at 980 keeps brush columns below 20; one starting at
            // 1200 gives -200, raised to 0, so nothing in it is painted.
            const std::int64_t lockEnd = std::max<std::int64_t>(stamp.lockLimit - rowStart, 0);
            end = static_cast<int>(std::min<std::int64_t>(end, lockEnd));
        }
        for (const OpaqueRun run : stamp.brush->RunsOfRow(row)) {
            // Cuts the run to the visible, unlocked columns: run 2..9 with first column 4 and end
            // 7 leaves 4..7, end excluded. An empty result is skipped.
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
    // Turns the run-time mode into a template argument; a new WriteMode needs a case here, or its
    // stamps would paint nothing.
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

// ---- The union of one-colour dabs ----

// The canvas and the one colour every dab copies.
struct UnionCanvas {
    std::uint8_t* bytes = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t colour = 0;
};

// A dab that reaches the canvas: the canvas column and row of its brush pixel (0, 0).
struct UnionDab {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
};

// Dabs painted as one union; a line walk rarely makes more in one call.
constexpr std::size_t kUnionGroup = 64;

// The dabs of `dabs` that reach the canvas, in their order, into `group`. Returns how many.
std::size_t UnionDabsOnCanvas(const UnionCanvas& canvas, const PreparedBrush& brush,
                              std::span<const DabPosition> dabs,
                              std::array<UnionDab, kUnionGroup>& group) {
    const std::int64_t half = brush.WidthHalf();
    std::size_t count = 0;
    for (const DabPosition dab : dabs) {
        const std::int64_t x0 = std::int64_t{dab.x} - half;
        const std::int64_t y0 = std::int64_t{dab.y} - half;
        if (x0 < canvas.width && x0 + brush.Width() > 0 && y0 < canvas.height &&
            y0 + brush.Height() > 0) {
            group[count++] = {x0, y0};
        }
    }
    return count;
}

// The spans of a union's rows as it is built dab by dab: per row {begin, -end} for columns
// begin..end-1 so far, so that widening a span by a run is one min of both halves. A span is
// empty while begin >= end; begin is kManyRuns once a run missed the span, and such a row is
// merged run by run instead.
constexpr int kManyRuns = -1;

// Widens rows[0..count-1] by the runs of one dab, runs[n] shifted by x0 and clipped to the
// canvas columns 0..width-1, for a canvas and shift that keep every sum within an int.
inline void WidenSpans(OpaqueRun* rows, const OpaqueRun* runs, int count, int x0, int width) {
    for (int n = 0; n < count; ++n) {
        const int begin = std::clamp(x0 + runs[n].begin, 0, width);
        const int end = std::clamp(x0 + runs[n].end, 0, width);
        if (begin >= end) {
            continue;
        }
        OpaqueRun& span = rows[n];
        const int spanEnd = -span.end;
        const bool meets = span.begin >= spanEnd || (begin <= spanEnd && end >= span.begin);
        span.begin = meets ? std::min(span.begin, begin) : kManyRuns;
        span.end = std::min(span.end, -end);
    }
}

struct PortableOps {
    static void Fill(std::uint8_t* first, int count, std::uint32_t colour) {
        WritePixels(first, count, colour);
    }
    static void Widen(OpaqueRun* rows, const OpaqueRun* runs, int count, int x0, int width) {
        WidenSpans(rows, runs, count, x0, width);
    }
};

#define FP_UNION_INLINE inline __attribute__((always_inline))

// Canvas row y of the union, from the runs of every dab covering it: sorted by first column
// (when out of order), merged, and each merged run filled once. runs[from...] is scratch.
template <class Ops>
FP_UNION_INLINE void PaintUnionRow(const UnionCanvas& canvas, const PreparedBrush& brush,
                                   std::span<const UnionDab> dabs, bool leftward, std::int64_t y,
                                   std::vector<OpaqueRun>& runs, std::size_t from) {
    const int width = static_cast<int>(canvas.width);
    std::size_t count = from;
    bool ordered = true;
    int lastBegin = 0;
    const auto collect = [&](UnionDab dab) {
        const std::int64_t row = y - dab.y0;
        if (row < 0 || row >= brush.Height()) {
            return;
        }
        const std::span<const OpaqueRun> rowRuns = brush.RunsOfRow(static_cast<int>(row));
        if (count + rowRuns.size() > runs.size()) {
            runs.resize(std::max(runs.size() * 2, count + rowRuns.size()));
        }
        OpaqueRun* const scratch = runs.data();
        for (const OpaqueRun run : rowRuns) {
            const int begin = static_cast<int>(std::max<std::int64_t>(0, dab.x0 + run.begin));
            const int end = static_cast<int>(std::min<std::int64_t>(width, dab.x0 + run.end));
            if (begin < end) {
                ordered = ordered && (count == from || begin >= lastBegin);
                lastBegin = begin;
                scratch[count++] = {begin, end};
            }
        }
    };
    // A line goes left or right; collected that way round, its runs mostly come in order.
    if (leftward) {
        for (std::size_t d = dabs.size(); d-- > 0;) {
            collect(dabs[d]);
        }
    } else {
        for (const UnionDab dab : dabs) {
            collect(dab);
        }
    }
    if (count == from) {
        return;
    }
    OpaqueRun* const scratch = runs.data();
    if (!ordered) {
        for (std::size_t i = from + 1; i < count; ++i) {
            const OpaqueRun run = scratch[i];
            std::size_t j = i;
            for (; j > from && scratch[j - 1].begin > run.begin; --j) {
                scratch[j] = scratch[j - 1];
            }
            scratch[j] = run;
        }
    }
    std::uint8_t* const rowBytes = canvas.bytes + y * canvas.width * 4;
    const auto fill = [&](OpaqueRun run) {
        Ops::Fill(rowBytes + static_cast<std::ptrdiff_t>(run.begin) * 4, run.end - run.begin,
                  canvas.colour);
    };
    OpaqueRun merged = scratch[from];
    for (std::size_t i = from + 1; i < count; ++i) {
        if (scratch[i].begin <= merged.end) {
            merged.end = std::max(merged.end, scratch[i].end);
            continue;
        }
        fill(merged);
        merged = scratch[i];
    }
    fill(merged);
}

// Every canvas row the dabs reach, written once. For a brush of one run per row, each dab first
// widens the spans of its rows by its runs, each of which must meet the span so far: a line's
// dabs overlap their neighbours, so on nearly every row the union is that one span, filled at
// once. Other rows, every row of a brush with holes, and canvases too wide for int sums are
// merged from all the dabs' runs.
template <class Ops>
FP_UNION_INLINE void PaintUnion(const UnionCanvas& canvas, const PreparedBrush& brush,
                                std::span<const UnionDab> dabs, std::vector<OpaqueRun>& runs) {
    const bool leftward = dabs.back().x0 < dabs.front().x0;
    std::int64_t firstRow = canvas.height;
    std::int64_t lastRow = 0;
    for (const UnionDab dab : dabs) {
        firstRow = std::min(firstRow, std::max<std::int64_t>(0, dab.y0));
        lastRow = std::max(lastRow, std::min(canvas.height, dab.y0 + brush.Height()));
    }
    const std::span<const OpaqueRun> singleRuns = brush.SingleRunRows();
    if (singleRuns.empty() || canvas.width > (1 << 30)) {
        for (std::int64_t y = firstRow; y < lastRow; ++y) {
            PaintUnionRow<Ops>(canvas, brush, dabs, leftward, y, runs, 0);
        }
        return;
    }

    const auto rowCount = static_cast<std::size_t>(lastRow - firstRow);
    if (runs.size() < rowCount + kUnionGroup) {
        runs.resize(rowCount + kUnionGroup);
    }
    const int width = static_cast<int>(canvas.width);
    OpaqueRun* const spans = runs.data();
    std::fill_n(spans, rowCount, OpaqueRun{width, 0});
    for (const UnionDab dab : dabs) {
        // A dab on the canvas has x0 in -brush width..canvas width, so the sums stay in an int.
        const std::int64_t first = std::max<std::int64_t>(0, -dab.y0);
        const std::int64_t last = std::min<std::int64_t>(brush.Height(), canvas.height - dab.y0);
        Ops::Widen(spans + (dab.y0 + first - firstRow), singleRuns.data() + first,
                   static_cast<int>(last - first), static_cast<int>(dab.x0), width);
    }
    for (std::size_t i = 0; i < rowCount; ++i) {
        const OpaqueRun span = runs[i];
        const std::int64_t y = firstRow + static_cast<std::int64_t>(i);
        if (span.begin == kManyRuns) {
            PaintUnionRow<Ops>(canvas, brush, dabs, leftward, y, runs, rowCount);
        } else if (span.begin < -span.end) {
            Ops::Fill(canvas.bytes + (y * canvas.width + span.begin) * 4, -span.end - span.begin,
                      canvas.colour);
        }
    }
}

#undef FP_UNION_INLINE

#if FP_PAINT_X86_VECTORS

#define FP_AVX2 __attribute__((target("avx2")))

// Each row's lane pair with its two halves swapped.
FP_AVX2 inline __m256i SwapPairs(__m256i pairs) {
    return _mm256_shuffle_epi32(pairs, 0xB1);
}

struct Avx2Ops {
    // Eight pixels a store, aligned so that no store splits a cache line; the first and last
    // stores overlap their neighbours rather than go pixel by pixel, which writes the same bytes
    // since every pixel gets the same colour.
    FP_AVX2 static void Fill(std::uint8_t* first, int count, std::uint32_t colour) {
        if (count < 8) {
            WritePixels(first, count, colour);
            return;
        }
        const __m256i eight = _mm256_set1_epi32(static_cast<int>(colour));
        std::uint8_t* const last = first + (static_cast<std::ptrdiff_t>(count) - 8) * 4;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(first), eight);
        const auto lastAddress = reinterpret_cast<std::uintptr_t>(last);
        for (std::uintptr_t at =
                 (reinterpret_cast<std::uintptr_t>(first) + 32) & ~std::uintptr_t{31};
             at <= lastAddress; at += 32) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(at), eight);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), eight);
    }

    // WidenSpans four rows a round: each 32-bit lane pair is one row's {begin, end}.
    FP_AVX2 static void Widen(OpaqueRun* rows, const OpaqueRun* runs, int count, int x0,
                              int width) {
        static_assert(sizeof(OpaqueRun) == 8, "a row's run is a pair of 32-bit lanes");
        const __m256i shift = _mm256_set1_epi32(x0);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i widest = _mm256_set1_epi32(width);
        const __m256i negateEnds = _mm256_setr_epi32(1, -1, 1, -1, 1, -1, 1, -1);
        const __m256i minusOne = _mm256_set1_epi32(-1);
        const __m256i untouched = _mm256_set1_epi32(std::numeric_limits<int>::max());
        const __m256i manyRuns = _mm256_setr_epi32(
            kManyRuns, std::numeric_limits<int>::max(), kManyRuns, std::numeric_limits<int>::max(),
            kManyRuns, std::numeric_limits<int>::max(), kManyRuns, std::numeric_limits<int>::max());
        int n = 0;
        for (; n + 4 <= count; n += 4) {
            __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(runs + n));
            run = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(run, shift), zero), widest);
            const __m256i dab = _mm256_sign_epi32(run, negateEnds);  // {begin, -end}
            const __m256i span = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + n));
            const __m256i spanSwapped = SwapPairs(span);
            // begin - end >= 0 in both lanes of an empty pair.
            const __m256i dabEmpty =
                _mm256_cmpgt_epi32(_mm256_add_epi32(dab, SwapPairs(dab)), minusOne);
            const __m256i spanEmpty =
                _mm256_cmpgt_epi32(_mm256_add_epi32(span, spanSwapped), minusOne);
            // {begin - span end, span begin - end} > 0: the run misses the span on that side.
            const __m256i missSide = _mm256_cmpgt_epi32(_mm256_add_epi32(dab, spanSwapped), zero);
            const __m256i miss = _mm256_or_si256(missSide, SwapPairs(missSide));
            const __m256i many = _mm256_andnot_si256(_mm256_or_si256(dabEmpty, spanEmpty), miss);
            __m256i widened = _mm256_min_epi32(span, _mm256_blendv_epi8(dab, untouched, dabEmpty));
            widened = _mm256_min_epi32(widened, _mm256_blendv_epi8(untouched, manyRuns, many));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + n), widened);
        }
        WidenSpans(rows + n, runs + n, count - n, x0, width);
    }
};

FP_AVX2 void PaintUnionAvx2(const UnionCanvas& canvas, const PreparedBrush& brush,
                            std::span<const UnionDab> dabs, std::vector<OpaqueRun>& runs) {
    PaintUnion<Avx2Ops>(canvas, brush, dabs, runs);
}

#undef FP_AVX2

#endif

}  // namespace

DabStatus DrawCustomBrush2(CanvasView canvas, const BitmapBrushSettings& settings,
                           const PreparedBrush& brush, const PatternImage& pattern, int px,
                           int py) {
    // These checks come before clipping, so a bad canvas or an empty brush is reported even for a
    // stamp that would miss the canvas.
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
            // PatternCursorFor computes positions in float, which holds whole numbers exactly only
            // up to a certain size. Larger canvases are refused in this mode alone.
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
    // half is 64-bit, so this subtraction cannot overflow even for a px near the int limits.
    stamp.x0 = px - half;
    stamp.y0 = py - half;
    stamp.px = px;
    stamp.py = py;
    // Brush columns and rows that land on the canvas, clipped in 64 bits before narrowing.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -stamp.x0);
    // For a brush 5 wide with x0 = -1 on a canvas 4 wide, the first column is 1 and the end is
    // min(5, 4 + 1) = 5, so brush columns 1 to 4 cover canvas columns 0 to 3.
    const std::int64_t lastColumn = std::min<std::int64_t>(brush.Width(), canvas.width - stamp.x0);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -stamp.y0);
    const std::int64_t lastRow = std::min<std::int64_t>(brush.Height(), canvas.height - stamp.y0);
    // A stamp wholly off the canvas is a success that changes nothing. Past this point the bounds
    // lie between 0 and the brush's sides, so they fit in int.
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
    // Without additive colours the mode stays Copy, and neither useCustomBrushAlpha nor the
    // strength has an effect.
    if (settings.useAdditiveColors) {
        mode = settings.useCustomBrushAlpha ? WriteMode::BlendByBrushAlpha
                                            : WriteMode::BlendByConstant;
    }
    // Second half of the dispatch: the source is fixed here and the mode in StampRowsBy, giving
    // nine combinations.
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
    const UnionCanvas target{
        canvas.pixels.data(), canvas.width, canvas.height,
        LoadPixel(reinterpret_cast<const std::uint8_t*>(settings.brushMode == BrushProperties::Clear
                                                            ? &settings.clearColor
                                                            : &settings.paintColor))};
    // The union's bytes depend neither on the order of the dabs nor on how they are grouped, so
    // a long line is painted a group at a time.
    std::array<UnionDab, kUnionGroup> group;
    for (std::size_t first = 0; first < dabs.size(); first += kUnionGroup) {
        const std::size_t count = UnionDabsOnCanvas(
            target, brush, dabs.subspan(first, std::min(kUnionGroup, dabs.size() - first)), group);
        if (count == 0) {
            continue;
        }
        const std::span<const UnionDab> onCanvas(group.data(), count);
#if FP_PAINT_X86_VECTORS
        if (__builtin_cpu_supports("avx2")) {
            PaintUnionAvx2(target, brush, onCanvas, runs);
            continue;
        }
#endif
        PaintUnion<PortableOps>(target, brush, onCanvas, runs);
    }
}

}  // namespace paint::kernels
