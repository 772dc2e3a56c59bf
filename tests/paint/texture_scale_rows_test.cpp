#include "paint/texture_scale_rows.hpp"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace paint::scale_rows
