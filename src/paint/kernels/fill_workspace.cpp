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
        markedRows_.assign(static_cast<std::size_t>(height) + 1, 0);
    }
    lockMaskSize_ = lockMask.size();
}

void FillWorkspace::MarkLockSpan(int y, int left, int right) {
    spans_.push_back({y, left, right});
    // Skip the parts the previous mask already marks: refilling a region rewrites nothing.
    const auto rowBegin = markedSpans_.begin() + markedRows_[static_cast<std::size_t>(y)];
    const auto rowEnd = markedSpans_.begin() + markedRows_[static_cast<std::size_t>(y) + 1];
    auto old =
        std::partition_point(rowBegin, rowEnd, [&](const FillSpan& s) { return s.right < left; });
    int x = left;
    for (; old != rowEnd && old->left <= right && x <= right; ++old) {
        if (old->left > x) {
            WriteMarks(y, x, old->left - 1);
        }
        x = std::max(x, old->right + 1);
    }
    if (x <= right) {
        WriteMarks(y, x, right);
    }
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

void FillWorkspace::FinishLockMask() {
    SortSpansByRow(lockMaskHeight_);
    // Clear the runs of the previous mask that the new one does not cover; both lists are
    // sorted by row and column and hold disjoint runs.
    const std::vector<FillSpan>& fresh = sortedSpans_;
    std::size_t next = 0;
    for (const FillSpan& old : markedSpans_) {
        while (next < fresh.size() && (fresh[next].y < old.y ||
                                       (fresh[next].y == old.y && fresh[next].right < old.left))) {
            ++next;
        }
        int x = old.left;
        for (std::size_t k = next; x <= old.right; ++k) {
            if (k < fresh.size() && fresh[k].y == old.y && fresh[k].left <= old.right) {
                if (fresh[k].left > x) {
                    ClearMarks(old.y, x, fresh[k].left - 1);
                }
                x = std::max(x, fresh[k].right + 1);
            } else {
                ClearMarks(old.y, x, old.right);
                break;
            }
        }
    }
    markedSpans_.swap(sortedSpans_);
    markedRows_.swap(sortedRows_);
    lockMaskData_ = lockMask_;
}

}  // namespace paint::kernels
