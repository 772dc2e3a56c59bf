#include <random>
#include <string>

#include <gtest/gtest.h>

#include "fill_test_support.hpp"

namespace paint::kernels::testing {
namespace {

// Long runs of every fill on one canvas with one workspace: each fill must clear exactly what
// the fills before it left in the lock mask.
TEST(FillSequenceTest, FillsAfterFillsMatchLiteral) {
    RunRandomFillRounds({.seed = 99,
                         .ops = kAllFillOps,
                         .scenes = 120,
                         .steps = 12,
                         .maxWidth = 120,
                         .maxHeight = 90,
                         .newSettingsEveryStep = true});
}

// One workspace serves canvases of changing sizes and lock masks it has not written.
TEST(FillSequenceTest, WorkspaceFollowsNewCanvasesAndForeignLockMasks) {
    std::mt19937 random(5);
    FillTwin twin;
    for (int scene = 0; scene < 60; ++scene) {
        literal::FillFields& f = twin.oracle;
        switch (scene % 3) {
            case 0: {  // a new canvas, perhaps of another size
                f.texWidth = 1 + static_cast<int>(random() % 50);
                f.texHeight = 1 + static_cast<int>(random() % 50);
                f.pixels = RandomPicture(f.texWidth, f.texHeight, random);
                f.maskPixels = RandomPicture(f.texWidth, f.texHeight, random);
                f.lockMaskPixels.assign(f.pixels.size(), 0);
                twin.Sync();  // new buffers: the workspace has not seen them
                break;
            }
            case 1:  // the engine rewrote the lock mask itself and says so
                for (std::size_t i = 0; i < f.lockMaskPixels.size(); i += 4) {
                    f.lockMaskPixels[i] = random() % 2;
                }
                twin.lockMaskPixels = f.lockMaskPixels;
                twin.workspace.ForgetLockMask();
                break;
            default:  // the picture was repainted: the lock mask is unchanged
                f.pixels = RandomPicture(f.texWidth, f.texHeight, random);
                twin.pixels = f.pixels;
                break;
        }
        for (int step = 0; step < 3; ++step) {
            RandomSettings(f, random);
            const FillOp op = kAllFillOps[random() % std::size(kAllFillOps)];
            const Position at = RandomPosition(f, random);
            twin.Run(op, at.x, at.y);
            twin.ExpectEqual(DescribeFillStep(scene, step, op, at, f));
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// A large region and then a small one inside the same lock mask: the second must clear all of
// the first.
TEST(FillSequenceTest, SmallFillAfterLargeFillClearsTheOldMask) {
    FillTwin twin;
    literal::FillFields& f = twin.oracle;
    f.texWidth = 6;
    f.texHeight = 4;
    f.pixels = DecodePicture({"WWWWWW", "WKKKKW", "WKGGKW", "WKKKKW"});
    f.lockMaskPixels.assign(f.pixels.size(), 0);
    f.paintThreshold = 0;
    twin.Sync();
    twin.Run(FillOp::LockAreaFill, 0, 0);
    EXPECT_EQ(twin.lockMaskPixels, DecodeLock({"111111", "1....1", "1....1", "1....1"}));
    twin.Run(FillOp::FloodFillWithTreshold, 2, 2);
    EXPECT_EQ(twin.pixels, DecodePicture({"WWWWWW", "WKKKKW", "WKRRKW", "WKKKKW"}));
    EXPECT_EQ(twin.lockMaskPixels, DecodeLock({"......", "......", "..11..", "......"}));
    twin.Run(FillOp::LockAreaFill, 1, 1);
    EXPECT_EQ(twin.lockMaskPixels, DecodeLock({"......", ".1111.", ".1111.", ".1111."}));
    twin.ExpectEqual("fills after fills");
}

}  // namespace
}  // namespace paint::kernels::testing
