#include "paint/texture_scale_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/types.hpp"

namespace paint::scale_rows {
namespace {

constexpr VectorWidth kWidths[] = {VectorWidth::Baseline, VectorWidth::Wide, VectorWidth::Widest};

const char* WidthName(VectorWidth width) {
    switch (width) {
        case VectorWidth::Baseline:
            return "baseline";
        case VectorWidth::Wide:
            return "wide";
        case VectorWidth::Widest:
            return "widest";
    }
    return "?";
}

// Row lengths that give every unit empty rows, tails alone, whole rounds with tails, and rows
// long enough for a streamed body after a head that lines the bytes up.
std::vector<int> RowLengths() {
    std::vector<int> lengths;
    for (int pixels = 0; pixels <= 40; ++pixels) {
        lengths.push_back(pixels);
    }
    for (const int pixels : {63, 64, 65, 100, 131, 256}) {
        lengths.push_back(pixels);
    }
    return lengths;
}

// Floats compared bit for bit: the vector paths must not differ even in the last place.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](float x, float y) {
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
    });
}

TEST(TextureScaleRows, BytesToColorsDividesEveryByteExactlyOnEveryVectorWidth) {
    engine::Random random(5);
    for (const int count : RowLengths()) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 4);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Every byte value comes up in the longer rows.
            bytes[i] = static_cast<std::uint8_t>(i < 256 ? i : random.Range(0, 256));
        }
        std::vector<float> expected(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            expected[i] = static_cast<float>(bytes[i]) / 255.0f;
        }
        for (const VectorWidth width : kWidths) {
            std::vector<float> colors(bytes.size(), -1.0f);
            BytesToColors(bytes, colors, width);
            EXPECT_TRUE(SameBits(colors, expected)) << count << " pixels, " << WidthName(width);
        }
    }
}

// The horizontal pass gives row[left] + (row[left + 1] - row[left]) * weight bit for bit, for
// lefts that step as when enlarging, as when shrinking, stand still or jump back, and weights
// from 0 to just below 1 (and beyond: the rule does not clamp them).
TEST(TextureScaleRows, HorizontalPassEqualsTheScalarRuleOnEveryVectorWidth) {
    engine::Random random(11);
    for (const int pixels : RowLengths()) {
        for (const int step : {0, 1, 2, 7, -1}) {
            const int sourceWidth = random.Range(2, 300);
            std::vector<float> row(static_cast<std::size_t>(sourceWidth) * 4);
            for (float& c : row) {
                c = static_cast<float>(random.Range(0, 256)) / 255.0f;
            }
            std::vector<int> lefts(static_cast<std::size_t>(pixels));
            std::vector<float> weights(lefts.size());
            for (std::size_t x = 0; x < lefts.size(); ++x) {
                const int left =
                    step < 0 ? random.Range(0, sourceWidth - 1) : static_cast<int>(x) * step / 2;
                lefts[x] = std::min(left, sourceWidth - 2);
                weights[x] = random.Range(0, 10) == 0
                                 ? std::vector<float>{0.0f, 0.99999994f, 1.5f}[random.Range(0, 3)]
                                 : static_cast<float>(random.Range(0, 4096)) / 4096.0f;
            }
            std::vector<float> expected(lefts.size() * 4);
            for (std::size_t x = 0; x < lefts.size(); ++x) {
                const auto left = static_cast<std::size_t>(lefts[x]) * 4;
                for (std::size_t c = 0; c < 4; ++c) {
                    expected[x * 4 + c] =
                        row[left + c] + (row[left + 4 + c] - row[left + c]) * weights[x];
                }
            }
            for (const VectorWidth width : kWidths) {
                std::vector<float> out(expected.size(), -1.0f);
                LerpColumns(row, lefts, weights, out, width);
                EXPECT_TRUE(SameBits(out, expected))
                    << pixels << " pixels, step " << step << ", " << WidthName(width);
            }
        }
    }
}

// The vertical pass mixes, clamps and truncates exactly like engine::ChannelToByte on the scalar
// lerp, on every vector width, cached or streamed, into one row or two that share the source
// rows, whatever the alignment of the result bytes, for values outside 0..1, infinities and NaN.
// Bytes just outside the row must stay untouched.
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
    constexpr std::uint8_t kUntouched = 0xAB;
    constexpr std::size_t kGuard = 64;
    for (const int pixels : RowLengths()) {
        std::vector<float> top(static_cast<std::size_t>(pixels) * 4);
        std::vector<float> bottom(top.size());
        for (std::size_t i = 0; i < top.size(); ++i) {
            top[i] = randomValue();
            bottom[i] = randomValue();
        }
        const float weights[2] = {static_cast<float>(random.Range(0, 1001)) / 1000.0f,
                                  static_cast<float>(random.Range(0, 1001)) / 1000.0f};
        std::vector<std::uint8_t> expected[2];
        for (int j = 0; j < 2; ++j) {
            expected[j].resize(top.size());
            for (std::size_t i = 0; i < top.size(); ++i) {
                expected[j][i] = engine::ChannelToByte(top[i] + (bottom[i] - top[i]) * weights[j]);
            }
        }
        // Two rows in one buffer, as in a texture: the second one `gap` bytes after the first
        // ends, which moves it against the first's alignment (the last gap lines them up).
        for (const VectorWidth width : kWidths) {
            for (const Store store : {Store::Cached, Store::Streaming}) {
                for (const std::size_t offset : {0u, 4u, 20u, 36u, 60u, 3u}) {
                    for (const std::size_t gap :
                         {std::size_t{0}, std::size_t{4}, (64 - top.size() % 64) % 64}) {
                        const std::size_t second = kGuard + offset + top.size() + gap;
                        std::vector<std::uint8_t> buffer(second + top.size() + kGuard, kUntouched);
                        const std::span first(buffer.data() + kGuard + offset, top.size());
                        const std::span other(buffer.data() + second, top.size());
                        const auto where = [&](bool pair) {
                            return std::to_string(pixels) + " pixels, " + WidthName(width) +
                                   (store == Store::Streaming ? ", streamed" : ", cached") +
                                   ", offset " + std::to_string(offset) +
                                   (pair ? ", two rows, gap " + std::to_string(gap) : "");
                        };
                        // One row: the second's bytes must stay as they were.
                        LerpRowsToBytes(top, bottom, weights[0], first, width, store);
                        FinishStreaming();
                        EXPECT_TRUE(std::equal(first.begin(), first.end(), expected[0].begin()))
                            << where(false);
                        EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](std::uint8_t b) {
                            return b == kUntouched;
                        })) << where(false);
                        std::fill(buffer.begin(), buffer.end(), kUntouched);
                        LerpRowsToBytes(top, bottom, weights[0], first, weights[1], other, width,
                                        store);
                        FinishStreaming();
                        EXPECT_TRUE(std::equal(first.begin(), first.end(), expected[0].begin()))
                            << where(true);
                        EXPECT_TRUE(std::equal(other.begin(), other.end(), expected[1].begin()))
                            << where(true);
                        const auto guardIntact = [&](std::size_t from, std::size_t to) {
                            return std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(from),
                                               buffer.begin() + static_cast<std::ptrdiff_t>(to),
                                               [](std::uint8_t b) { return b == kUntouched; });
                        };
                        EXPECT_TRUE(guardIntact(0, kGuard + offset)) << where(true);
                        EXPECT_TRUE(guardIntact(kGuard + offset + top.size(), second))
                            << where(true);
                        EXPECT_TRUE(guardIntact(second + top.size(), buffer.size())) << where(true);
                    }
                }
            }
        }
    }
}

// Point rows pick min(trunc(rowStart + offset), rowLast) on every vector width, for every row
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
        for (const VectorWidth width : kWidths) {
            std::vector<std::uint8_t> out(expected.size(), 0xAB);
            GatherRow(source, rowStart, rowLast, offsets, out, width);
            EXPECT_EQ(out, expected)
                << pixels << " pixels from a " << sourceWidth << " x " << sourceHeight
                << " source, row " << row << ", " << WidthName(width);
        }
    }
}

}  // namespace
}  // namespace paint::scale_rows
