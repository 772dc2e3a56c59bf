#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace paint::kernels {

// A pattern as bytes, stored column after column: pixel (x, y) at byte (x * height + y) * 4.
struct PatternImage {
    std::span<const std::uint8_t> bytes;
    int width = 0;
    int height = 0;

    // Up to this side every pattern index is a whole number below 2^24, so the float lookup is
    // exact and never leaves the buffer; larger patterns are refused.
    static constexpr int kMaxSide = 4095;

    // The bytes the lookup wraps around: width x height x 4 (the whole buffer when well formed).
    std::int64_t LookupLength() const { return std::int64_t{width} * height * 4; }

    bool IsUsable() const {
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
               static_cast<std::int64_t>(bytes.size()) >= LookupLength();
    }
};

// repeat(t, length) = t - floor(t / length) * length, clamped to 0..length, in float.
inline float RepeatFloat(float t, float length) {
    const float wrapped = t - std::floor(t / length) * length;
    if (wrapped < 0.0f) {
        return 0.0f;
    }
    if (wrapped > length) {
        return length;
    }
    return wrapped;
}

// Canvas positions up to this size keep the float pattern arithmetic whole and exact.
inline constexpr int kMaxExactPatternCanvasSide = 1 << 23;

// Walks the byte offsets of one pattern row: starts at pattern column `column` (0..columns-1)
// with row part `rowOffset` (below `length`), then advances one column per Next(). Offsets are
// (rowOffset + column * columnStride) mod length, kept without a division per pixel.
class PatternRowCursor {
  public:
    PatternRowCursor(std::int64_t rowOffset, std::int64_t column, std::int64_t columns,
                     std::int64_t columnStride, std::int64_t length)
        : rowOffset_(rowOffset),
          column_(column),
          columns_(columns),
          stride_(columnStride % length),
          length_(length),
          columnOffset_((column * columnStride) % length) {}

    std::size_t Offset() const {
        std::int64_t offset = rowOffset_ + columnOffset_;
        if (offset >= length_) {
            offset -= length_;
        }
        return static_cast<std::size_t>(offset);
    }

    // Byte step between the offsets of neighbouring pixels within an even run.
    std::int64_t Stride() const { return stride_; }

    // Pixels from the current one on (at least 1) whose offsets go up by exactly Stride() each:
    // up to the end of the pattern row, and not across the end of the lookup length.
    std::int64_t EvenRun() const {
        std::int64_t run = columns_ - column_;
        if (stride_ > 0) {
            run = std::min(run, (length_ - 1 - columnOffset_) / stride_ + 1);
            const std::int64_t sum = rowOffset_ + columnOffset_;
            if (sum < length_) {
                run = std::min(run, (length_ - 1 - sum) / stride_ + 1);
            }
        }
        return std::max<std::int64_t>(run, 1);
    }

    // The same as `pixels` calls of Next(), for 1 <= pixels <= EvenRun().
    void Advance(std::int64_t pixels) {
        column_ += pixels;
        if (column_ >= columns_) {
            column_ = 0;
            columnOffset_ = 0;
            return;
        }
        columnOffset_ += pixels * stride_;
        if (columnOffset_ >= length_) {
            columnOffset_ -= length_;
        }
    }

    void Next() {
        if (++column_ == columns_) {
            column_ = 0;
            columnOffset_ = 0;
            return;
        }
        columnOffset_ += stride_;
        if (columnOffset_ >= length_) {
            columnOffset_ -= length_;
        }
    }

  private:
    std::int64_t rowOffset_;
    std::int64_t column_;
    std::int64_t columns_;
    std::int64_t stride_;
    std::int64_t length_;
    std::int64_t columnOffset_;
};

}  // namespace paint::kernels
