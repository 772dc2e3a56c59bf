#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace paint::kernels {

// A view of a brush image as bytes in the canvas layout: pixel (k, i) at byte (k + i * width) * 4.
struct BrushImage {
    std::span<const std::uint8_t> bytes;
    int width = 0;
    int height = 0;

    // Offset of the stamp's first column and first row from its centre, on both axes.
    int WidthHalf() const { return width / 2; }

    bool IsUsable() const {
        return width >= 1 && height >= 1 &&
               static_cast<std::int64_t>(bytes.size()) >= std::int64_t{width} * height * 4;
    }
};

// Columns begin..end-1 of one brush row whose alpha is not 0.
struct OpaqueRun {
    int begin = 0;
    int end = 0;
    friend bool operator==(OpaqueRun, OpaqueRun) = default;
};

// The brush converted once per brush change: its bytes plus, per row, the runs of pixels that are
// not transparent, so that a stamp skips transparent pixels without testing them one by one.
class PreparedBrush {
  public:
    // Brush sides beyond this keep stamp positions exact in float and are refused.
    static constexpr int kMaxSide = 1 << 22;

    PreparedBrush() = default;  // no brush
    // Takes the bytes of a width x height brush; a negative or oversized size, or fewer bytes than
    // width x height x 4, gives an empty brush (IsEmpty()).
    PreparedBrush(std::vector<std::uint8_t> rgba, int width, int height);

    bool IsEmpty() const { return width_ < 1 || height_ < 1; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int WidthHalf() const { return width_ / 2; }
    BrushImage Image() const { return {bytes_, width_, height_}; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // Inline: the stamps ask for it once a row.
    std::span<const OpaqueRun> RunsOfRow(int row) const {
        if (row < 0 || row >= height_) {
            return {};
        }
        const std::size_t first = rowFirstRun_[static_cast<std::size_t>(row)];
        const std::size_t last = rowFirstRun_[static_cast<std::size_t>(row) + 1];
        return std::span<const OpaqueRun>(runs_).subspan(first, last - first);
    }
    // When no row has more than one run (a round or any convex brush): per row its run, {0, 0}
    // for a transparent row; empty otherwise. Lets a stamp read a row's extent in one load.
    std::span<const OpaqueRun> SingleRunRows() const { return singleRunRows_; }

  private:
    std::vector<std::uint8_t> bytes_;
    int width_ = 0;
    int height_ = 0;
    std::vector<OpaqueRun> runs_;
    std::vector<std::size_t> rowFirstRun_;  // height + 1 entries; row i owns [i], [i + 1])
    std::vector<OpaqueRun> singleRunRows_;
};

}  // namespace paint::kernels
