#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "paint/kernels/vector_unit.hpp"

#if FP_PAINT_X86_VECTORS
#include <emmintrin.h>
#endif

#include "engine/core/types.hpp"
#include "paint/kernels/fill_pixels.hpp"
#include "paint/kernels/fill_workspace.hpp"

// The region search shared by the flood fills and the lock-area fills: a scanline fill over
// runs of pixels, which takes exactly the pixels a breadth-first walk over the four side
// neighbours would accept.
namespace paint::kernels::detail {

// Pixels tested at once in the unrolled part of a run scan: two 16-byte vectors.
inline constexpr int kBlockPixels = 8;

// Sixteen bytes processed in parallel; a vector extension both GCC and Clang offer on every
// target, so no instruction set is assumed.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

inline Bytes16 LoadBytes16(const std::uint8_t* bytes) {
    Bytes16 v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

inline Bytes16 RepeatPixel(std::uint32_t pixel) {
    Bytes16 v;
    for (int i = 0; i < 4; ++i) {
        std::memcpy(reinterpret_cast<std::uint8_t*>(&v) + i * 4, &pixel, sizeof pixel);
    }
    return v;
}

// Bit i set for each pixel i of the four in `v` whose four bytes are all 0.
inline unsigned ZeroPixelBits(Bytes16 v) {
#if FP_PAINT_X86_VECTORS
    const __m128i words = reinterpret_cast<__m128i>(v);
    return static_cast<unsigned>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(words, _mm_setzero_si128()))));
#else
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return static_cast<unsigned>((halves[0] & 0xFFFFFFFFu) == 0) |
           static_cast<unsigned>((halves[0] >> 32) == 0) << 1 |
           static_cast<unsigned>((halves[1] & 0xFFFFFFFFu) == 0) << 2 |
           static_cast<unsigned>((halves[1] >> 32) == 0) << 3;
#endif
}

inline bool AllZero(Bytes16 v) {
#if FP_PAINT_X86_VECTORS
    const __m128i bytes = reinterpret_cast<__m128i>(v);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) == 0xFFFF;
#else
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) == 0;
#endif
}

// Bit i set for each failing pixel i of a block of kBlockPixels, from the bytes of its two
// halves that are non-zero where a pixel fails.
inline unsigned BlockBits(Bytes16 low, Bytes16 high) {
    return ~(ZeroPixelBits(low) | ZeroPixelBits(high) << 4) & ((1u << kBlockPixels) - 1);
}

// A pixel passes when it equals one colour in all four channels.
class ExactColourTest {
  public:
    explicit ExactColourTest(engine::Rgba8 colour)
        : colour_(PackPixel(colour)), colours_(RepeatPixel(colour_)) {}

    bool Passes(const std::uint8_t* pixel) const { return LoadPixel(pixel) == colour_; }

    // Whether every pixel of the block passes.
    bool BlockPasses(const std::uint8_t* block) const {
#if FP_PAINT_X86_VECTORS
        const __m128i colours = reinterpret_cast<__m128i>(colours_);
        const __m128i low = _mm_cmpeq_epi32(Load(block), colours);
        const __m128i high = _mm_cmpeq_epi32(Load(block + 16), colours);
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(low, high))) == 0xF;
#else
        return AllZero((LoadBytes16(block) ^ colours_) | (LoadBytes16(block + 16) ^ colours_));
#endif
    }

    // Bit i set when pixel i of the block fails.
    unsigned FailBits(const std::uint8_t* block) const {
#if FP_PAINT_X86_VECTORS
        const __m128i colours = reinterpret_cast<__m128i>(colours_);
        const int low = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(Load(block), colours)));
        const int high =
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(Load(block + 16), colours)));
        return ~static_cast<unsigned>(low | high << 4) & 0xFFu;
#else
        return BlockBits(LoadBytes16(block) ^ colours_, LoadBytes16(block + 16) ^ colours_);
#endif
    }

  private:
#if FP_PAINT_X86_VECTORS
    static __m128i Load(const std::uint8_t* bytes) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }
#endif

    std::uint32_t colour_;
    Bytes16 colours_;
};

// A pixel passes when each channel on its own lies in one of kRanges ranges of byte values,
// [low, low + width]: within a threshold of one colour, or of either of two colours.
template <int kRanges>
class ChannelRangeTest {
  public:
    // In every channel c, |c - centres[k].c| <= threshold for some k.
    ChannelRangeTest(const std::array<engine::Rgba8, kRanges>& centres, std::uint8_t threshold) {
        for (int k = 0; k < kRanges; ++k) {
            const engine::Rgba8 c = centres[k];
            const std::array<std::uint8_t, 4> channels{c.r, c.g, c.b, c.a};
            std::array<std::uint8_t, 4> low{};
            std::array<std::uint8_t, 4> width{};
            for (int j = 0; j < 4; ++j) {
                const int lowest = std::max(0, channels[j] - threshold);
                const int highest = std::min(255, channels[j] + threshold);
                low[j] = static_cast<std::uint8_t>(lowest);
                width[j] = static_cast<std::uint8_t>(highest - lowest);
            }
            lows_[k] = RepeatPixel(LoadPixel(low.data()));
            widths_[k] = RepeatPixel(LoadPixel(width.data()));
        }
    }

    // The block test on one pixel: only the first four bytes of the vector count.
    bool Passes(const std::uint8_t* pixel) const {
#if FP_PAINT_X86_VECTORS
        // Straight into a register: a narrow store read back as a vector would stall.
        const Bytes16 bytes =
            reinterpret_cast<Bytes16>(_mm_cvtsi32_si128(static_cast<int>(LoadPixel(pixel))));
#else
        Bytes16 bytes{};
        std::memcpy(&bytes, pixel, 4);
#endif
        const Bytes16 fails = Fails(bytes);
        std::uint32_t first;
        std::memcpy(&first, &fails, sizeof first);
        return first == 0;
    }

    bool BlockPasses(const std::uint8_t* block) const {
        return AllZero(Fails(LoadBytes16(block)) | Fails(LoadBytes16(block + 16)));
    }

    // Bit i set when pixel i of the block fails.
    unsigned FailBits(const std::uint8_t* block) const {
        return BlockBits(Fails(LoadBytes16(block)), Fails(LoadBytes16(block + 16)));
    }

  private:
    // Non-zero in every byte outside all ranges: by how much it lies past the range's width,
    // the least over the ranges. A byte below `low` wraps around to more than `width`, so one
    // unsigned compare per range tests both of its ends.
    Bytes16 Fails(Bytes16 bytes) const {
        Bytes16 fails = PastWidth(bytes - lows_[0], widths_[0]);
        for (int k = 1; k < kRanges; ++k) {
            const Bytes16 past = PastWidth(bytes - lows_[k], widths_[k]);
            fails = LeastBytes(fails, past);
        }
        return fails;
    }

    static Bytes16 PastWidth(Bytes16 offsets, Bytes16 widths) {
#if FP_PAINT_X86_VECTORS
        return reinterpret_cast<Bytes16>(
            _mm_subs_epu8(reinterpret_cast<__m128i>(offsets), reinterpret_cast<__m128i>(widths)));
#else
        return (offsets - widths) & reinterpret_cast<Bytes16>(offsets > widths);
#endif
    }

    static Bytes16 LeastBytes(Bytes16 a, Bytes16 b) {
#if FP_PAINT_X86_VECTORS
        return reinterpret_cast<Bytes16>(
            _mm_min_epu8(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
        const Bytes16 aLess = reinterpret_cast<Bytes16>(a < b);
        return (a & aLess) | (b & ~aLess);
#endif
    }

    std::array<Bytes16, kRanges> lows_{};
    std::array<Bytes16, kRanges> widths_{};
};

using ThresholdTest = ChannelRangeTest<1>;
using EitherColourTest = ChannelRangeTest<2>;

// The region of the picture's own colours when painting a pixel makes it fail the test (the
// paint colour does not pass): the picture itself then records what has been taken.
template <class Test>
class PaintedRegion {
  public:
    PaintedRegion(std::uint8_t* pixels, const Test& test, std::uint32_t paint)
        : pixels_(pixels), test_(test), paint_(paint), paints_(RepeatPixel(paint)) {}

    bool Inside(std::size_t pixel) const { return test_.Passes(pixels_ + pixel * 4u); }
    // Whether all kBlockPixels pixels from `first` on are inside.
    bool BlockInside(std::size_t first) const { return test_.BlockPasses(pixels_ + first * 4u); }
    // Bit i set when pixel first + i is not inside.
    unsigned BlockOutside(std::size_t first) const { return test_.FailBits(pixels_ + first * 4u); }
    void Take(std::size_t first, int count) const {
        WritePixels(pixels_ + first * 4u, count, paint_);
    }
    void TakeBlock(std::size_t first) const {
        std::uint8_t* block = pixels_ + first * 4u;
        std::memcpy(block, &paints_, sizeof paints_);
        std::memcpy(block + sizeof paints_, &paints_, sizeof paints_);
    }

  private:
    std::uint8_t* pixels_;
    Test test_;
    std::uint32_t paint_;
    Bytes16 paints_;
};

// The region of an unchanging source buffer; a visited map (one byte per pixel) records what
// has been taken.
template <class Test>
class VisitedRegion {
  public:
    VisitedRegion(const std::uint8_t* source, std::uint8_t* visited, const Test& test)
        : source_(source), visited_(visited), test_(test) {}

    bool Inside(std::size_t pixel) const {
        return visited_[pixel] == 0 && test_.Passes(source_ + pixel * 4u);
    }
    bool BlockInside(std::size_t first) const {
        std::uint64_t taken;
        static_assert(sizeof taken == kBlockPixels);
        std::memcpy(&taken, visited_ + first, sizeof taken);
        return taken == 0 && test_.BlockPasses(source_ + first * 4u);
    }
    unsigned BlockOutside(std::size_t first) const {
        return test_.FailBits(source_ + first * 4u) | TakenBits(visited_ + first);
    }
    void Take(std::size_t first, int count) const {
        std::memset(visited_ + first, 1, static_cast<std::size_t>(count));
    }
    void TakeBlock(std::size_t first) const { std::memset(visited_ + first, 1, kBlockPixels); }

  private:
    // Bit i set when visited byte i of the block is not 0.
    static unsigned TakenBits(const std::uint8_t* visited) {
        static_assert(kBlockPixels == 8);
#if FP_PAINT_X86_VECTORS
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(visited));
        const int untaken = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        return ~static_cast<unsigned>(untaken) & 0xFFu;
#else
        unsigned bits = 0;
        for (int i = 0; i < kBlockPixels; ++i) {
            bits |= static_cast<unsigned>(visited[i] != 0) << i;
        }
        return bits;
#endif
    }

    const std::uint8_t* source_;
    std::uint8_t* visited_;
    Test test_;
};

inline constexpr unsigned kWholeBlock = (1u << kBlockPixels) - 1;

// The scans below work on a local copy of the region: the pixel stores cannot change it, so
// its pointers and colours stay in registers.

// Takes the inside pixels from column x rightwards; returns the first column not taken.
template <class Region>
[[gnu::always_inline]] inline int TakeRight(const Region& shared, std::size_t row, int x,
                                            int width) {
    const Region region = shared;
    while (x + kBlockPixels <= width) {
        if (!region.BlockInside(row + x)) {
            const int inside = std::countr_zero(region.BlockOutside(row + x));
            region.Take(row + x, inside);
            return x + inside;
        }
        region.TakeBlock(row + x);
        x += kBlockPixels;
    }
    const int from = x;
    while (x < width && region.Inside(row + x)) {
        ++x;
    }
    region.Take(row + from, x - from);
    return x;
}

// Takes the inside pixels left of column x; returns the leftmost column taken, or x.
template <class Region>
[[gnu::always_inline]] inline int TakeLeft(const Region& shared, std::size_t row, int x) {
    const Region region = shared;
    // Most runs begin right where the run they continue began, at an outside pixel.
    if (x == 0 || !region.Inside(row + x - 1)) {
        return x;
    }
    const int to = x;
    for (;;) {
        if (x < kBlockPixels) {
            while (x > 0 && region.Inside(row + x - 1)) {
                --x;
            }
            break;
        }
        const unsigned outside = region.BlockOutside(row + x - kBlockPixels);
        if (outside != 0) {
            x -= std::countl_zero(static_cast<std::uint8_t>(outside));
            break;
        }
        x -= kBlockPixels;
    }
    region.Take(row + x, to - x);
    return x;
}

// First inside column from x to last, or last + 1 when there is none.
template <class Region>
[[gnu::always_inline]] inline int NextInside(const Region& shared, std::size_t row, int x, int last,
                                             int width) {
    const Region region = shared;
    while (x <= last) {
        if (x + kBlockPixels <= width) {
            const unsigned outside = region.BlockOutside(row + x);
            if (outside != kWholeBlock) {
                x += std::countr_one(outside);
                break;
            }
            x += kBlockPixels;
        } else if (region.Inside(row + x)) {
            break;
        } else {
            ++x;
        }
    }
    return std::min(x, last + 1);
}

template <class Region>
bool HasInsideNeighbour(const Region& shared, int width, int height, int x, int y) {
    const Region region = shared;
    const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
    return (y > 0 && region.Inside(pixel - width)) || (x + 1 < width && region.Inside(pixel + 1)) ||
           (x > 0 && region.Inside(pixel - 1)) || (y + 1 < height && region.Inside(pixel + width));
}

// Scans one row of the sweep that moves by dy: takes the runs that reach into its intervals,
// which the row before it in the sweep found, handing each to onSpan. Every run is an interval
// of the next row; the parts of a run that stick out past the interval that found it are
// intervals of the row before, which this sweep has passed: those that still hold an inside
// pixel are deferred to the sweep back.
template <class Region, class OnSpan>
[[gnu::always_inline]] inline void ScanSweepRow(const Region& region, int width, int height,
                                                int row, int dy, FillSweepLists& lists,
                                                OnSpan& onSpan) {
    const std::size_t rowStart = static_cast<std::size_t>(row) * width;
    const int back = row - dy;
    const std::size_t backStart = static_cast<std::size_t>(back) * width;
    const bool hasNext = row + dy >= 0 && row + dy < height;
    // The previous run of this row: lastLeft..lastRight taken, lastRight + 1 not inside.
    int lastLeft = 1;
    int lastRight = -1;
    auto took = [&](int left, int right) {
        onSpan(row, left, right);
        if (hasNext) {
            lists.nextRow.push_back({left, right});
        }
        lastLeft = left;
        lastRight = right;
    };
    auto deferInside = [&](int from, int to) {
        const int first = NextInside(region, backStart, from, to, width);
        if (first <= to) {
            lists.deferred.push_back({back, first, to});
        }
    };
    for (const FillInterval interval : lists.row) {
        int at = interval.left;
        if (at >= lastLeft && at <= lastRight + 1) {
            at = lastRight + 2;
        } else if (region.Inside(rowStart + at)) {
            // Only a run through the interval's first column can reach left of it.
            at = TakeLeft(region, rowStart, at);
            const int right = TakeRight(region, rowStart, interval.left, width) - 1;
            took(at, right);
            if (at < interval.left) {
                deferInside(at, interval.left - 1);
            }
            if (right > interval.right) {
                deferInside(interval.right + 1, right);
            }
            at = right + 2;
        }
        while (at <= interval.right) {
            at = NextInside(region, rowStart, at, interval.right, width);
            if (at > interval.right) {
                break;
            }
            const int right = TakeRight(region, rowStart, at, width) - 1;
            took(at, right);
            if (right > interval.right) {
                deferInside(interval.right + 1, right);
            }
            at = right + 2;
        }
    }
}

// Takes the connected region around (x, y): every pixel reachable from it through side
// neighbours that are inside, the start pixel included, handing each taken run to
// onSpan(row, left, right). A start pixel with no inside neighbour is a region of one pixel,
// which the fills leave alone: nothing is taken. The start pixel itself must be inside.
//
// The search sweeps the canvas in memory order, down from the start row, then up, and so on
// while a sweep leaves work behind it: a row is scanned once per sweep, all its intervals in
// one pass, so the scan streams through the buffers instead of jumping between distant rows.
template <class Region, class OnSpan>
void TakeRegion(const Region& shared, int width, int height, int x, int y, FillSweepLists& lists,
                OnSpan&& onSpan) {
    const Region region = shared;
    lists.row.clear();
    lists.nextRow.clear();
    lists.waiting.clear();
    lists.deferred.clear();
    if (!HasInsideNeighbour(region, width, height, x, y)) {
        return;
    }
    const std::size_t startRow = static_cast<std::size_t>(y) * width;
    const int startLeft = TakeLeft(region, startRow, x);
    const int startRight = TakeRight(region, startRow, x, width) - 1;
    onSpan(y, startLeft, startRight);
    if (y > 0) {
        lists.deferred.push_back({y - 1, startLeft, startRight});
    }
    if (y + 1 < height) {
        lists.row.push_back({startLeft, startRight});
    }
    int dy = 1;
    int row = y + 1;
    for (;;) {
        for (;;) {
            if (lists.row.empty()) {
                if (lists.waiting.empty()) {
                    break;
                }
                row = lists.waiting.back().y;
            }
            // Take up the waiting intervals of this row, in the order they were found.
            auto first = lists.waiting.end();
            while (first != lists.waiting.begin() && (first - 1)->y == row) {
                --first;
            }
            for (auto it = first; it != lists.waiting.end(); ++it) {
                lists.row.push_back({it->left, it->right});
            }
            lists.waiting.erase(first, lists.waiting.end());

            lists.nextRow.clear();
            ScanSweepRow(region, width, height, row, dy, lists, onSpan);
            lists.row.swap(lists.nextRow);
            row += dy;
        }
        if (lists.deferred.empty()) {
            break;
        }
        lists.waiting.swap(lists.deferred);
        dy = -dy;
    }
}

// Paints the taken runs.
inline void PaintSpans(std::uint8_t* pixels, int width, const std::vector<FillSpan>& spans,
                       std::uint32_t paint) {
    for (const FillSpan& span : spans) {
        const std::size_t first = static_cast<std::size_t>(span.y) * width + span.left;
        WritePixels(pixels + first * 4u, span.right - span.left + 1, paint);
    }
}

}  // namespace paint::kernels::detail
