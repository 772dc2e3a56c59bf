/*
 * Pins the conversion of colour channels between floats and bytes, and the repeatability and range
 * of seeded random numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/random.hpp"
#include "engine/core/types.hpp"

namespace {

TEST(ColorConversion, ClampsScalesAndTruncates) {
    struct Case {
        float in;
        std::uint8_t out;
    };
    // 0.5 * 255 = 127.5 is cut to 127, and 0.999 * 255 = 254.745 to 254. NaN needs its own result
    // because casting it to an integer is undefined.
    const Case cases[] = {{0.5f, 127},
                          {1.0f, 255},
                          {0.0f, 0},
                          {-0.3f, 0},
                          {1.7f, 255},
                          {0.999f, 254},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ChannelToByte(c.in), c.out) << c.in;
    }
}

TEST(ColorConversion, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        // Since fractions are cut off, a product just below the byte would come back one too low.
        EXPECT_EQ(engine::ChannelToByte(engine::ByteToChannel(byte)), byte);
    }
    const engine::Rgba8 c{1, 2, 254, 255};
    EXPECT_EQ(engine::ToRgba8(engine::ToColorF(c)), c);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    engine::Random a(7);
    engine::Random b(7);
    for (int i = 0; i < 100; ++i) {
        const int v = a.Range(-3, 4);
        EXPECT_EQ(v, b.Range(-3, 4));
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
    }
    // The upper bound is excluded, yet an empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
