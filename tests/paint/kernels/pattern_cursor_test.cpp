#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "paint/kernels/pattern_image.hpp"

namespace paint::kernels {
namespace {

// Walking a pattern row in even runs (EvenRun, Stride, Advance) visits exactly the offsets that
// Next() visits one by one, for square and other shapes, every start column and row part.
TEST(PatternRowCursor, EvenRunsVisitTheSameOffsetsAsSingleSteps) {
    engine::Random random(99);
    for (int round = 0; round < 400; ++round) {
        const std::int64_t columns = random.Range(1, 40);
        const std::int64_t rows = random.Range(0, 3) == 0 ? random.Range(1, 40) : columns;
        const std::int64_t length = columns * rows * 4;
        // Row parts and strides as the brushes make them: whole pattern rows and column steps.
        const std::int64_t rowOffset = random.Range(0, static_cast<int>(rows)) * 4 % length;
        const std::int64_t column = random.Range(0, static_cast<int>(columns));
        const std::int64_t stride = columns * 4;
        const int pixels = random.Range(1, 200);

        PatternRowCursor single(rowOffset, column, columns, stride, length);
        std::vector<std::size_t> expected;
        for (int n = 0; n < pixels; ++n) {
            expected.push_back(single.Offset());
            single.Next();
        }

        PatternRowCursor runs(rowOffset, column, columns, stride, length);
        std::vector<std::size_t> walked;
        while (static_cast<int>(walked.size()) < pixels) {
            const std::int64_t run =
                std::min<std::int64_t>(runs.EvenRun(), pixels - static_cast<int>(walked.size()));
            ASSERT_GE(run, 1);
            for (std::int64_t k = 0; k < run; ++k) {
                walked.push_back(runs.Offset() + static_cast<std::size_t>(k * runs.Stride()));
            }
            runs.Advance(run);
        }
        ASSERT_EQ(walked, expected) << columns << " x " << rows << " pattern, row part "
                                    << rowOffset << ", column " << column;
    }
}

}  // namespace
}  // namespace paint::kernels
