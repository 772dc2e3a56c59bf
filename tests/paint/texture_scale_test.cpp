/*
 * Checks that TextureScale resizes a texture in place to exactly the bytes that simple scalar
 * rules give. Small hand-computed cases pin down the row split, the lerp, point and bilinear
 * sampling and the refusals. Larger cases build a source from a fixed seed, scale one copy with
 * literal::TextureScaleLiteral and another with ThreadedScale, then compare the raw bytes for
 * several processor counts, vector widths and pixel formats. The last tests call the scaler from
 * two threads at once and watch the shared worker pool, which outlives a single call and so
 * carries state from test to test.
 */
#include "paint/texture_scale.hpp"
#include "paint/texture_scale_workers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "literal/paint/texture_scale_literal.hpp"

namespace paint {
namespace {

using engine::ColorF;
using engine::Rgba8;
using engine::Texture;
using engine::TextureFormat;
using engine::TextureHandle;
using Slice = TextureScale::ThreadData;
using scale_rows::VectorWidth;

// The comparison tests loop over these or draw an index bounded by std::size, so a width added
// here is exercised at once. Describe would label it "widest", though, as that is its fallback.
constexpr VectorWidth kWidths[] = {VectorWidth::Baseline, VectorWidth::Wide, VectorWidth::Widest};

// Label for SCOPED_TRACE, so that a failure deep in the nested loops names its combination, for
// example "5x3 -> 17x11 bilinear on 4, wide vectors". The number after "on" is the processor count
// passed in, not the number of slices, which can be smaller.
std::string Describe(int width, int height, int newWidth, int newHeight, bool bilinear,
                     int processors, VectorWidth vectors) {
    const char* unit = vectors == VectorWidth::Baseline ? "baseline"
                       : vectors == VectorWidth::Wide   ? "wide"
                                                        : "widest";
    return std::to_string(width) + "x" + std::to_string(height) + " -> " +
           std::to_string(newWidth) + "x" + std::to_string(newHeight) +
           (bilinear ? " bilinear" : " point") + " on " + std::to_string(processors) + ", " + unit +
           " vectors";
}

// The same seed gives the same bytes, so a failing case can be repeated. The raw bytes are filled
// directly, which varies alpha as well as the colours and makes no Apply call here; the refusal
// test relies on a count of 0 afterwards. A 0 x 0 texture simply skips the loop.
TextureHandle RandomTexture(int width, int height, std::uint64_t seed,
                            TextureFormat format = TextureFormat::RGBA32) {
    TextureHandle tex = engine::MakeTexture(width, height, format);
    engine::Random random(seed);
    for (std::uint8_t& byte : tex->RawData()) {
        byte = static_cast<std::uint8_t>(random.Range(0, 256));
    }
    return tex;
}

// A texture from rows of pixels given top row last, as row 0 is the bottom.
TextureHandle TextureFromRows(const std::vector<std::vector<Rgba8>>& rows) {
    // The width comes from the first row, so there must be at least one row and the others must be
    // no shorter than it.
    TextureHandle tex =
        engine::MakeTexture(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < tex->Height(); ++y) {
        for (int x = 0; x < tex->Width(); ++x) {
            tex->SetPixel(x, y, engine::ToColorF(rows[y][x]));
        }
    }
    return tex;
}

// Reads through GetPixel rather than the raw bytes, so an expectation can be written as red,
// green, blue, alpha. The trip through floats has to return the byte that was set, or the exact
// comparisons in the small tests would fail.
Rgba8 PixelAt(const Texture& tex, int x, int y) {
    return engine::ToRgba8(tex.GetPixel(x, y));
}

// Returns a copy, not a view: scaling rewrites the texture in place, and a picture taken
// beforehand must stay as it was.
std::vector<std::uint8_t> Bytes(const Texture& tex) {
    return {tex.RawData().begin(), tex.RawData().end()};
}

// Gives each test a log of its own with a capturing sink, so a test can demand one particular
// error or no entries at all. TearDown detaches the sink while both members still exist; the sink
// is declared last and is therefore destroyed first.
class TextureScaleTest : public ::testing::Test {
  protected:
    void SetUp() override { log.AddSink(sink); }
    void TearDown() override { log.RemoveSink(sink); }

    engine::Log log;
    engine::CapturingLogSink sink;
};

// The processor count is held between 1 and the number of rows, rows / count is rounded down, and
// the last slice takes what is left. For 4 processors and 10 rows that is 2 rows for each of the
// first three slices and 4 for the last, 6 to 10. Slices must join without gap or overlap, as each
// result row is to be written once.
TEST(TextureScaleSlices, SplitsRowsOverProcessorsWithTheRemainderOnTheCallingThread) {
    struct Case {
        int processors;
        int rows;
        std::vector<Slice> slices;
    };
    const std::vector<Case> cases = {
        {4, 10, {{0, 2}, {2, 4}, {4, 6}, {6, 10}}},
        {4, 1, {{0, 1}}},  // one row: all on the calling thread
        {1, 10, {{0, 10}}},
        {0, 5, {{0, 5}}},                   // the platform could not tell
        {16, 3, {{0, 1}, {1, 2}, {2, 3}}},  // never more slices than rows
        {3, 8, {{0, 2}, {2, 4}, {4, 8}}},
        {2, 2, {{0, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureScale::Slices(c.processors, c.rows), c.slices)
            << c.processors << " processors, " << c.rows << " rows";
    }
}

// The rule is a + (b - a) * weight for each channel, alpha included. With weight 2 the alpha goes
// 0.25 + 0.5 * 2 = 1.25, and green goes 1 - 1 * 2 = -1. The values are exact in binary, so the
// floats can be compared with ==.
TEST(TextureScaleLerp, IsUnclampedInWeightAndResult) {
    const ColorF a{0.0f, 1.0f, 0.5f, 0.25f};
    const ColorF b{1.0f, 0.0f, 0.5f, 0.75f};
    EXPECT_EQ(TextureScale::ColorLerpUnclamped(a, b, 0.25f), (ColorF{0.25f, 0.75f, 0.5f, 0.375f}));
    EXPECT_EQ(TextureScale::ColorLerpUnclamped(a, b, 2.0f), (ColorF{2.0f, -1.0f, 0.5f, 1.25f}));
    EXPECT_EQ(TextureScale::ColorLerpUnclamped(a, b, -1.0f), (ColorF{-1.0f, 2.0f, 0.5f, -0.25f}));
}

// The ratio is 2 / 4 = 0.5, so the four columns sample at 0, 0.5, 1 and 1.5, which truncate to 0,
// 0, 1 and 1. Rounding to nearest would move the change of colour.
TEST_F(TextureScaleTest, PointDoublingARowRepeatsEachColumn) {
    const Rgba8 p0{10, 20, 30, 255};
    const Rgba8 p1{200, 100, 50, 128};
    TextureHandle tex = TextureFromRows({{p0, p1}});
    ASSERT_TRUE(TextureScale::Point(tex, 4, 1, log));
    ASSERT_EQ(tex->Width(), 4);
    ASSERT_EQ(tex->Height(), 1);
    EXPECT_EQ(PixelAt(*tex, 0, 0), p0);
    EXPECT_EQ(PixelAt(*tex, 1, 0), p0);
    EXPECT_EQ(PixelAt(*tex, 2, 0), p1);
    EXPECT_EQ(PixelAt(*tex, 3, 0), p1);
    EXPECT_TRUE(sink.Entries().empty());
}

// The ratio is 4 / 2 = 2, so result pixels 0 and 1 take source columns and rows 0 and 2. With two
// processors each result row is a slice of its own, so the second slice must work out its source
// row from its own row number, not from zero.
TEST_F(TextureScaleTest, PointHalvingKeepsEveryOtherPixel) {
    std::vector<std::vector<Rgba8>> rows(4, std::vector<Rgba8>(4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Steps of 60 reach 180 at most, so they fit a byte, and each of the 16 pixels is
            // unique; a wrong column shows in red, a wrong row in green.
            rows[y][x] =
                Rgba8{static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 60), 0, 255};
        }
    }
    TextureHandle tex = TextureFromRows(rows);
    ASSERT_TRUE(TextureScale::ThreadedScale(tex, 2, 2, false, log, 2));
    EXPECT_EQ(PixelAt(*tex, 0, 0), rows[0][0]);
    EXPECT_EQ(PixelAt(*tex, 1, 0), rows[0][2]);
    EXPECT_EQ(PixelAt(*tex, 0, 1), rows[2][0]);
    EXPECT_EQ(PixelAt(*tex, 1, 1), rows[2][2]);
}

TEST_F(TextureScaleTest, BilinearWideningMixesNeighboursByQuarters) {
    // Red goes 0 -> 1 across, green 0 -> 1 upwards.
    TextureHandle tex = TextureFromRows(
        {{{0, 0, 0, 255}, {255, 0, 0, 255}}, {{0, 255, 0, 255}, {255, 255, 0, 255}}});
    // Bilinear steps are (source - 1) / result: 1 / 4 across and 1 / 2 upwards, so the far edge is
    // never reached. Bytes are truncated, not rounded: 0.25 * 255 = 63.75 becomes 63 and 0.5 * 255
    // = 127.5 becomes 127.
    ASSERT_TRUE(TextureScale::Bilinear(tex, 4, 2, log));
    ASSERT_EQ(tex->Width(), 4);
    ASSERT_EQ(tex->Height(), 2);
    // Weights 0, 0.25, 0.5, 0.75 across (even the last pixel is a mix); rows at 0 and 0.5.
    const std::uint8_t red[] = {0, 63, 127, 191};
    const std::uint8_t green[] = {0, 127};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(PixelAt(*tex, x, y), (Rgba8{red[x], green[y], 0, 255}))
                << "at " << x << ", " << y;
        }
    }
}

TEST_F(TextureScaleTest, PointToTheSameSizeLeavesThePixelsUnchanged) {
    for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32}) {
        TextureHandle tex = RandomTexture(7, 5, 11, format);
        const std::vector<std::uint8_t> before = Bytes(*tex);
        // The count is taken after the texture is built, so the check below measures the scaling
        // call alone. Even a scale to the same size counts as one upload.
        const int appliesBefore = tex->ApplyCount();
        ASSERT_TRUE(TextureScale::ThreadedScale(tex, 7, 5, false, log, 4));
        EXPECT_EQ(Bytes(*tex), before);
        EXPECT_EQ(tex->Format(), format);
        EXPECT_EQ(tex->ApplyCount(), appliesBefore + 1);  // uploaded once
    }
}

// A refusal must come before the texture is touched: size, bytes and apply count stay as they
// were, and the expected error is logged once. Bilinear needs two columns and two rows because it
// mixes a pixel with its next neighbour; point sampling can start from one pixel but not from
// none.
TEST_F(TextureScaleTest, RefusesCallsOutsideItsLimitsAndLeavesTheTextureAlone) {
    struct Case {
        std::string name;
        int width;
        int height;
        int newWidth;
        int newHeight;
        bool bilinear;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"bilinear from one column", 1, 5, 4, 4, true, "at least 2 x 2"},
        {"bilinear from one row", 5, 1, 4, 4, true, "at least 2 x 2"},
        {"zero width", 4, 4, 0, 4, false, "at least 1 x 1"},
        {"zero height", 4, 4, 4, 0, true, "at least 1 x 1"},
        {"negative size", 4, 4, -3, 2, false, "at least 1 x 1"},
        {"point from an empty texture", 0, 0, 2, 2, false, "empty texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        TextureHandle tex = RandomTexture(c.width, c.height, 3);
        const std::vector<std::uint8_t> before = Bytes(*tex);
        EXPECT_FALSE(TextureScale::ThreadedScale(tex, c.newWidth, c.newHeight, c.bilinear, log));
        EXPECT_EQ(tex->Width(), c.width);
        EXPECT_EQ(tex->Height(), c.height);
        EXPECT_EQ(Bytes(*tex), before);
        EXPECT_EQ(tex->ApplyCount(), 0);
        EXPECT_EQ(sink.Count(engine::LogLevel::Error, c.message), 1);
    }
    sink.Clear();
    // A null handle has no size or bytes to compare, so it stands outside the table.
    EXPECT_FALSE(TextureScale::Point(nullptr, 2, 2, log));
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "no texture"));
}

// The accepted side of the 2 x 2 limit. The limit applies to the source alone, so a 1 x 1 result
// is allowed.
TEST_F(TextureScaleTest, BilinearFromTheSmallestSourceIsAccepted) {
    TextureHandle tex = RandomTexture(2, 2, 5);
    EXPECT_TRUE(TextureScale::Bilinear(tex, 1, 1, log));
    EXPECT_EQ(tex->Width(), 1);
    EXPECT_TRUE(sink.Entries().empty());
}

// Far up a tall source the float sum of row start and column offset loses its fraction and can
// round onto the next row; the result must stay on the row it samples.
TEST_F(TextureScaleTest, PointSamplingStaysOnItsRowInATallSource) {
    // The tallest texture allowed; at its middle row a float has about 1/1000 of a pixel left.
    constexpr int kHeight = 16384;
    // The column step is 1 / 4096, and floats from 8192 up are 1 / 1024 apart. The last column's
    // sum, 8192 + 4095 / 4096, therefore rounds to 8193, the next row, unless it is held to the
    // end of row 8192. A much narrower result would never get near enough to the boundary to show
    // this.
    constexpr int kWidth = 4096;
    TextureHandle tex = engine::MakeTexture(1, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // The row number is split over red (low byte) and green (high byte), so no two rows look
        // alike: row 8192 is red 0, green 32, and row 8193 is red 1, green 32.
        tex->SetPixel(0, y,
                      engine::ToColorF(Rgba8{static_cast<std::uint8_t>(y & 0xff),
                                             static_cast<std::uint8_t>(y >> 8), 0, 255}));
    }
    // Must be read before scaling, which replaces the pixels. Result row 1 samples source row 1 *
    // 16384 / 2 = 8192.
    const Rgba8 sampledRow = PixelAt(*tex, 0, kHeight / 2);
    ASSERT_TRUE(TextureScale::Point(tex, kWidth, 2, log));
    for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(PixelAt(*tex, x, 1), sampledRow) << "column " << x;
    }
}

TEST_F(TextureScaleTest, ThreadedResultEqualsTheSingleThreadedRules) {
    struct Size {
        int width;
        int height;
        int newWidth;
        int newHeight;
    };
    // Odd sizes, enlarging and shrinking (a little, and far enough to read the source bytes
    // directly), results one pixel wide or high, and the smallest bilinear source.
    const std::vector<Size> sizes = {
        {2, 2, 4, 4},   {5, 3, 17, 11},     {16, 16, 7, 9},   {33, 20, 33, 20}, {9, 31, 64, 3},
        {40, 25, 1, 1}, {13, 7, 100, 61},   {64, 48, 23, 97}, {2, 2, 1, 50},    {50, 2, 1, 7},
        {3, 40, 97, 1}, {200, 150, 13, 11}, {2, 9, 131, 5},   {77, 3, 70, 2},
    };
    // Includes counts above the number of result rows, where the split falls back to one slice per
    // row, and counts that leave a remainder for the last slice.
    const int processorCounts[] = {1, 2, 3, 4, 7, 64};
    std::uint64_t seed = 100;
    for (const Size& s : sizes) {
        for (const bool bilinear : {false, true}) {
            for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32}) {
                const TextureHandle source = RandomTexture(s.width, s.height, ++seed, format);
                Texture expected = *source;
                literal::TextureScaleLiteral(expected, s.newWidth, s.newHeight, bilinear);
                for (const int processors : processorCounts) {
                    for (const VectorWidth width : kWidths) {
                        SCOPED_TRACE(Describe(s.width, s.height, s.newWidth, s.newHeight, bilinear,
                                              processors, width));
                        // A fresh copy for each run, since the call resizes the texture it is
                        // given; reusing one would scale an already scaled picture.
                        const TextureHandle tex = std::make_shared<Texture>(*source);
                        ASSERT_TRUE(TextureScale::ThreadedScale(tex, s.newWidth, s.newHeight,
                                                                bilinear, log, processors, width));
                        ASSERT_EQ(tex->Width(), s.newWidth);
                        ASSERT_EQ(tex->Height(), s.newHeight);
                        ASSERT_EQ(tex->Format(), format);
                        ASSERT_EQ(Bytes(*tex), Bytes(expected));
                    }
                }
            }
        }
    }
    // And with the platform's own processor count.
    const TextureHandle tex = RandomTexture(30, 20, 7);
    // Copied before the call below changes tex. Bilinear takes no processor count, so this run
    // goes through the default.
    Texture expected = *tex;
    literal::TextureScaleLiteral(expected, 45, 50, true);
    ASSERT_TRUE(TextureScale::Bilinear(tex, 45, 50, log));
    EXPECT_EQ(Bytes(*tex), Bytes(expected));
}

// A result too large for the caches is streamed past them; an odd width puts every row at another
// alignment.
TEST_F(TextureScaleTest, StreamedResultEqualsTheSingleThreadedRules) {
    constexpr int kNewWidth = 1031;
    constexpr int kNewHeight = 1023;
    // Keeps the sizes honest: if the threshold were raised above this result's 4,218,852 bytes,
    // the test would no longer reach the streamed path, and the build stops instead. A row is 1031
    // * 4 = 4124 bytes, 28 more than a multiple of 64, so the alignment shifts from row to row.
    static_assert(std::size_t{kNewWidth} * kNewHeight * 4 >= TextureScale::kStreamedResultBytes);
    for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32}) {
        const TextureHandle source = RandomTexture(301, 203, 77, format);
        Texture expected = *source;
        literal::TextureScaleLiteral(expected, kNewWidth, kNewHeight, true);
        for (const int processors : {1, 5}) {
            for (const VectorWidth width : kWidths) {
                SCOPED_TRACE(Describe(301, 203, kNewWidth, kNewHeight, true, processors, width));
                const TextureHandle tex = std::make_shared<Texture>(*source);
                ASSERT_TRUE(TextureScale::ThreadedScale(tex, kNewWidth, kNewHeight, true, log,
                                                        processors, width));
                ASSERT_EQ(tex->Format(), format);
                ASSERT_EQ(Bytes(*tex), Bytes(expected));
            }
        }
    }
}

// A side from 2 to `largest`, spread evenly over the orders of magnitude so that thin, small and
// large sides all come up.
int RandomSide(engine::Random& random, int largest) {
    const int digits = random.Range(0, 4);  // 2..9, 10..99, 100..999, 1000..largest
    int low = 2;
    int high = 10;
    for (int i = 0; i < digits; ++i) {
        low = high;
        high *= 10;
    }
    // Range leaves out its upper bound, hence largest + 1. With largest 3000 and digits 3, low is
    // 1000 and high 10000, cut to 3001, giving 1000 to 3000. `largest` must be at least 1000, or
    // the top group would have an empty range.
    return random.Range(low, std::min(high, largest + 1));
}

TEST_F(TextureScaleTest, RandomSizesAndRatiosEqualTheSingleThreadedRules) {
    struct Size {
        int width;
        int height;
        int newWidth;
        int newHeight;
    };
    // The extremes first: the smallest source, the longest thin one, both ways up and down.
    std::vector<Size> sizes = {
        {2, 2, 3000, 7}, {3000, 7, 2, 2},    {3000, 7, 7, 3000}, {7, 3000, 3000, 7},
        {2, 2, 2, 2},    {3000, 7, 2999, 8}, {2, 3000, 1, 1},    {3000, 2, 4096, 3},
    };
    engine::Random random(2026);
    while (sizes.size() < 48) {
        // Sources up to 3000 x 7 pixels in all, results up to about 60000 pixels.
        Size s{};
        s.width = RandomSide(random, 3000);
        // The cap 21000 / width is at least 7 for widths up to 3000, so the source keeps the two
        // rows that bilinear needs. The swap below then gives tall sources the same chance as wide
        // ones.
        s.height = std::max(2, std::min(RandomSide(random, 3000), 21000 / s.width));
        if (random.Range(0, 2) == 0) {
            std::swap(s.width, s.height);
        }
        s.newWidth = RandomSide(random, 3000);
        s.newHeight = std::max(1, std::min(RandomSide(random, 3000), 60000 / s.newWidth));
        sizes.push_back(s);
    }
    std::uint64_t seed = 500;
    for (const Size& s : sizes) {
        const bool bilinear = random.Range(0, 3) != 0;
        const TextureFormat format =
            random.Range(0, 4) == 0 ? TextureFormat::ARGB32 : TextureFormat::RGBA32;
        const int processors = std::vector<int>{1, 2, 5, 15, 64}[random.Range(0, 5)];
        const VectorWidth width = kWidths[random.Range(0, static_cast<int>(std::size(kWidths)))];
        SCOPED_TRACE(
            Describe(s.width, s.height, s.newWidth, s.newHeight, bilinear, processors, width));
        const TextureHandle tex = RandomTexture(s.width, s.height, ++seed, format);
        // The literal result starts from the same pixels, so this copy has to be made before
        // ThreadedScale overwrites tex.
        Texture expected = *tex;
        literal::TextureScaleLiteral(expected, s.newWidth, s.newHeight, bilinear);
        ASSERT_TRUE(TextureScale::ThreadedScale(tex, s.newWidth, s.newHeight, bilinear, log,
                                                processors, width));
        ASSERT_EQ(tex->Width(), s.newWidth);
        ASSERT_EQ(tex->Height(), s.newHeight);
        ASSERT_EQ(Bytes(*tex), Bytes(expected));
    }
}

TEST(TextureScaleConcurrency, CallersOnTwoThreadsBothGetTheirOwnResult) {
    struct Job {
        TextureHandle source;
        int newWidth;
        int newHeight;
        bool bilinear;
        std::vector<std::uint8_t> expected;
    };
    std::vector<Job> jobs = {{RandomTexture(24, 18, 1), 50, 37, true, {}},
                             {RandomTexture(31, 9, 2), 12, 40, false, {}}};
    for (Job& job : jobs) {
        Texture expected = *job.source;
        literal::TextureScaleLiteral(expected, job.newWidth, job.newHeight, job.bilinear);
        job.expected = Bytes(expected);
    }
    constexpr int kRounds = 25;
    // The threads count here and the main thread does the checking. Each caller writes just its
    // own element, so the counters need no lock.
    std::vector<int> mismatches(jobs.size(), 0);
    std::vector<int> refusals(jobs.size(), 0);
    {
        // The block ends before the counters are read: destroying the jthreads joins them, so both
        // callers have finished by then.
        std::vector<std::jthread> callers;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            // The index is captured by value because the loop moves on while the thread runs. Each
            // caller has its own log and textures, which leaves the scaler's own state as what the
            // two share.
            callers.emplace_back([&, i] {
                engine::Log log;
                for (int round = 0; round < kRounds; ++round) {
                    const TextureHandle tex = std::make_shared<Texture>(*jobs[i].source);
                    if (!TextureScale::ThreadedScale(tex, jobs[i].newWidth, jobs[i].newHeight,
                                                     jobs[i].bilinear, log, 3)) {
                        ++refusals[i];
                    } else if (Bytes(*tex) != jobs[i].expected) {
                        ++mismatches[i];
                    }
                }
            });
        }
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(refusals[i], 0) << "caller " << i;
        EXPECT_EQ(mismatches[i], 0) << "caller " << i;
    }
}

}  // namespace
}  // namespace paint

namespace paint {
namespace {

TEST_F(TextureScaleTest, TheWorkersAreKeptFromCallToCallAndNeverMoreThanTheProcessors) {
    // hardware_concurrency may also return 0 when it cannot tell; that skips the test too.
    if (std::thread::hardware_concurrency() < 2) {
        GTEST_SKIP() << "one processor: every slice runs on the caller";
    }
    TextureHandle tex = RandomTexture(40, 30, 8);
    ASSERT_TRUE(TextureScale::ThreadedScale(tex, 80, 60, true, log, 4));
    // The pool is shared by the whole process and earlier tests may have started workers, so the
    // test asks for at least one, not an exact number.
    const std::size_t kept = ScaleWorkers::Shared().WorkerCount();
    EXPECT_GE(kept, 1u);
    for (int i = 0; i < 5; ++i) {
        // Built anew each round because the previous call left tex at 80 x 60; the same sizes and
        // processor count give the same split.
        tex = RandomTexture(40, 30, 8);
        ASSERT_TRUE(TextureScale::ThreadedScale(tex, 80, 60, true, log, 4));
    }
    EXPECT_EQ(ScaleWorkers::Shared().WorkerCount(), kept) << "no new threads for the same split";
    // 600 result rows and 1000 claimed processors allow 600 slices, far more than usual hardware
    // has. The pool must still stay below the real processor count, which leaves one processor for
    // the calling thread.
    ASSERT_TRUE(TextureScale::ThreadedScale(tex, 80, 600, true, log, 1000));
    EXPECT_LT(ScaleWorkers::Shared().WorkerCount(), std::thread::hardware_concurrency());
}

}  // namespace
}  // namespace paint
