#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/types.hpp"
#include "paint/kernels/fill_pixels.hpp"
#include "paint/kernels/fill_workspace.hpp"

// The region search shared by the flood fills and the lock-area fills: a scanline fill over
// runs of pixels, which takes exactly the pixels a breadth-first walk over the four side
// neighbours would accept.
namespace paint::kernels::detail {

// Pixels tested at once in the unrolled part of a run scan.
inline constexpr int kBlockPixels = 8;
inline constexpr int kBlockBytes = kBlockPixels * 4;

// A pixel passes when it equals one colour in all four channels.
class ExactColourTest {
  public:
    explicit ExactColourTest(engine::Rgba8 colour) : colour_(PackPixel(colour)) {}

    bool Passes(const std::uint8_t* pixel) const { return LoadPixel(pixel) == colour_; }

    bool BlockPasses(const std::uint8_t* block) const {
        std::uint32_t differs = 0;
        for (int i = 0; i < kBlockPixels; ++i) {
            differs |= LoadPixel(block + i * 4) ^ colour_;
        }
        return differs == 0;
    }

  private:
    std::uint32_t colour_;
};

// A pixel passes when each channel on its own lies in one of two ranges of byte values,
// [low, low + width]: within a threshold of one colour, or of either of two colours.
class ChannelRangeTest {
  public:
    // |c - centre.c| <= threshold in every channel c.
    static ChannelRangeTest Within(engine::Rgba8 centre, std::uint8_t threshold) {
        return ChannelRangeTest(centre, centre, threshold);
    }
    // In every channel c, |c - first.c| <= threshold or |c - second.c| <= threshold.
    static ChannelRangeTest WithinEither(engine::Rgba8 first, engine::Rgba8 second,
                                         std::uint8_t threshold) {
        return ChannelRangeTest(first, second, threshold);
    }

    bool Passes(const std::uint8_t* pixel) const {
        bool passes = true;
        for (int c = 0; c < 4; ++c) {
            passes &= InRanges(pixel[c], c);
        }
        return passes;
    }

    bool BlockPasses(const std::uint8_t* block) const {
        std::uint8_t fails = 0;
        for (int j = 0; j < kBlockBytes; ++j) {
            fails |= static_cast<std::uint8_t>(!InRanges(block[j], j));
        }
        return fails == 0;
    }

  private:
    ChannelRangeTest(engine::Rgba8 first, engine::Rgba8 second, std::uint8_t threshold) {
        const std::array<std::uint8_t, 4> a{first.r, first.g, first.b, first.a};
        const std::array<std::uint8_t, 4> b{second.r, second.g, second.b, second.a};
        for (int j = 0; j < kBlockBytes; ++j) {
            SetRange(a[j % 4], threshold, low1_[j], width1_[j]);
            SetRange(b[j % 4], threshold, low2_[j], width2_[j]);
        }
    }

    static void SetRange(int centre, int threshold, std::uint8_t& low, std::uint8_t& width) {
        const int lowest = centre - threshold < 0 ? 0 : centre - threshold;
        const int highest = centre + threshold > 255 ? 255 : centre + threshold;
        low = static_cast<std::uint8_t>(lowest);
        width = static_cast<std::uint8_t>(highest - lowest);
    }

    // A byte below `low` wraps around to more than `width`, so one unsigned compare per range
    // tests both of its ends.
    bool InRanges(std::uint8_t value, int j) const {
        const auto d1 = static_cast<std::uint8_t>(value - low1_[j]);
        const auto d2 = static_cast<std::uint8_t>(value - low2_[j]);
        return (d1 <= width1_[j]) | (d2 <= width2_[j]);
    }

    alignas(kBlockBytes) std::array<std::uint8_t, kBlockBytes> low1_{};
    std::array<std::uint8_t, kBlockBytes> width1_{};
    std::array<std::uint8_t, kBlockBytes> low2_{};
    std::array<std::uint8_t, kBlockBytes> width2_{};
};

// The region of the picture's own colours when painting a pixel makes it fail the test (the
// paint colour does not pass): the picture itself then records what has been taken, and a
// taken run is painted at once.
template <class Test>
class PaintedRegion {
  public:
    PaintedRegion(std::uint8_t* pixels, const Test& test, std::uint32_t paint)
        : pixels_(pixels), test_(test), paint_(paint) {}

    bool Inside(std::size_t pixel) const { return test_.Passes(pixels_ + pixel * 4u); }
    bool BlockInside(std::size_t first) const { return test_.BlockPasses(pixels_ + first * 4u); }
    void Take(std::size_t first, int count) { WritePixels(pixels_ + first * 4u, count, paint_); }

  private:
    std::uint8_t* pixels_;
    Test test_;
    std::uint32_t paint_;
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
        std::uint64_t marks;
        static_assert(sizeof marks == kBlockPixels);
        std::memcpy(&marks, visited_ + first, sizeof marks);
        return marks == 0 && test_.BlockPasses(source_ + first * 4u);
    }
    void Take(std::size_t first, int count) {
        std::memset(visited_ + first, 1, static_cast<std::size_t>(count));
    }

  private:
    const std::uint8_t* source_;
    std::uint8_t* visited_;
    Test test_;
};

// First column from x on (up to width) that is not inside.
template <class Region>
int EndOfRun(const Region& region, std::size_t row, int x, int width) {
    while (x + kBlockPixels <= width && region.BlockInside(row + x)) {
        x += kBlockPixels;
    }
    while (x < width && region.Inside(row + x)) {
        ++x;
    }
    return x;
}

// Leftmost column of the inside run that ends at x.
template <class Region>
int StartOfRun(const Region& region, std::size_t row, int x) {
    while (x >= kBlockPixels && region.BlockInside(row + x - kBlockPixels)) {
        x -= kBlockPixels;
    }
    while (x > 0 && region.Inside(row + x - 1)) {
        --x;
    }
    return x;
}

// First inside column from x to last, or last + 1 when there is none.
template <class Region>
int NextInside(const Region& region, std::size_t row, int x, int last) {
    while (x <= last && !region.Inside(row + x)) {
        ++x;
    }
    return x;
}

template <class Region>
bool HasInsideNeighbour(const Region& region, int width, int height, int x, int y) {
    const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
    return (y > 0 && region.Inside(pixel - width)) || (x + 1 < width && region.Inside(pixel + 1)) ||
           (x > 0 && region.Inside(pixel - 1)) || (y + 1 < height && region.Inside(pixel + width));
}

// Takes the connected region around (x, y): every pixel reachable from it through side
// neighbours that are inside, the start pixel included, and records the taken runs in
// workspace.Spans(). A start pixel with no inside neighbour is a region of one pixel, which the
// fills leave alone: nothing is taken. The start pixel itself must be inside.
template <class Region>
void TakeRegion(Region& region, int width, int height, int x, int y, FillWorkspace& workspace) {
    std::vector<FillSegment>& segments = workspace.Segments();
    std::vector<FillSpan>& spans = workspace.Spans();
    segments.clear();
    spans.clear();
    if (!HasInsideNeighbour(region, width, height, x, y)) {
        return;
    }
    auto take = [&](int row, std::size_t rowStart, int left, int right) {
        region.Take(rowStart + left, right - left + 1);
        spans.push_back({row, left, right});
    };
    auto explore = [&](int row, int left, int right, int dy) {
        const int next = row + dy;
        if (next >= 0 && next < height) {
            segments.push_back({row, left, right, dy});
        }
    };

    const std::size_t startRow = static_cast<std::size_t>(y) * width;
    const int startLeft = StartOfRun(region, startRow, x);
    const int startRight = EndOfRun(region, startRow, x + 1, width) - 1;
    take(y, startRow, startLeft, startRight);
    explore(y, startLeft, startRight, 1);
    explore(y, startLeft, startRight, -1);

    while (!segments.empty()) {
        const FillSegment parent = segments.back();
        segments.pop_back();
        const int row = parent.y + parent.dy;
        const std::size_t rowStart = static_cast<std::size_t>(row) * width;
        int left = parent.left;
        if (region.Inside(rowStart + left)) {
            left = StartOfRun(region, rowStart, left);
        } else {
            left = NextInside(region, rowStart, left + 1, parent.right);
        }
        while (left <= parent.right) {
            const int right =
                EndOfRun(region, rowStart, std::max(left, parent.left) + 1, width) - 1;
            take(row, rowStart, left, right);
            explore(row, left, right, parent.dy);
            // Parts of the run that stick out past the parent have unexamined neighbours back in
            // the parent's row.
            if (left < parent.left) {
                explore(row, left, parent.left - 1, -parent.dy);
            }
            if (right > parent.right) {
                explore(row, parent.right + 1, right, -parent.dy);
            }
            left = NextInside(region, rowStart, right + 2, parent.right);
        }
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
