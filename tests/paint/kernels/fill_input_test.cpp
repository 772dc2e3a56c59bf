/*
 * Runs every fill on a 3x2 canvas with one thing wrong at a time and checks that the kernels leave
 * picture and lock mask alone and log the fill's name plus one warning. Each round spoils the
 * twin's oracle fields, copies them to the kernels' buffers with Sync, runs both versions and
 * compares them. A second test shows that FloodFill works with an empty lock mask.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fill_test_support.hpp"

namespace paint::kernels::testing {
namespace {

// CreateAreaLockMask is left out because the test below sets only useThreshold, which makes it run
// LockMaskFillWithThreshold, and that fill is not listed here either.
bool ReadsMask(FillOp op) {
    return op == FillOp::FloodFillMaskOnly || op == FillOp::FloodFillMaskOnlyWithThreshold ||
           op == FillOp::LockAreaFillMaskOnly || op == FillOp::LockAreaFillWithThresholdMaskOnly;
}

// What is wrong with the input, applied to a sound 3x2 canvas.
struct Fault {
    const char* name;
    bool (*appliesTo)(FillOp);
    void (*apply)(literal::FillFields&, Position&);
    const char* warning;  // the expected warning after "TKR: <name>: "
};

// Byte counts come from 3 * 2 * 4 = 24: a picture of 20 bytes lacks its last pixel, while a mask
// layer of 32 bytes is two pixels too long and is refused as well.
const Fault kFaults[] = {
    {"empty canvas", [](FillOp) { return true; },
     [](literal::FillFields& f, Position&) {
         // The start stays at (1, 1), which is off a 0x0 canvas too, so the expected warning also
         // fixes that the size is checked before the position.
         f.texWidth = 0;
         f.texHeight = 0;
         f.pixels.clear();
         f.maskPixels.clear();
         f.lockMaskPixels.clear();
     },
     "the canvas is empty (0x0)"},
    {"negative width", [](FillOp) { return true; },
     [](literal::FillFields& f, Position&) { f.texWidth = -3; }, "the canvas is empty (-3x2)"},
    {"picture too short", [](FillOp) { return true; },
     [](literal::FillFields& f, Position&) { f.pixels.resize(20); },
     "the picture holds 20 bytes, the 3x2 canvas needs 24"},
    {"no mask layer", ReadsMask, [](literal::FillFields& f, Position&) { f.maskPixels.clear(); },
     "no mask layer is loaded"},
    {"mask layer of another size", ReadsMask,
     [](literal::FillFields& f, Position&) { f.maskPixels.resize(32); },
     "the mask layer holds 32 bytes, the 3x2 canvas needs 24"},
    {"no lock mask", [](FillOp op) { return op != FillOp::FloodFill; },
     [](literal::FillFields& f, Position&) { f.lockMaskPixels.clear(); },
     "the lock mask holds 0 bytes, the 3x2 canvas needs 24"},
    {"position left of the canvas", [](FillOp) { return true; },
     [](literal::FillFields&, Position& p) {
         p = {-1, 0};
     },
     "position (-1, 0) is outside the 3x2 canvas"},
    {"position right of the canvas", [](FillOp) { return true; },
     [](literal::FillFields&, Position& p) {
         p = {3, 0};
     },
     "position (3, 0) is outside the 3x2 canvas"},
    {"position below the canvas", [](FillOp) { return true; },
     [](literal::FillFields&, Position& p) {
         // Rows count upwards here, so y = -1 is below the canvas and y = 2, the height, is above
         // it.
         p = {0, -1};
     },
     "position (0, -1) is outside the 3x2 canvas"},
    {"position above the canvas", [](FillOp) { return true; },
     [](literal::FillFields&, Position& p) {
         p = {2, 2};
     },
     "position (2, 2) is outside the 3x2 canvas"},
};

// Two fills log a name spelled unlike the one FillOpName gives, so the expected text is mapped
// here.
std::string LogName(FillOp op) {
    switch (op) {
        case FillOp::FloodFillWithTreshold:
            return "FloodFillWithThreshold";
        case FillOp::LockMaskFillWithThreshold:
        case FillOp::CreateAreaLockMask:  // with the flags below it runs this variant
            return "LockMaskFillWithTreshold";
        default:
            return FillOpName(op);
    }
}

// Bad input logs the fill's name and one warning and changes nothing.
TEST(FillInputTest, FaultyInputIsReportedAndChangesNothing) {
    for (const FillOp op : kAllFillOps) {
        for (const Fault& fault : kFaults) {
            if (!fault.appliesTo(op)) {
                continue;
            }
            SCOPED_TRACE(std::string(FillOpName(op)) + ", " + fault.name);
            FillTwin twin;
            literal::FillFields& f = twin.oracle;
            f.texWidth = 3;
            f.texHeight = 2;
            f.pixels = DecodePicture({"WWW", "WWW"});
            f.maskPixels = DecodePicture({"WWW", "WWW"});
            // Marks are present before the fill, so a kernel that clears the lock mask before it
            // checks its input is caught.
            f.lockMaskPixels = DecodeLock({"1.1", ".1."});
            f.useThreshold = true;
            Position at{1, 1};
            fault.apply(f, at);
            // Sync must follow the fault, which changes only the oracle; the snapshots taken next
            // then include the fault, such as a 20-byte picture.
            twin.Sync();
            const auto pixels = twin.pixels;
            const auto lock = twin.lockMaskPixels;

            twin.Run(op, at.x, at.y);

            EXPECT_EQ(twin.pixels, pixels);
            EXPECT_EQ(twin.lockMaskPixels, lock);
            const std::string name = LogName(op);
            const std::vector<engine::LogEntry> expected = {
                {engine::LogLevel::Info, name},
                {engine::LogLevel::Warning, "TKR: " + name + ": " + fault.warning}};
            EXPECT_EQ(twin.KernelLog(), expected);
            twin.ExpectEqual(fault.name);
        }
    }
}

// FloodFill keeps no visited set, so it needs no lock mask and leaves a missing one missing.
TEST(FillInputTest, FloodFillNeedsNoLockMask) {
    FillTwin twin;
    twin.oracle.texWidth = 2;
    twin.oracle.texHeight = 1;
    twin.oracle.pixels = DecodePicture({"WW"});
    twin.Sync();
    twin.Run(FillOp::FloodFill, 0, 0);
    // The test sets no paintColor, so the expected RR relies on the default of FillFields being
    // red.
    EXPECT_EQ(twin.pixels, DecodePicture({"RR"}));
    EXPECT_TRUE(twin.lockMaskPixels.empty());
    twin.ExpectEqual("FloodFill without a lock mask");
}

}  // namespace
}  // namespace paint::kernels::testing
