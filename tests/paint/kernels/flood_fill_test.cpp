/*
 * Checks the flood-fill kernels in two ways: against a table of small hand-drawn cases with known
 * results, and against the literal fills on random canvases. RunFillCase plays each table entry
 * through both implementations, while the random test drives a FillTwin whose two sides must agree
 * after every step. A last test covers ChooseFloodFill, which turns a pair of flags into one of
 * four variants.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "fill_test_support.hpp"

namespace paint::kernels::testing {
namespace {

// The random test draws from this list, so a fill missing here is tried by the table alone.
constexpr FillOp kFloodFills[] = {FillOp::FloodFill, FillOp::FloodFillWithTreshold,
                                  FillOp::FloodFillMaskOnly,
                                  FillOp::FloodFillMaskOnlyWithThreshold};

// Must stay above kFloodFillCases, which copies it during dynamic initialisation, and that runs in
// order of definition within a file. Since a case starts with all pixels locked in, this value can
// mean that the fill left the lock mask alone or that its region covered the whole canvas.
const std::vector<std::string> kAllLocked2x2 = {"11", "11"};

// Plain FloodFill leaves the lock mask as it was; the other three fills, once they start, reduce
// it to the region they reached, and a refused start changes neither picture nor lock. Threshold
// distance is measured from the start pixel: in "Ggh" with threshold 1, g (129) is 1 away from G
// (128) and is taken, but h (130) is 2 away and is not, though it is only 1 from g. In the
// row-wrap case, pixels (3, 0) and (0, 1) are both white and adjacent in memory, at indices 3 and
// 4, yet only the first row may change.
const FillCase kFloodFillCases[] = {
    {"a one-pixel region stays unpainted",
     FillOp::FloodFill,
     {"KKK", "KWK", "KKK"},
     {},
     {1, 1},
     kRed,
     0,
     true,
     {"KKK", "KWK", "KKK"},
     {"111", "111", "111"}},
    {"a one-pixel region leaves an empty lock mask",
     FillOp::FloodFillWithTreshold,
     {"KKK", "KWK", "KKK"},
     {},
     {1, 1},
     kRed,
     0,
     true,
     {"KKK", "KWK", "KKK"},
     {"...", "...", "..."}},
    {"a two-pixel region is painted whole",
     FillOp::FloodFill,
     {"KKKK", "KWWK", "KKKK"},
     {},
     {1, 1},
     kRed,
     0,
     true,
     {"KKKK", "KRRK", "KKKK"},
     {"1111", "1111", "1111"}},
    {"a start on the paint colour changes nothing",
     FillOp::FloodFillWithTreshold,
     {"RR", "RR"},
     {},
     {0, 0},
     kRed,
     255,
     true,
     {"RR", "RR"},
     kAllLocked2x2},
    {"opaque black is refused without canDrawOnBlack",
     FillOp::FloodFill,
     {"KK", "KK"},
     {},
     {0, 0},
     kRed,
     0,
     false,
     {"KK", "KK"},
     kAllLocked2x2},
    {"opaque black is refused by the threshold fill too",
     FillOp::FloodFillWithTreshold,
     {"KK", "KK"},
     {},
     {1, 1},
     kRed,
     10,
     false,
     {"KK", "KK"},
     kAllLocked2x2},
    {"clear black is filled without canDrawOnBlack",
     FillOp::FloodFill,
     {"kk", "kK"},
     {},
     {0, 0},
     kRed,
     0,
     false,
     {"RR", "RK"},
     kAllLocked2x2},
    {"opaque black is filled with canDrawOnBlack",
     FillOp::FloodFill,
     {"KK", "KW"},
     {},
     {1, 0},
     kRed,
     0,
     true,
     {"RR", "RW"},
     kAllLocked2x2},
    {"regions touching at a corner stay apart",
     FillOp::FloodFill,
     {"WWK", "KKW", "KWW"},
     {},
     {0, 0},
     kRed,
     0,
     true,
     {"RRK", "KKW", "KWW"},
     {"111", "111", "111"}},
    {"a fill does not wrap to the next row",
     FillOp::FloodFill,
     {"KKWW", "WWKK"},
     {},
     {3, 0},
     kRed,
     0,
     true,
     {"KKRR", "WWKK"},
     {"1111", "1111"}},
    {"a fill reaches every edge and corner",
     FillOp::FloodFill,
     {"WWW", "WWW"},
     {},
     {2, 1},
     kRed,
     0,
     true,
     {"RRR", "RRR"},
     {"111", "111"}},
    {"threshold 0 takes exactly the start colour",
     FillOp::FloodFillWithTreshold,
     {"GGg", "GGg"},
     {},
     {0, 0},
     kRed,
     0,
     true,
     {"RRg", "RRg"},
     {"11.", "11."}},
    {"threshold 1 takes the next grey",
     FillOp::FloodFillWithTreshold,
     {"GGg", "GGg"},
     {},
     {0, 0},
     kRed,
     1,
     true,
     {"RRR", "RRR"},
     {"111", "111"}},
    {"the threshold compares with the start colour, not the neighbour",
     FillOp::FloodFillWithTreshold,
     {"Ggh"},
     {},
     {0, 0},
     kRed,
     1,
     true,
     {"RRh"},
     {"11."}},
    {"threshold 255 takes every pixel",
     FillOp::FloodFillWithTreshold,
     {"WK", "kG"},
     {},
     {0, 0},
     kRed,
     255,
     false,
     {"RR", "RR"},
     kAllLocked2x2},
    {"a paint colour within the threshold is painted once",
     FillOp::FloodFillWithTreshold,
     {"GGG", "GKG"},
     {},
     {0, 0},
     {129, 128, 128, 255},
     1,
     true,
     {"ggg", "gKg"},
     {"111", "1.1"}},
    {"the mask-only fill follows the mask layer",
     FillOp::FloodFillMaskOnly,
     {"WWW", "WWW"},
     {"KKW", "KKW"},
     {0, 0},
     kRed,
     0,
     false,
     {"RRW", "RRW"},
     {"11.", "11."}},
    {"the mask-only fill refuses a clear mask pixel without canDrawOnBlack",
     FillOp::FloodFillMaskOnly,
     {"WW", "WW"},
     {"kk", "kk"},
     {0, 0},
     kRed,
     0,
     false,
     {"WW", "WW"},
     kAllLocked2x2},
    {"the mask-only fill starts on a clear mask pixel with canDrawOnBlack",
     FillOp::FloodFillMaskOnly,
     {"WW", "WW"},
     {"kk", "kW"},
     {0, 0},
     kRed,
     0,
     true,
     {"RR", "RW"},
     {"11", "1."}},
    {"the mask-only fill paints again over the paint colour",
     FillOp::FloodFillMaskOnly,
     {"RW", "WW"},
     {"RR", "RR"},
     {0, 0},
     kRed,
     0,
     true,
     {"RR", "RR"},
     kAllLocked2x2},
    {"the mask threshold fill refuses an opaque mask pixel without canDrawOnBlack",
     FillOp::FloodFillMaskOnlyWithThreshold,
     {"WW", "WW"},
     {"KK", "KK"},
     {0, 0},
     kRed,
     0,
     false,
     {"WW", "WW"},
     kAllLocked2x2},
    {"the mask threshold fill starts on a clear mask pixel",
     FillOp::FloodFillMaskOnlyWithThreshold,
     {"WW", "WW"},
     {"kk", "kK"},
     {0, 0},
     kRed,
     0,
     false,
     {"RR", "RW"},
     {"11", "1."}},
    {"the mask threshold fill refuses a mask pixel of the paint colour",
     FillOp::FloodFillMaskOnlyWithThreshold,
     {"WW", "WW"},
     {"RR", "RR"},
     {0, 0},
     kRed,
     255,
     true,
     {"WW", "WW"},
     kAllLocked2x2},
};

// RunFillCase compares the log with this exact text. The threshold fill logs a spelling that
// differs from its enumerator, so it needs its own string; the other fills log what FillOpName
// returns.
const char* FloodFillLogName(FillOp op) {
    return op == FillOp::FloodFillWithTreshold ? "FloodFillWithThreshold" : FillOpName(op);
}

TEST(FloodFillTest, EdgeCases) {
    for (const FillCase& c : kFloodFillCases) {
        RunFillCase(c, FloodFillLogName(c.op));
    }
}

// Random pictures, masks, settings and start points, a few fills in a row on each: the kernels
// must leave exactly the bytes and log lines of the literal fills.
TEST(FloodFillTest, MatchesLiteralOnRandomCanvases) {
    // One generator with a fixed seed feeds all scenes, so a failing scene can be reproduced only
    // by running the ones before it as well. An extra draw anywhere shifts everything that
    // follows.
    std::mt19937 random(20240611);
    for (int scene = 0; scene < 400; ++scene) {
        // A new twin for each scene keeps buffers, workspace and logs from leaking into the next
        // one, while the steps within a scene build on each other's results.
        FillTwin twin;
        RandomScene(twin, random, 200, 150);
        for (int step = 0; step < 4; ++step) {
            const FillOp op = kFloodFills[random() % std::size(kFloodFills)];
            const Position at = RandomPosition(twin.oracle, random);
            twin.Run(op, at.x, at.y);
            twin.ExpectEqual("scene " + std::to_string(scene) + " step " + std::to_string(step) +
                             ": " + FillOpName(op) + " at (" + std::to_string(at.x) + ", " +
                             std::to_string(at.y) + ") on " + std::to_string(twin.oracle.texWidth) +
                             "x" + std::to_string(twin.oracle.texHeight));
            // Once the two sides differ, later steps would start from different bytes and only
            // repeat the failure. The leading :: is needed because a bare testing here names
            // paint::kernels::testing.
            if (::testing::Test::HasFailure()) {
                return;
            }
            // About half the steps keep their settings, so the next fill can meet its own paint
            // colour. Only settings change, not buffers, so no Sync() is needed.
            if (random() % 2 == 0) {
                RandomSettings(twin.oracle, random);
            }
        }
    }
}

// The first flag selects the threshold and the second the mask-only form; all four combinations
// are listed.
TEST(FloodFillTest, ChoosesTheVariantFromTheFlags) {
    EXPECT_EQ(ChooseFloodFill({false, false}), FloodFillVariant::FloodFill);
    EXPECT_EQ(ChooseFloodFill({false, true}), FloodFillVariant::FloodFillMaskOnly);
    EXPECT_EQ(ChooseFloodFill({true, false}), FloodFillVariant::FloodFillWithTreshold);
    EXPECT_EQ(ChooseFloodFill({true, true}), FloodFillVariant::FloodFillMaskOnlyWithThreshold);
}

}  // namespace
}  // namespace paint::kernels::testing
