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

void FillWorkspace::SortSpansByRow(int height) {
    rowStarts_.assign(static_cast<std::size_t>(height) + 1, 0);
    for (const FillSpan& span : spans_) {
        ++rowStarts_[static_cast<std::size_t>(span.y) + 1];
    }
    for (std::size_t row = 1; row < rowStarts_.size(); ++row) {
        rowStarts_[row] += rowStarts_[row - 1];
    }
    sortedSpans_.resize(spans_.size());
    for (const FillSpan& span : spans_) {
        sortedSpans_[rowStarts_[static_cast<std::size_t>(span.y)]++] = span;
    }
    // rowStarts_[row] now holds the end of each row; a row's runs are few, sort them in place.
    auto begin = sortedSpans_.begin();
    for (int row = 0; row < height; ++row) {
        const auto end = sortedSpans_.begin() + rowStarts_[static_cast<std::size_t>(row)];
        if (end - begin > 1) {
            std::sort(begin, end,
                      [](const FillSpan& a, const FillSpan& b) { return a.left < b.left; });
        }
        begin = end;
    }
}

void FillWorkspace::StoreLockMask(std::span<std::uint8_t> lockMask, int width, int height) {
    const bool known = lockMaskData_ == lockMask.data() && lockMaskSize_ == lockMask.size() &&
                       lockMaskWidth_ == width;
    lockMaskData_ = nullptr;  // stays unknown should anything below throw
    SortSpansByRow(height);

    std::uint8_t* const mask = lockMask.data();
    auto clear = [&](int y, int left, int right) {
        const std::size_t first = (static_cast<std::size_t>(y) * width + left) * 4u;
        std::memset(mask + first, 0, static_cast<std::size_t>(right - left + 1) * 4u);
    };
    if (!known) {
        std::fill(lockMask.begin(), lockMask.end(), std::uint8_t{0});
    } else {
        // Clear the runs of the previous mask that the new one does not cover; both lists are
        // sorted by row and column and hold disjoint runs.
        const std::vector<FillSpan>& fresh = sortedSpans_;
        std::size_t next = 0;
        for (const FillSpan& old : lockMaskSpans_) {
            while (next < fresh.size() &&
                   (fresh[next].y < old.y ||
                    (fresh[next].y == old.y && fresh[next].right < old.left))) {
                ++next;
            }
            int x = old.left;
            for (std::size_t k = next; x <= old.right; ++k) {
                if (k < fresh.size() && fresh[k].y == old.y && fresh[k].left <= old.right) {
                    if (fresh[k].left > x) {
                        clear(old.y, x, fresh[k].left - 1);
                    }
                    x = std::max(x, fresh[k].right + 1);
                } else {
                    clear(old.y, x, old.right);
                    break;
                }
            }
        }
    }
    for (const FillSpan& span : sortedSpans_) {
        const std::size_t first = (static_cast<std::size_t>(span.y) * width + span.left) * 4u;
        WritePixels(mask + first, span.right - span.left + 1, kLockedIn);
    }

    lockMaskSpans_.swap(sortedSpans_);
    lockMaskData_ = lockMask.data();
    lockMaskSize_ = lockMask.size();
    lockMaskWidth_ = width;
}

}  // namespace paint::kernels
