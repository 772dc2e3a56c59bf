// Bitmap-brush dabs held and written together leave the very bytes that writing each at once
// leaves, whatever comes between them: other brushes, fills, lock areas, changed settings,
// another brush image or pattern.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using paint::BrushProperties;

// A brush with holes (several runs a row) and soft pixels, odd on both sides.
engine::TextureHandle HoledBrush() {
    auto brush = engine::MakeTexture(9, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Column 4 and row 3 are clear, so a row such as y = 0 splits into two runs, x = 0 to
            // 3 and 5 to 8. Of the other pixels those with x + y divisible by 3 are soft: (0, 0)
            // gets 0.45 and (1, 0) gets 1.
            const float alpha = (x == 4 || y == 3) ? 0.0f : ((x + y) % 3 == 0 ? 0.45f : 1.0f);
            brush->SetPixel(x, y, {0.1f * static_cast<float>(x), 0.6f, 0.3f, alpha});
        }
    }
    return brush;
}

engine::TextureHandle Stripes() {
    auto pattern = engine::MakeTexture(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Red changes with the column and green with the row (0, 0.2, 0.4), so a lookup that
            // swaps or shifts the axes gives different bytes.
            pattern->SetPixel(x, y,
                              {x % 2 == 0 ? 1.0f : 0.2f, 0.2f * static_cast<float>(y), 0.9f, 1.0f});
        }
    }
    return pattern;
}

// One colour throughout. Run uses it with side 3 as a brush without holes and with side 4 as a
// pattern.
engine::TextureHandle Square(int side) {
    auto square = engine::MakeTexture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            square->SetPixel(x, y, {0.9f, 0.8f, 0.1f, 0.7f});
        }
    }
    return square;
}

class HeldDabsTest : public TiskoraTest {
  protected:
    void SetUp() override {
        Build(Sized(64, 48));
        T().customBrush = HoledBrush();
        T().ReadCurrentCustomBrush();
        T().ReadCurrentCustomPattern(Stripes());
        T().drawMode = paint::DrawMode::CustomBrush;
        T().drawEnabled = true;
        // A start with outline black and a few colours, for the black test and the fills.
        engine::Random random(5);
        for (std::size_t i = 0; i < T().pixels.size(); i += 4) {
            const bool black = random.Range(0, 9) == 0;
            for (int c = 0; c < 3; ++c) {
                // The upper bound of Range is excluded, so a channel is 55 or 255. No pixel
                // outside the chosen tenth can be black by chance, and eight colours remain for
                // the fills to tell apart.
                T().pixels[i + static_cast<std::size_t>(c)] =
                    black ? 0 : static_cast<std::uint8_t>(random.Range(0, 2) * 200 + 55);
            }
            T().pixels[i + 3] = 255;
        }
        start = T().pixels;
    }

    // A random run of engine calls, the same for the same seed; mostly bitmap dabs.
    void Run(std::uint32_t seed) {
        // What is called depends on this generator alone and never on the pixels. That lets the
        // same seed repeat the same calls with and without a hold.
        engine::Random random(seed);
        const int count = random.Range(5, 40);
        for (int i = 0; i < count; ++i) {
            // From -8 to 71 on a canvas 64 wide, so some dabs hang over an edge or miss the
            // canvas.
            const int x = random.Range(-8, 72);
            const int y = random.Range(-8, 56);
            // Values 0 to 12 of the 22 are bitmap dabs, about three in five; 13 to 21 stand for
            // one interruption each. A new operation needs a larger bound here as well as a
            // branch.
            const int op = random.Range(0, 22);
            if (op < 13) {
                T().DrawCustomBrush2(x, y);
            } else if (op == 13) {
                // Dabs held before this change must still come out in the colour they were called
                // with. The same goes for the other settings and images changed below.
                T().paintColor = {static_cast<std::uint8_t>(random.Range(0, 256)), 30, 90, 255};
            } else if (op == 14) {
                T().useAdditiveColors = !T().useAdditiveColors;
            } else if (op == 15) {
                // The reset in the first test leaves brushSize alone; setting it right before the
                // circle keeps both runs alike.
                T().brushSize = 3;
                T().DrawCircle(x, y);
            } else if (op == 16) {
                T().DrawPoint(random.Range(0, 64 * 48 * 4));
            } else if (op == 17) {
                // Moves the starting point onto the canvas: x = -8 becomes 0 and x = 71 becomes
                // 63.
                T().FloodFill(std::clamp(x, 0, 63), std::clamp(y, 0, 47));
            } else if (op == 18) {
                T().CreateAreaLockMask(std::clamp(x, 0, 63), std::clamp(y, 0, 47));
            } else if (op == 19) {
                T().useLockArea = !T().useLockArea;
            } else if (op == 20) {
                T().customBrush = random.Range(0, 2) == 0 ? HoledBrush() : Square(3);
                T().ReadCurrentCustomBrush();
            } else {
                T().ReadCurrentCustomPattern(random.Range(0, 2) == 0 ? Stripes() : Square(4));
            }
        }
    }

    Bytes start;
};

TEST_F(HeldDabsTest, HeldDabsLeaveTheBytesOfDabsWrittenAtOnce) {
    struct Mode {
        const char* name;
        BrushProperties brushMode;
        bool additive;
        bool brushAlpha;
        bool canDrawOnBlack;
    };
    const std::vector<Mode> modes{
        {"one colour, copied", BrushProperties::Default, false, false, true},
        {"clear colour, copied", BrushProperties::Clear, false, false, true},
        {"one colour, blended", BrushProperties::Default, true, false, true},
        {"own colours by own alpha", BrushProperties::Simple, true, true, true},
        {"pattern, copied, not on black", BrushProperties::Pattern, false, false, false},
        {"one colour, not on black", BrushProperties::Default, false, false, false},
    };
    for (const Mode& mode : modes) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(mode.name) + ", seed " + std::to_string(seed));
            // Puts back what Run can change and a later dab or fill would notice, so both runs
            // begin alike. The lock mask is made anew because operation 18 may have replaced it.
            const auto reset = [&] {
                T().pixels = start;
                T().customBrush = HoledBrush();
                T().ReadCurrentCustomBrush();
                T().ReadCurrentCustomPattern(Stripes());
                T().brushMode = mode.brushMode;
                T().useAdditiveColors = mode.additive;
                T().useCustomBrushAlpha = mode.brushAlpha;
                T().canDrawOnBlack = mode.canDrawOnBlack;
                T().useLockArea = false;
                T().paintColor = {200, 40, 10, 255};
                T().CreateAreaLockMask(0, 0);
            };
            reset();
            Run(seed);
            // Copied with no hold in place, as the reference for the held run.
            const Bytes atOnce = T().pixels;
            reset();
            {
                // Two holds at once, to cover nesting. The block must close before the comparison,
                // since dabs may stay unwritten until both holds are gone.
                const paint::Tiskora::HeldDabs held(T());
                const paint::Tiskora::HeldDabs nested(T());
                Run(seed);
            }
            // Compared as a plain truth value, so a failure shows the mode and seed of the trace
            // rather than 12288 bytes.
            ASSERT_TRUE(T().pixels == atOnce);
        }
    }
}

TEST_F(HeldDabsTest, HeldDabsAreWrittenWhenTheLastHoldEnds) {
    T().brushMode = BrushProperties::Default;
    T().useAdditiveColors = false;
    {
        const paint::Tiskora::HeldDabs held(T());
        {
            const paint::Tiskora::HeldDabs nested(T());
            // Well inside the canvas and 4 pixels apart with a brush 9 wide, so the two dabs
            // overlap.
            T().DrawCustomBrush2(20, 20);
            T().DrawCustomBrush2(24, 20);
        }
        // The inner hold has ended here, and that alone must not write anything.
        EXPECT_TRUE(T().pixels == start) << "still held by the outer hold";
    }
    EXPECT_FALSE(T().pixels == start);
}

}  // namespace
}  // namespace fp::test
