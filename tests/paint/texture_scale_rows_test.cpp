#include "paint/texture_scale_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/types.hpp"

namespace paint::scale_rows {
namespace {

// The vertical pass mixes, clamps and truncates exactly like engine::ChannelToByte on the scalar
// lerp, on the baseline and on the widest vector unit alike, for every row length (whole vector
// rounds and tails) and for values outside 0..1, infinities and NaN.
TEST(TextureScaleRows, VerticalPassEqualsTheScalarRuleOnEveryVectorWidth) {
    const float specials[] = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              2.5f,
                              0.999999f,
                              1.0000001f,
                              1e-30f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    engine::Random random(17);
    const auto randomValue = [&] {
        if (random.Range(0, 8) == 0) {
            return specials[random.Range(0, static_cast<int>(std::size(specials)))];
        }
        return static_cast<float>(random.Range(-1000, 260000)) / 256000.0f;
    };
    for (int pixels = 0; pixels <= 40; ++pixels) {
        std::vector<float> top(static_cast<std::size_t>(pixels) * 4);
        std::vector<float> bottom(top.size());
        for (std::size_t i = 0; i < top.size(); ++i) {
            top[i] = randomValue();
            bottom[i] = randomValue();
        }
        const float weight = static_cast<float>(random.Range(0, 1001)) / 1000.0f;
        std::vector<std::uint8_t> expected(top.size());
        for (std::size_t i = 0; i < top.size(); ++i) {
            expected[i] = engine::ChannelToByte(top[i] + (bottom[i] - top[i]) * weight);
        }
        for (const VectorWidth width : {VectorWidth::Baseline, VectorWidth::Widest}) {
            std::vector<std::uint8_t> out(top.size(), 0xAB);
            LerpRowsToBytes(top, bottom, weight, out, width);
            EXPECT_EQ(out, expected)
                << pixels << " pixels, " << (width == VectorWidth::Widest ? "widest" : "baseline");
        }
    }
}

// Point rows pick min(trunc(rowStart + offset), rowLast) on both vector widths, for every row
// length, ratios up and down, and row starts far up a tall source where the float sum rounds
// past the row's end.
TEST(TextureScaleRows, PointRowEqualsTheScalarRuleOnEveryVectorWidth) {
    engine::Random random(29);
    for (int iteration = 0; iteration < 300; ++iteration) {
        const int sourceWidth = random.Range(1, 60);
        const int sourceHeight =
            random.Range(0, 4) == 0 ? random.Range(100000, 400000) : random.Range(1, 50);
        const int pixels = random.Range(0, 41);
        const float ratio =
            static_cast<float>(sourceWidth) / static_cast<float>(random.Range(1, 90));
        // Only the chosen row and its neighbours are filled; the rest stays zero.
        const int row = random.Range(0, sourceHeight);
        std::vector<std::uint8_t> source(static_cast<std::size_t>(sourceWidth) * sourceHeight * 4);
        for (int i = std::max(0, row - 1) * sourceWidth * 4;
             i < std::min(sourceHeight, row + 2) * sourceWidth * 4; ++i) {
            source[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(random.Range(0, 256));
        }
        std::vector<float> offsets(static_cast<std::size_t>(pixels));
        for (int x = 0; x < pixels; ++x) {
            offsets[static_cast<std::size_t>(x)] = ratio * static_cast<float>(x);
        }
        const std::ptrdiff_t rowFirst = std::ptrdiff_t{row} * sourceWidth;
        const std::ptrdiff_t rowLast = rowFirst + sourceWidth - 1;
        const auto rowStart = static_cast<float>(rowFirst);
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(pixels) * 4);
        for (int x = 0; x < pixels; ++x) {
            const auto column =
                static_cast<std::ptrdiff_t>(rowStart + offsets[static_cast<std::size_t>(x)]);
            for (int c = 0; c < 4; ++c) {
                expected[static_cast<std::size_t>(x * 4 + c)] =
                    source[static_cast<std::size_t>(std::min(column, rowLast) * 4 + c)];
            }
        }
        for (const VectorWidth width : {VectorWidth::Baseline, VectorWidth::Widest}) {
            std::vector<std::uint8_t> out(expected.size(), 0xAB);
            GatherRow(source, rowStart, rowLast, offsets, out, width);
            EXPECT_EQ(out, expected) << pixels << " pixels from a " << sourceWidth << " x "
                                     << sourceHeight << " source, row " << row << ", "
                                     << (width == VectorWidth::Widest ? "widest" : "baseline");
        }
    }
}

}  // namespace
}  // namespace paint::scale_rows
