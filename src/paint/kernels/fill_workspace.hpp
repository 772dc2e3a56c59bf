#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace paint::kernels {

// One run of pixels a fill took: columns left..right (inclusive) of row y.
struct FillSpan {
    int y = 0;
    int left = 0;
    int right = 0;
};

// A run of taken pixels in row y whose neighbours in row y + dy are still to be examined.
struct FillSegment {
    int y = 0;
    int left = 0;
    int right = 0;
    int dy = 0;
};

// Scratch memory of the fills, owned by the caller and reused from call to call, so that a
// fill allocates nothing once the workspace has grown to the canvas and costs in proportion to
// the region it fills rather than to the canvas:
// - the segment stack and the list of taken runs;
// - a visited map of one byte per pixel, all 0 between fills (only the taken runs are reset);
// - what it last wrote into a lock mask, so that the next fill clears only those runs instead
//   of the whole buffer.
// Use one workspace per lock mask buffer. Whenever the lock mask is written by anything other
// than the fills of this workspace, call ForgetLockMask(); the next fill then clears it whole.
class FillWorkspace {
  public:
    void ForgetLockMask() { lockMaskData_ = nullptr; }

    // The working state of the fill kernels.
    std::vector<FillSegment>& Segments() { return segments_; }
    std::vector<FillSpan>& Spans() { return spans_; }
    const std::vector<FillSpan>& Spans() const { return spans_; }

    // A map of width x height bytes, all 0. Pair every call with ClearVisited().
    std::span<std::uint8_t> VisitedMap(int width, int height);
    // Resets the visited bytes of the runs in Spans() to 0.
    void ClearVisited(int width);

    // Makes `lockMask` (width x height x 4 bytes) mark exactly the pixels of Spans(): the first
    // byte of each taken pixel is 1, every other byte 0.
    void StoreLockMask(std::span<std::uint8_t> lockMask, int width, int height);

  private:
    void SortSpansByRow(int height);

    std::vector<FillSegment> segments_;
    std::vector<FillSpan> spans_;

    std::vector<std::uint8_t> visited_;
    bool visitedClean_ = true;

    // The lock mask last stored and its runs, sorted by row and then by column.
    const std::uint8_t* lockMaskData_ = nullptr;
    std::size_t lockMaskSize_ = 0;
    int lockMaskWidth_ = 0;
    std::vector<FillSpan> lockMaskSpans_;

    std::vector<FillSpan> sortedSpans_;
    std::vector<int> rowStarts_;
};

}  // namespace paint::kernels
