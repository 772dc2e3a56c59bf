/*
 * Runs the fills that write a lock mask on small pictures spelled in letters, and checks the
 * picture, the lock mask and the logged name. A table of edge cases covers the single fills, a
 * second test covers how CreateAreaLockMask picks one of four variants from two flags, and a last
 * one compares the fills with the literal version on random canvases.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "fill_test_support.hpp"

namespace paint::kernels::testing {
namespace {

// The operations the random rounds draw on. CreateAreaLockMask is listed beside the four fills it
// chooses between, so the choice is exercised there too.
constexpr FillOp kLockFills[] = {
    FillOp::LockAreaFill, FillOp::LockAreaFillMaskOnly, FillOp::LockMaskFillWithThreshold,
    FillOp::LockAreaFillWithThresholdMaskOnly, FillOp::CreateAreaLockMask};

constexpr engine::Rgba8 kBlue{0, 0, 255, 255};

// In the expected masks '1' is a marked pixel and '.' an unmarked one. The pictures expected
// afterwards equal the pictures given, since a lock fill writes only the mask. Cases marked false
// are refused starts: they expect a mask full of 1, the earlier mask left in place, whereas a
// start that is accepted replaces it, even by an empty one as in the one-pixel case.
const FillCase kLockFillCases[] = {
    {"marks the white area bounded by black",
     FillOp::LockAreaFill,
     {"WWKW", "WWKW"},
     {},
     {0, 0},
     kRed,
     0,
     true,
     {"WWKW", "WWKW"},
     {"11..", "11.."}},
    {"includes the part already painted in the paint colour",
     FillOp::LockAreaFill,
     {"WRKW", "RWKW"},
     {},
     {0, 0},
     kRed,
     0,
     true,
     {"WRKW", "RWKW"},
     {"11..", "11.."}},
    {"tests channel by channel: r of the start colour, g of the paint colour",
     FillOp::LockAreaFill,
     {"WMK"},
     {},
     {0, 0},
     kBlue,
     0,
     true,
     {"WMK"},
     {"11."}},
    {"a start on opaque black keeps the previous mask",
     FillOp::LockAreaFill,
     {"KK", "KK"},
     {},
     {0, 0},
     kRed,
     0,
     false,
     {"KK", "KK"},
     {"11", "11"}},
    {"a one-pixel region marks nothing",
     FillOp::LockAreaFill,
     {"KKK", "KWK", "KKK"},
     {},
     {1, 1},
     kRed,
     0,
     true,
     {"KKK", "KWK", "KKK"},
     {"...", "...", "..."}},
    {"threshold 0 marks what the exact fill marks",
     FillOp::LockMaskFillWithThreshold,
     {"WRg", "WWK"},
     {},
     {0, 0},
     kRed,
     0,
     true,
     {"WRg", "WWK"},
     {"11.", "11."}},
    {"within the threshold of either colour",
     FillOp::LockMaskFillWithThreshold,
     {"Wwq", "GGG"},
     {},
     {0, 0},
     kRed,
     5,
     true,
     {"Wwq", "GGG"},
     {"111", "..."}},
    {"a threshold start on opaque black keeps the previous mask",
     FillOp::LockMaskFillWithThreshold,
     {"KK", "KK"},
     {},
     {1, 0},
     kRed,
     255,
     false,
     {"KK", "KK"},
     {"11", "11"}},
    {"the mask-only area follows the mask whatever is painted",
     FillOp::LockAreaFillMaskOnly,
     {"RWK", "KWR"},
     {"WWK", "WWK"},
     {0, 0},
     kRed,
     0,
     true,
     {"RWK", "KWR"},
     {"11.", "11."}},
    {"the mask-only area takes the paint colour in the mask",
     FillOp::LockAreaFillMaskOnly,
     {"WWW", "WWW"},
     {"WRW", "WRW"},
     {0, 0},
     kRed,
     0,
     true,
     {"WWW", "WWW"},
     {"111", "111"}},
    {"the mask threshold area ignores the paint colour",
     FillOp::LockAreaFillWithThresholdMaskOnly,
     {"WWW", "WWW"},
     {"WRW", "WRW"},
     {0, 0},
     kRed,
     0,
     true,
     {"WWW", "WWW"},
     {"1..", "1.."}},
    {"the mask threshold area refuses opaque black in the mask",
     FillOp::LockAreaFillWithThresholdMaskOnly,
     {"WW", "WW"},
     {"KK", "KK"},
     {0, 0},
     kRed,
     0,
     false,
     {"WW", "WW"},
     {"11", "11"}},
};

// The threshold fill logs its name in another spelling than its FillOp has, so that one name is
// given here. A change to the logged text has to be made here and in the table of choices below.
const char* LockFillLogName(FillOp op) {
    return op == FillOp::LockMaskFillWithThreshold ? "LockMaskFillWithTreshold" : FillOpName(op);
}

TEST(LockFillTest, EdgeCases) {
    for (const FillCase& c : kLockFillCases) {
        RunFillCase(c, LockFillLogName(c.op));
    }
}

TEST(LockFillTest, CreateAreaLockMaskRunsTheVariantOfTheFlags) {
    struct Choice {
        FillFlags flags;
        LockAreaVariant variant;
        const char* logName;
    };
    // The first flag is useThreshold, the second useMaskLayerOnly. All four combinations are
    // listed, each with its own variant and log name.
    const Choice choices[] = {
        {{false, false}, LockAreaVariant::LockAreaFill, "LockAreaFill"},
        {{false, true}, LockAreaVariant::LockAreaFillMaskOnly, "LockAreaFillMaskOnly"},
        {{true, false}, LockAreaVariant::LockMaskFillWithThreshold, "LockMaskFillWithTreshold"},
        {{true, true},
         LockAreaVariant::LockAreaFillWithThresholdMaskOnly,
         "LockAreaFillWithThresholdMaskOnly"},
    };
    for (const Choice& choice : choices) {
        EXPECT_EQ(ChooseLockAreaFill(choice.flags), choice.variant);
        FillTwin twin;
        twin.oracle.texWidth = 2;
        twin.oracle.texHeight = 1;
        twin.oracle.pixels = DecodePicture({"WW"});
        twin.oracle.maskPixels = DecodePicture({"WW"});
        // Two pixels of four bytes each, none of them locked.
        twin.oracle.lockMaskPixels.assign(8, 0);
        twin.oracle.useThreshold = choice.flags.useThreshold;
        twin.oracle.useMaskLayerOnly = choice.flags.useMaskLayerOnly;
        twin.Sync();
        twin.Run(FillOp::CreateAreaLockMask, 0, 0);
        // The log must hold exactly this one entry: its text shows which variant ran, and a
        // further line from CreateAreaLockMask itself would fail the comparison.
        const std::vector<engine::LogEntry> expected = {{engine::LogLevel::Info, choice.logName}};
        EXPECT_EQ(twin.KernelLog(), expected);
        twin.ExpectEqual(choice.logName);
    }
}

TEST(LockFillTest, MatchesLiteralOnRandomCanvases) {
    // The seed is fixed, so a failing round comes up again on the next run.
    RunRandomFillRounds({.seed = 7700, .ops = kLockFills, .scenes = 400, .steps = 4});
}

}  // namespace
}  // namespace paint::kernels::testing
