#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/types.hpp"
#include "literal/paint/fill_literal.hpp"
#include "paint/kernels/fill_workspace.hpp"
#include "paint/kernels/flood_fill.hpp"
#include "paint/kernels/lock_fill.hpp"

namespace paint::kernels::testing {

enum class FillOp {
    FloodFill,
    FloodFillWithTreshold,
    FloodFillMaskOnly,
    FloodFillMaskOnlyWithThreshold,
    LockAreaFill,
    LockAreaFillMaskOnly,
    LockMaskFillWithThreshold,
    LockAreaFillWithThresholdMaskOnly,
    CreateAreaLockMask,
};

inline constexpr FillOp kAllFillOps[] = {
    FillOp::FloodFill,
    FillOp::FloodFillWithTreshold,
    FillOp::FloodFillMaskOnly,
    FillOp::FloodFillMaskOnlyWithThreshold,
    FillOp::LockAreaFill,
    FillOp::LockAreaFillMaskOnly,
    FillOp::LockMaskFillWithThreshold,
    FillOp::LockAreaFillWithThresholdMaskOnly,
    FillOp::CreateAreaLockMask,
};

const char* FillOpName(FillOp op);

// The engine fields once, run through the literal fills and through the kernels side by side:
// `oracle` holds the literal's copy, `pixels`, `maskPixels` and `lockMaskPixels` the kernels'.
// Set the fields on `oracle`, call Sync() to copy them over, then Run() operations and Expect
// the two to agree.
class FillTwin {
  public:
    FillTwin();
    ~FillTwin();
    FillTwin(const FillTwin&) = delete;
    FillTwin& operator=(const FillTwin&) = delete;

    literal::FillFields oracle;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> maskPixels;
    std::vector<std::uint8_t> lockMaskPixels;
    FillWorkspace workspace;

    // Copies the buffers of `oracle` to the kernels' side.
    void Sync();
    void Run(FillOp op, int x, int y);
    // Both sides hold the same bytes and logged the same lines.
    void ExpectEqual(const std::string& context) const;

    const std::vector<engine::LogEntry>& KernelLog() const { return kernelSink_.Entries(); }
    void ClearLogs();

  private:
    engine::Log literalLog_;
    engine::Log kernelLog_;
    engine::CapturingLogSink literalSink_;
    engine::CapturingLogSink kernelSink_;
};

// Colours the random canvases draw from.
inline constexpr engine::Rgba8 kWhite{255, 255, 255, 255};
inline constexpr engine::Rgba8 kBlack{0, 0, 0, 255};
inline constexpr engine::Rgba8 kClearBlack{0, 0, 0, 0};
inline constexpr engine::Rgba8 kRed{255, 0, 0, 255};

engine::Rgba8 RandomPaletteColour(std::mt19937& random);
engine::Rgba8 RandomColour(std::mt19937& random);

// A random picture of one of several kinds: palette noise, overlapping blocks, black outlines
// on white, a smooth colour field.
std::vector<std::uint8_t> RandomPicture(int width, int height, std::mt19937& random);

// A canvas of 1x1 up to maxWidth x maxHeight (small sizes are favoured), with a random picture
// and mask layer, a lock mask of leftovers (or, now and then, none) and random settings.
void RandomScene(FillTwin& twin, std::mt19937& random, int maxWidth, int maxHeight);

// Paint colour (often one of the picture's own), threshold (often 0, 255 or near them) and
// canDrawOnBlack.
void RandomSettings(literal::FillFields& fields, std::mt19937& random);

// A start position: mostly anywhere on the canvas, often on an edge or a corner, now and then
// just outside it.
struct Position {
    int x = 0;
    int y = 0;
};
Position RandomPosition(const literal::FillFields& fields, std::mt19937& random);

// "scene S step N: OPERATION at (x, y) on WxH, threshold T", for failure messages.
std::string DescribeFillStep(int scene, int step, FillOp op, Position at,
                             const literal::FillFields& fields);

// Rounds of random fills: on each of `scenes` random canvases, `steps` operations drawn from
// `ops` at random positions, with new settings after every step or after about every other.
// The kernels must leave exactly the bytes and log lines of the literal fills; the first
// difference ends the rounds with a message naming the scene, step, operation and position.
struct RandomFillRounds {
    std::uint32_t seed = 1;
    std::span<const FillOp> ops;
    int scenes = 100;
    int steps = 4;
    int maxWidth = 200;
    int maxHeight = 150;
    bool newSettingsEveryStep = false;
};
void RunRandomFillRounds(const RandomFillRounds& rounds);

// A small hand-drawn case. Pictures are rows of letters, row 0 first, one letter per pixel:
// W white, w near white (250), K opaque black, k clear black, R red, r clear red, G grey 128,
// g grey 129, h grey 130, B blue, M magenta, Y yellow, q near red (253, 3, 2).
// Lock masks are rows of '1' (locked in) and '.'; every case starts with all pixels locked in.
struct FillCase {
    const char* name;
    FillOp op;
    std::vector<std::string> picture;
    std::vector<std::string> mask;  // empty: no mask layer loaded
    Position start;
    engine::Rgba8 paintColor = kRed;
    std::uint8_t paintThreshold = 0;
    bool canDrawOnBlack = true;
    std::vector<std::string> expectedPicture;
    std::vector<std::string> expectedLock;
};

// Runs the case through the kernels and the literal; checks the expected bytes, that both
// agree, and that the only log line is the operation's name.
void RunFillCase(const FillCase& c, const char* expectedLogName);

std::vector<std::uint8_t> DecodePicture(const std::vector<std::string>& rows);
std::vector<std::uint8_t> DecodeLock(const std::vector<std::string>& rows);

}  // namespace paint::kernels::testing
