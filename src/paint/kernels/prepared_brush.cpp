/*
 * Scans the alpha bytes of a brush once and turns each row into half-open column runs of
 * non-transparent pixels. The runs of all rows share one flat vector, which RunsOfRow cuts up with
 * a table of first indexes. A brush with at most one run in each row also gets a direct table by
 * row.
 */
#include "paint/kernels/prepared_brush.hpp"

#include <utility>

namespace paint::kernels {

PreparedBrush::PreparedBrush(std::vector<std::uint8_t> rgba, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        static_cast<std::int64_t>(rgba.size()) < std::int64_t{width} * height * 4) {
        // Every member keeps its default here, so the brush reports IsEmpty() and RunsOfRow
        // returns before it reads the empty index table.
        return;
    }
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    bytes_ = std::move(rgba);
    width_ = width;
    height_ = height;
    rowFirstRun_.reserve(static_cast<std::size_t>(height) + 1);
    for (int row = 0; row < height; ++row) {
        rowFirstRun_.push_back(runs_.size());
        const std::uint8_t* alpha =
            bytes_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4 + 3;
        int column = 0;
        while (column < width) {
            while (column < width && alpha[static_cast<std::size_t>(column) * 4] == 0) {
                ++column;
            }
            const int begin = column;
            while (column < width && alpha[static_cast<std::size_t>(column) * 4] != 0) {
                ++column;
            }
            // Alphas 0, 5, 5, 0, 9 give {1, 3} and {4, 5}; trailing transparent pixels leave begin
            // == column and add nothing.
            if (column > begin) {
                runs_.push_back({begin, column});
            }
        }
    }
    rowFirstRun_.push_back(runs_.size());

    bool oneRunPerRow = true;
    for (int row = 0; row < height && oneRunPerRow; ++row) {
        oneRunPerRow = RunsOfRow(row).size() <= 1;
    }
    if (oneRunPerRow) {
        singleRunRows_.resize(static_cast<std::size_t>(height));
        for (int row = 0; row < height; ++row) {
            const std::span<const OpaqueRun> runs = RunsOfRow(row);
            if (!runs.empty()) {
                singleRunRows_[static_cast<std::size_t>(row)] = runs.front();
            }
        }
    }
}

}  // namespace paint::kernels
