#include "paint/kernels/fill_workspace.hpp"

#include <algorithm>
#include <cstring>

#include "paint/kernels/fill_pixels.hpp"

namespace paint::kernels {

std::span<std::uint8_t> FillWorkspace::VisitedMap(int width, int height) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (visited_.size() != size) {
        visited_.assign(size, 0);
    } else if (!visitedClean_) {
        // A fill was interrupted before it could reset its runs.
        std::fill(visited_.begin(), visited_.end(), std::uint8_t{0});
    }
    visitedClean_ = false;
    return visited_;
}

void FillWorkspace::ClearVisited(int width) {
    for (const FillSpan& span : spans_) {
        const std::size_t first = static_cast<std::size_t>(span.y) * width + span.left;
        std::memset(visited_.data() + first, 0,
                    static_cast<std::size_t>(span.right - span.left + 1));
    }
    visitedClean_ = true;
}

void FillWorkspace::WriteMarks(int y, int left, int right) {
    const std::size_t first = (static_cast<std::size_t>(y) * lockMaskWidth_ + left) * 4u;
    WritePixels(lockMask_ + first, right - left + 1, kLockedIn);
}

void FillWorkspace::ClearMarks(int y, int left, int right) {
    const std::size_t first = (static_cast<std::size_t>(y) * lockMaskWidth_ + left) * 4u;
    std::memset(lockMask_ + first, 0, static_cast<std::size_t>(right - left + 1) * 4u);
}

void FillWorkspace::BeginLockMask(std::span<std::uint8_t> lockMask, int width, int height) {
    const bool known = lockMaskData_ != nullptr && lockMaskData_ == lockMask.data() &&
                       lockMaskSize_ == lockMask.size() && lockMaskWidth_ == width;
    lockMaskData_ = nullptr;  // unknown until finished, should the fill be interrupted
    lockMask_ = lockMask.data();
    lockMaskWidth_ = width;
    lockMaskHeight_ = height;
    spans_.clear();
    if (!known) {
        std::fill(lockMask.begin(), lockMask.end(), std::uint8_t{0});
        markedSpans_.clear();
    }
    lockMaskSize_ = lockMask.size();
}

void FillWorkspace::SortSpansByRow(int height) {
    // Counting sort by row, then the few runs of each row by column.
    sortedRows_.assign(static_cast<std::size_t>(height) + 1, 0);
    for (const FillSpan& span : spans_) {
        ++sortedRows_[static_cast<std::size_t>(span.y) + 1];
    }
    for (std::size_t row = 1; row < sortedRows_.size(); ++row) {
        sortedRows_[row] += sortedRows_[row - 1];
    }
    sortedSpans_.resize(spans_.size());
    std::vector<int>& next = rowCursor_;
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
        if (oldLeft < freshLeft) {
            ClearMarks(y, oldLeft, freshLeft - 1);
        } else if (freshLeft < oldLeft) {
            WriteMarks(y, freshLeft, oldLeft - 1);
        }
        const int oldRight = old[i].right;
        const int freshRight = fresh[j].right;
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
    markedSpans_.swap(spans_);
    spans_.clear();
    lockMaskData_ = lockMask_;
}

}  // namespace paint::kernels
