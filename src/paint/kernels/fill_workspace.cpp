/*
 * Keeps a visited map and a lock mask in step with successive fills by touching only the pixel
 * runs that differ. A build goes from BeginLockMask() through the recorded runs to
 * FinishLockMask(), which puts them in order, compares them with the runs the buffer already holds
 * and writes the difference. An owed area takes that same last step through SettleLockMask(), or
 * appears for a while inside a window that CloseLockWindow() undoes. This rests on markedSpans_
 * describing the buffer whenever lockMaskData_ is set and no window is open.
 */
#include "paint/kernels/fill_workspace.hpp"

#include <algorithm>
#include <cstring>

#include "paint/kernels/fill_pixels.hpp"

namespace paint::kernels {

std::span<std::uint8_t> FillWorkspace::VisitedMap(int width, int height) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Only the byte count matters: a clean 4 x 6 map serves as 6 x 4 unchanged, since all its
    // bytes are 0.
    if (visited_.size() != size) {
        visited_.assign(size, 0);
    } else if (!visitedClean_) {
        // A fill was interrupted before it could reset its runs.
        std::fill(visited_.begin(), visited_.end(), std::uint8_t{0});
    }
    // Stays false until ClearVisited() has run, so an abandoned fill costs the next one a whole
    // clear.
    visitedClean_ = false;
    return visited_;
}

// Relies on spans_ still holding every run that was marked visited, so it must come before
// BeginLockMask() or FinishLockMask() empties that list. The width must be the one given to
// VisitedMap().
void FillWorkspace::ClearVisited(int width) {
    for (const FillSpan& span : spans_) {
        const std::size_t first = static_cast<std::size_t>(span.y) * width + span.left;
        std::memset(visited_.data() + first, 0,
                    static_cast<std::size_t>(span.right - span.left + 1));
    }
    visitedClean_ = true;
}

void FillWorkspace::WriteMarks(int y, int left, int right) {
    // Four bytes per pixel: with a mask 10 wide, row 2, column 3 begins at byte (2 * 10 + 3) * 4 =
    // 92.
    const std::size_t first = (static_cast<std::size_t>(y) * lockMaskWidth_ + left) * 4u;
    WritePixels(lockMask_ + first, right - left + 1, kLockedIn);
}

void FillWorkspace::ClearMarks(int y, int left, int right) {
    const std::size_t first = (static_cast<std::size_t>(y) * lockMaskWidth_ + left) * 4u;
    std::memset(lockMask_ + first, 0, static_cast<std::size_t>(right - left + 1) * 4u);
}

void FillWorkspace::BeginLockMask(std::span<std::uint8_t> lockMask, int width, int height) {
    // Taken before lockMaskData_ is reset below. Equal size and width imply equal height, so the
    // height needs no check of its own.
    bool known = lockMaskData_ != nullptr && lockMaskData_ == lockMask.data() &&
                 lockMaskSize_ == lockMask.size() && lockMaskWidth_ == width;
    lockMaskData_ = nullptr;  // unknown until finished, should the fill be interrupted
    ++builds_;
    owed_ = false;  // the new mask replaces whatever was owed
    if (windowOpen_) {
        known = false;  // the buffer holds another area inside the window
        DropLockWindow();
    }
    lockMask_ = lockMask.data();
    lockMaskWidth_ = width;
    lockMaskHeight_ = height;
    spans_.clear();
    if (!known) {
        std::fill(lockMask.begin(), lockMask.end(), std::uint8_t{0});
        // An all-zero buffer holds no runs, so the comparison in RewriteChangedMarks() will write
        // every new run.
        markedSpans_.clear();
    }
    lockMaskSize_ = lockMask.size();
}

void FillWorkspace::SortSpansByRow(int height) {
    // Counting sort by row, then the few runs of each row by column.
    sortedRows_.assign(static_cast<std::size_t>(height) + 1, 0);
    for (const FillSpan& span : spans_) {
        // Counting one slot further on makes the running sum give each row's first index. Rows 0,
        // 2, 2 with height 3 count as 0, 1, 0, 2 and sum to 0, 1, 1, 3, so row 2 takes indices 1
        // and 2. Every y must lie in 0 .. height - 1.
        ++sortedRows_[static_cast<std::size_t>(span.y) + 1];
    }
    for (std::size_t row = 1; row < sortedRows_.size(); ++row) {
        sortedRows_[row] += sortedRows_[row - 1];
    }
    sortedSpans_.resize(spans_.size());
    std::vector<int>& next = rowCursor_;
    // Placing runs advances these cursors, so they are a copy: sortedRows_ is still needed for the
    // row bounds below.
    next.assign(sortedRows_.begin(), sortedRows_.end() - 1);
    for (const FillSpan& span : spans_) {
        sortedSpans_[static_cast<std::size_t>(next[static_cast<std::size_t>(span.y)]++)] = span;
    }
    for (int row = 0; row < height; ++row) {
        const auto begin = sortedSpans_.begin() + sortedRows_[static_cast<std::size_t>(row)];
        const auto end = sortedSpans_.begin() + sortedRows_[static_cast<std::size_t>(row) + 1];
        if (end - begin > 1) {
            std::sort(begin, end,
                      [](const FillSpan& a, const FillSpan& b) { return a.left < b.left; });
        }
    }
}

void FillWorkspace::RewriteChangedMarks() {
    // Both lists are sorted by row and column and hold disjoint runs. Walk them together:
    // `oldLeft` and `freshLeft` are where the unhandled parts of the current runs begin.
    const std::vector<FillSpan>& old = markedSpans_;
    const std::vector<FillSpan>& fresh = spans_;
    // Whether the part of a run in row y ending at `right` lies wholly before the part of a run
    // in row otherY beginning at otherLeft.
    auto before = [](int y, int right, int otherY, int otherLeft) {
        return y < otherY || (y == otherY && right < otherLeft);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    int oldLeft = old.empty() ? 0 : old[0].left;
    int freshLeft = fresh.empty() ? 0 : fresh[0].left;
    auto nextOld = [&] {
        if (++i < old.size()) {
            oldLeft = old[i].left;
        }
    };
    auto nextFresh = [&] {
        if (++j < fresh.size()) {
            freshLeft = fresh[j].left;
        }
    };
    while (i < old.size() || j < fresh.size()) {
        // Refilling a region meets the same runs again: nothing to rewrite.
        if (i < old.size() && j < fresh.size() && old[i].y == fresh[j].y &&
            old[i].right == fresh[j].right && oldLeft == freshLeft) {
            nextOld();
            nextFresh();
            continue;
        }
        // The end-of-list tests come first in both conditions because they guard the element
        // accesses after them.
        if (j == fresh.size() ||
            (i < old.size() && before(old[i].y, old[i].right, fresh[j].y, freshLeft))) {
            ClearMarks(old[i].y, oldLeft, old[i].right);
            nextOld();
            continue;
        }
        if (i == old.size() || before(fresh[j].y, fresh[j].right, old[i].y, oldLeft)) {
            WriteMarks(fresh[j].y, freshLeft, fresh[j].right);
            nextFresh();
            continue;
        }
        // The two runs overlap on one row: settle what lies before the overlap, skip the
        // overlap, which stays marked.
        const int y = old[i].y;
        // For example, old 2..8 and fresh 5..10: columns 2..4 are cleared here, 5..8 stay as they
        // are, and the rest of the fresh run, 9..10, is written on a later turn.
        if (oldLeft < freshLeft) {
            ClearMarks(y, oldLeft, freshLeft - 1);
        } else if (freshLeft < oldLeft) {
            WriteMarks(y, freshLeft, oldLeft - 1);
        }
        const int oldRight = old[i].right;
        const int freshRight = fresh[j].right;
        // The run that ends first is done; the longer one goes on just past it, as its remainder
        // may still meet the other list's next run.
        if (oldRight < freshRight) {
            freshLeft = oldRight + 1;
            nextOld();
        } else if (freshRight < oldRight) {
            oldLeft = freshRight + 1;
            nextFresh();
        } else {
            nextOld();
            nextFresh();
        }
    }
}

void FillWorkspace::FinishLockMask() {
    // A single sweep gives the runs in row and column order already.
    const bool inOrder =
        std::is_sorted(spans_.begin(), spans_.end(), [](const FillSpan& a, const FillSpan& b) {
            return a.y < b.y || (a.y == b.y && a.left < b.left);
        });
    if (!inOrder) {
        SortSpansByRow(lockMaskHeight_);
        spans_.swap(sortedSpans_);
    }
    // Refilling the same region, as a drag across it does, leaves the mask as it is.
    const bool same = spans_.size() == markedSpans_.size() &&
                      std::equal(spans_.begin(), spans_.end(), markedSpans_.begin(),
                                 [](const FillSpan& a, const FillSpan& b) {
                                     return a.y == b.y && a.left == b.left && a.right == b.right;
                                 });
    if (!same) {
        RewriteChangedMarks();
    }
    // Swapping keeps the capacity of both vectors for later fills.
    markedSpans_.swap(spans_);
    spans_.clear();
    // Set last, so that a build that stops earlier leaves the mask unknown and the next one clears
    // it whole.
    lockMaskData_ = lockMask_;
}

namespace {

// The first run at or after row y, column x.
std::vector<FillSpan>::const_iterator RunFrom(const std::vector<FillSpan>& runs, int y, int x) {
    // Comparing by right end finds a run that contains x as well as one after it: with runs 2..4
    // and 7..9, x = 3 gives the first and x = 5 the second. Callers must still check the row and
    // left end.
    return std::lower_bound(
        runs.begin(), runs.end(), std::pair{y, x}, [](const FillSpan& run, std::pair<int, int> at) {
            return run.y < at.first || (run.y == at.first && run.right < at.second);
        });
}

}  // namespace

bool FillWorkspace::KnowsLockMask(std::span<const std::uint8_t> lockMask, int width) const {
    return lockMaskData_ != nullptr && lockMaskData_ == lockMask.data() &&
           lockMaskSize_ == lockMask.size() && lockMaskWidth_ == width;
}

bool FillWorkspace::LockAreaMarks(int x, int y) const {
    const std::vector<FillSpan>& runs = LockAreaRuns();
    const auto run = RunFrom(runs, y, x);
    return run != runs.end() && run->y == y && run->left <= x;
}

void FillWorkspace::OweLockMask(const std::vector<FillSpan>& runs) {
    if (windowOpen_ || lockMaskData_ == nullptr) {
        return;
    }
    const auto same = [](const FillSpan& a, const FillSpan& b) {
        return a.y == b.y && a.left == b.left && a.right == b.right;
    };
    // Owing exactly the runs the buffer holds cancels any earlier debt. The pixels are not touched
    // here.
    owed_ = !std::equal(runs.begin(), runs.end(), markedSpans_.begin(), markedSpans_.end(), same);
    if (owed_) {
        owedSpans_ = runs;
    }
}

void FillWorkspace::SettleLockMask(std::span<std::uint8_t> lockMask) {
    if (!owed_ || windowOpen_) {
        return;
    }
    owed_ = false;
    if (!KnowsLockMask(lockMask, lockMaskWidth_)) {
        return;
    }
    // Replaces whatever spans_ holds, and FinishLockMask() then empties it, so runs of a fill
    // still in progress would be lost.
    spans_ = owedSpans_;
    FinishLockMask();
}

void FillWorkspace::WriteRunsInRow(const std::vector<FillSpan>& runs, int y, int x0, int x1) {
    if (x0 >= x1) {
        return;
    }
    // Clears the whole range first, then marks the runs cut to it: for columns 4..9 and a run
    // 2..6, only 4..6 end up marked.
    ClearMarks(y, x0, x1 - 1);
    for (auto run = RunFrom(runs, y, x0); run != runs.end() && run->y == y && run->left < x1;
         ++run) {
        WriteMarks(y, std::max(run->left, x0), std::min(run->right, x1 - 1));
    }
}

void FillWorkspace::OpenLockWindow(std::span<std::uint8_t> lockMask) {
    if (!owed_ || windowOpen_ || !KnowsLockMask(lockMask, lockMaskWidth_)) {
        return;
    }
    windowOpen_ = true;
    if (windowRows_.size() != static_cast<std::size_t>(lockMaskHeight_)) {
        windowRows_.assign(static_cast<std::size_t>(lockMaskHeight_), {0, 0});
    }
    // An inverted row range stands for no rows, so the first min and max in WidenLockWindow() take
    // over the rectangle's own rows.
    windowY0_ = lockMaskHeight_;
    windowY1_ = 0;
}

void FillWorkspace::WidenLockWindow(PixelRect rect) {
    if (!windowOpen_) {
        return;
    }
    rect = {std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, lockMaskWidth_),
            std::min(rect.y1, lockMaskHeight_)};
    if (rect.Empty()) {
        return;
    }
    windowY0_ = std::min(windowY0_, rect.y0);
    windowY1_ = std::max(windowY1_, rect.y1);
    // Only what the window did not cover yet is written.
    for (int y = rect.y0; y < rect.y1; ++y) {
        std::pair<int, int>& row = windowRows_[static_cast<std::size_t>(y)];
        if (row.first >= row.second) {
            WriteRunsInRow(owedSpans_, y, rect.x0, rect.x1);
            row = {rect.x0, rect.x1};
            continue;
        }
        // Each row keeps one continuous range, so a gap is filled in too: with 10..19 covered, a
        // rectangle over 30..39 writes 20..39. A side that does not grow gives an empty range,
        // which WriteRunsInRow() ignores.
        const std::pair<int, int> wide{std::min(row.first, rect.x0), std::max(row.second, rect.x1)};
        WriteRunsInRow(owedSpans_, y, wide.first, row.first);
        WriteRunsInRow(owedSpans_, y, row.second, wide.second);
        row = wide;
    }
}

void FillWorkspace::CloseLockWindow() {
    if (!windowOpen_) {
        return;
    }
    for (int y = windowY0_; y < windowY1_; ++y) {
        const std::pair<int, int> row = windowRows_[static_cast<std::size_t>(y)];
        // Restores the match between buffer and markedSpans_ that RewriteChangedMarks() depends
        // on. The debt itself remains for SettleLockMask(). Rows between two distant rectangles
        // are still {0, 0} and write nothing.
        WriteRunsInRow(markedSpans_, y, row.first, row.second);
    }
    DropLockWindow();
}

void FillWorkspace::DropLockWindow() {
    if (windowOpen_) {
        for (int y = windowY0_; y < windowY1_; ++y) {
            // OpenLockWindow() reuses the rows without clearing them when the height is unchanged,
            // so each row reached must be emptied here, before the row range is reset.
            windowRows_[static_cast<std::size_t>(y)] = {0, 0};
        }
    }
    windowOpen_ = false;
    windowY0_ = 0;
    windowY1_ = 0;
}

}  // namespace paint::kernels
