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

// Columns left..right (inclusive) of a row still to be examined by the region search.
struct FillInterval {
    int left = 0;
    int right = 0;
};

// A rectangle of pixels, columns x0 .. x1 - 1 and rows y0 .. y1 - 1; empty when x0 >= x1 or
// y0 >= y1.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The work lists of the region search, which sweeps the canvas row after row, down and up in
// turn: the intervals of the row being scanned and of the row after it in the sweep, and the
// intervals left for the sweep back, which the current sweep passed already (`deferred`, in
// the order the current sweep made them; `waiting`, those the current sweep takes up, last
// first).
struct FillSweepLists {
    std::vector<FillInterval> row;
    std::vector<FillInterval> nextRow;
    std::vector<FillSpan> waiting;
    std::vector<FillSpan> deferred;
};

// Scratch memory of the fills, owned by the caller and reused from call to call, so that a
// fill allocates nothing once the workspace has grown to the canvas and costs in proportion to
// the region it fills rather than to the canvas:
// - the work lists of the region search and the list of taken runs;
// - a visited map of one byte per pixel, all 0 between fills (only the taken runs are reset);
// - the runs it last marked in a lock mask, so that the next fill writes only what changes
//   instead of clearing and rewriting the whole buffer.
// Use one workspace per lock mask buffer. Whenever the lock mask is written by anything other
// than the fills of this workspace, call ForgetLockMask(); the next fill then clears it whole.
//
// Strokes of several fingers, each kept to an area of its own, share the one lock mask. Rather
// than rewrite it whole for every finger, the workspace can owe it an area: OweLockMask() says
// which runs the mask stands for from now on, while the buffer keeps the runs it holds, and
// SettleLockMask() writes the owed area in before anything else reads the buffer. Between the
// two, a window (OpenLockWindow(), WidenLockWindow(), CloseLockWindow()) makes the buffer hold
// the owed area inside one rectangle only, where a finger's dabs of a frame reach; while it is
// open nothing settles.
class FillWorkspace {
  public:
    void ForgetLockMask() {
        lockMaskData_ = nullptr;
        owed_ = false;
        DropLockWindow();
    }

    // The working state of the fill kernels.
    FillSweepLists& Sweep() { return sweep_; }
    // The runs taken by the current fill, when it records them (MarkLockSpan() does).
    std::vector<FillSpan>& Spans() { return spans_; }

    // A map of width x height bytes, all 0. Pair every call with ClearVisited().
    std::span<std::uint8_t> VisitedMap(int width, int height);
    // Resets the visited bytes of the runs in Spans() to 0.
    void ClearVisited(int width);

    // Building a lock mask of width x height x 4 bytes in which exactly the runs given to
    // MarkLockSpan() are marked (bytes 1, 0, 0, 0 per pixel, every other byte 0):
    // BeginLockMask() clears the buffer whole when this workspace did not write it last and
    // clears Spans(); MarkLockSpan() records a run in Spans(); FinishLockMask() marks what the
    // previous mask did not already mark, clears what it marked outside the new one and keeps
    // the runs as those of the mask, leaving Spans() empty.
    void BeginLockMask(std::span<std::uint8_t> lockMask, int width, int height);
    void MarkLockSpan(int y, int left, int right) { spans_.push_back({y, left, right}); }
    void FinishLockMask();
    // How many lock masks have been begun: a build that went ahead changes it.
    int LockMaskBuilds() const { return builds_; }

    // Whether this workspace wrote `lockMask` last and knows its runs.
    bool KnowsLockMask(std::span<const std::uint8_t> lockMask, int width) const;
    // The runs of the area the known lock mask stands for, owed or held, sorted by row and
    // column.
    const std::vector<FillSpan>& LockAreaRuns() const { return owed_ ? owedSpans_ : markedSpans_; }
    // Whether the mask, settled, marks pixel (x, y).
    bool LockAreaMarks(int x, int y) const;

    // The known lock mask stands for `runs` (sorted by row and column, disjoint) from now on.
    // Not while a window is open.
    void OweLockMask(const std::vector<FillSpan>& runs);
    bool OwesLockMask() const { return owed_; }
    // Writes an owed area into `lockMask` (the buffer it is owed to; another buffer cancels the
    // debt). Nothing while a window is open.
    void SettleLockMask(std::span<std::uint8_t> lockMask);

    // The window: `lockMask` holds the owed area inside the rectangles given to
    // WidenLockWindow() (clipped to the mask) as dabs reach them, kept row by row so that a long
    // diagonal stroke covers its rows' reach rather than its bounding box; closing writes the
    // held runs back there.
    void OpenLockWindow(std::span<std::uint8_t> lockMask);
    void WidenLockWindow(PixelRect rect);
    void CloseLockWindow();
    bool LockWindowOpen() const { return windowOpen_; }

  private:
    // The window forgotten without writing anything back (the buffer is replaced or rebuilt).
    void DropLockWindow();
    // Row y, columns x0 .. x1 - 1, of the lock mask made to mark exactly `runs` there.
    void WriteRunsInRow(const std::vector<FillSpan>& runs, int y, int x0, int x1);
    void SortSpansByRow(int height);
    void RewriteChangedMarks();
    void WriteMarks(int y, int left, int right);
    void ClearMarks(int y, int left, int right);

    FillSweepLists sweep_;
    std::vector<FillSpan> spans_;

    std::vector<std::uint8_t> visited_;
    bool visitedClean_ = true;

    // The lock mask being built, or last finished (then lockMaskData_ is set).
    std::uint8_t* lockMask_ = nullptr;
    int lockMaskWidth_ = 0;
    int lockMaskHeight_ = 0;
    const std::uint8_t* lockMaskData_ = nullptr;
    std::size_t lockMaskSize_ = 0;
    // Its runs, sorted by row and column.
    std::vector<FillSpan> markedSpans_;

    int builds_ = 0;
    bool owed_ = false;
    std::vector<FillSpan> owedSpans_;
    bool windowOpen_ = false;
    // Per row, the columns x0 .. x1 - 1 the window covers (none when x0 >= x1), in the rows
    // windowY0_ .. windowY1_ - 1 that it reached.
    std::vector<std::pair<int, int>> windowRows_;
    int windowY0_ = 0;
    int windowY1_ = 0;

    std::vector<FillSpan> sortedSpans_;
    std::vector<int> sortedRows_;
    std::vector<int> rowCursor_;
};

}  // namespace paint::kernels
