/*
 * Runs a literal version of each fill and the kernel under test on equal input and compares what
 * they leave behind. A test fills in the oracle, copies its three buffers with Sync, calls Run and
 * then ExpectEqual. Size, colour, threshold and flags exist only in the oracle and are read again
 * on each Run, so changing them needs no Sync, while a buffer changed by hand must be changed on
 * both sides. The rest makes input for this: seeded random scenes, settings and positions, and
 * small pictures written as letters.
 */
#include "fill_test_support.hpp"

#include <algorithm>
#include <cmath>

namespace paint::kernels::testing {

// The names follow the enumerators and label test failures; a fill may log a different spelling.
// There is no default case, so a compiler that checks switches over enums can point out a new
// enumerator, and the final return serves only values outside the list.
const char* FillOpName(FillOp op) {
    switch (op) {
        case FillOp::FloodFill:
            return "FloodFill";
        case FillOp::FloodFillWithTreshold:
            return "FloodFillWithTreshold";
        case FillOp::FloodFillMaskOnly:
            return "FloodFillMaskOnly";
        case FillOp::FloodFillMaskOnlyWithThreshold:
            return "FloodFillMaskOnlyWithThreshold";
        case FillOp::LockAreaFill:
            return "LockAreaFill";
        case FillOp::LockAreaFillMaskOnly:
            return "LockAreaFillMaskOnly";
        case FillOp::LockMaskFillWithThreshold:
            return "LockMaskFillWithThreshold";
        case FillOp::LockAreaFillWithThresholdMaskOnly:
            return "LockAreaFillWithThresholdMaskOnly";
        case FillOp::CreateAreaLockMask:
            return "CreateAreaLockMask";
    }
    return "?";
}

// Each version writes to a log of its own, so that ExpectEqual can compare the two lists of
// entries.
FillTwin::FillTwin() {
    literalLog_.AddSink(literalSink_);
    kernelLog_.AddSink(kernelSink_);
}

// The destructor body runs before the members are destroyed, so both sinks are detached while they
// still exist.
FillTwin::~FillTwin() {
    literalLog_.RemoveSink(literalSink_);
    kernelLog_.RemoveSink(kernelSink_);
}

// Overwrites whatever the kernels have painted so far. The workspace is not told: a caller that
// puts marks into the lock mask which no fill wrote must also call ForgetLockMask, as RandomScene
// does.
void FillTwin::Sync() {
    pixels = oracle.pixels;
    maskPixels = oracle.maskPixels;
    lockMaskPixels = oracle.lockMaskPixels;
}

// Run does not clear the logs, so without this call ExpectEqual compares all entries since the
// twin was made.
void FillTwin::ClearLogs() {
    literalSink_.Clear();
    kernelSink_.Clear();
}

// The literal fill works on the oracle's vectors and the kernel on the twin's own, so neither sees
// the result of the other. The workspace lives as long as the twin and carries over from one Run
// to the next, which is what tests with several fills rely on.
void FillTwin::Run(FillOp op, int x, int y) {
    const FillBuffers buffers{
        {pixels, oracle.texWidth, oracle.texHeight}, maskPixels, lockMaskPixels};
    const FillSettings settings{oracle.paintColor, oracle.paintThreshold, oracle.canDrawOnBlack};
    // Only the CreateAreaLockMask kernel takes the flags; its literal counterpart reads the same
    // two values from the oracle.
    const FillFlags flags{oracle.useThreshold, oracle.useMaskLayerOnly};
    literal::FillFields& f = oracle;
    engine::Log& lit = literalLog_;
    engine::Log& ker = kernelLog_;
    switch (op) {
        case FillOp::FloodFill:
            literal::FloodFill(f, x, y, lit);
            FloodFill(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::FloodFillWithTreshold:
            literal::FloodFillWithTreshold(f, x, y, lit);
            FloodFillWithThreshold(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::FloodFillMaskOnly:
            literal::FloodFillMaskOnly(f, x, y, lit);
            FloodFillMaskOnly(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::FloodFillMaskOnlyWithThreshold:
            literal::FloodFillMaskOnlyWithThreshold(f, x, y, lit);
            FloodFillMaskOnlyWithThreshold(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::LockAreaFill:
            literal::LockAreaFill(f, x, y, lit);
            LockAreaFill(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::LockAreaFillMaskOnly:
            literal::LockAreaFillMaskOnly(f, x, y, lit);
            LockAreaFillMaskOnly(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::LockMaskFillWithThreshold:
            literal::LockMaskFillWithThreshold(f, x, y, lit);
            LockMaskFillWithThreshold(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::LockAreaFillWithThresholdMaskOnly:
            literal::LockAreaFillWithThresholdMaskOnly(f, x, y, lit);
            LockAreaFillWithThresholdMaskOnly(buffers, x, y, settings, workspace, ker);
            break;
        case FillOp::CreateAreaLockMask:
            literal::CreateAreaLockMask(f, x, y, lit);
            CreateAreaLockMask(buffers, x, y, settings, flags, workspace, ker);
            break;
    }
}

namespace {

// Index of the first differing byte, or -1.
long FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // A difference in size counts as one at byte 0. Returning here also protects std::mismatch
    // below, which reads as many bytes from b as a holds.
    if (a.size() != b.size()) {
        return 0;
    }
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin());
    // Two empty buffers are equal and give -1. Otherwise the index leads to the pixel: byte 9 is
    // the green channel of pixel 2, since 9 / 4 = 2 with remainder 1.
    return mismatch.first == a.end() ? -1 : static_cast<long>(mismatch.first - a.begin());
}

}  // namespace

// Comparing an index keeps a failure message to one number instead of two full buffers. The checks
// do not end the test, so one call can report several differences; loops that call it stop
// themselves through HasFailure.
void FillTwin::ExpectEqual(const std::string& context) const {
    EXPECT_EQ(FirstDifference(oracle.pixels, pixels), -1) << "pixels differ, " << context;
    EXPECT_EQ(FirstDifference(oracle.lockMaskPixels, lockMaskPixels), -1)
        << "lock mask differs (sizes " << oracle.lockMaskPixels.size() << ", "
        << lockMaskPixels.size() << "), " << context;
    EXPECT_EQ(oracle.maskPixels, maskPixels) << "mask layer changed, " << context;
    EXPECT_EQ(literalSink_.Entries(), kernelSink_.Entries()) << "log differs, " << context;
}

// With ten colours, neighbouring pixels often match and form regions. Some entries differ only in
// alpha, such as (255, 0, 0, 128) and (255, 0, 0, 0), so a comparison that ignores alpha shows up.
engine::Rgba8 RandomPaletteColour(std::mt19937& random) {
    static constexpr engine::Rgba8 kPalette[] = {
        kWhite,
        kBlack,
        kClearBlack,
        kRed,
        {250, 250, 250, 255},
        {128, 128, 128, 255},
        {255, 0, 0, 128},
        {255, 255, 0, 255},
        {0, 0, 255, 255},
        {255, 0, 0, 0},
    };
    return kPalette[random() % std::size(kPalette)];
}

// A braced list is evaluated from left to right, so the channels take their draws in a fixed order
// and a seed gives the same colour each time. Each cast keeps the low eight bits.
engine::Rgba8 RandomColour(std::mt19937& random) {
    return {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
            static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
}

namespace {

// Does not check bounds, so callers must clip. At width 5, pixel (2, 3) starts at byte (3 * 5 + 2)
// * 4 = 68.
void Put(std::vector<std::uint8_t>& p, int width, int x, int y, engine::Rgba8 c) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4u;
    p[i] = c.r;
    p[i + 1] = c.g;
    p[i + 2] = c.b;
    p[i + 3] = c.a;
}

}  // namespace

// Returns width * height * 4 bytes in one of four styles. Both sizes must be at least 1, because
// the outline style may place stray pixels whatever the size.
std::vector<std::uint8_t> RandomPicture(int width, int height, std::mt19937& random) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * height * 4u);
    auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(random() % n); };
    switch (random() % 4) {
        case 0: {  // palette noise of 2 to 4 colours: many small regions and lone pixels
            engine::Rgba8 colours[4];
            // The draws may repeat a colour, so fewer than count different ones can appear.
            const int count = 2 + below(3);
            for (int i = 0; i < count; ++i) {
                colours[i] = RandomPaletteColour(random);
            }
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    Put(p, width, x, y, colours[below(count)]);
                }
            }
            break;
        }
        case 1: {  // overlapping blocks
            const engine::Rgba8 background = RandomPaletteColour(random);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    Put(p, width, x, y, background);
                }
            }
            const int blocks = 1 + below(12);
            for (int b = 0; b < blocks; ++b) {
                const engine::Rgba8 c = RandomPaletteColour(random);
                const int x0 = below(width);
                const int y0 = below(height);
                // The end is exclusive and clipped to the canvas. At width 10 a block is 1 to 6
                // wide, so one that starts at 8 could reach 14 and is cut to 10.
                const int x1 = std::min(width, x0 + 1 + below(width / 2 + 1));
                const int y1 = std::min(height, y0 + 1 + below(height / 2 + 1));
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        Put(p, width, x, y, c);
                    }
                }
            }
            break;
        }
        case 2: {  // black outlines (some clear, some 1 and 2 px) on white, like a colouring page
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    Put(p, width, x, y, kWhite);
                }
            }
            const int shapes = 1 + below(10);
            for (int s = 0; s < shapes; ++s) {
                const engine::Rgba8 line = below(4) == 0 ? kClearBlack : kBlack;
                const int x0 = below(width);
                const int y0 = below(height);
                // Unlike the blocks above, x1 and y1 are the last column and row of the shape,
                // hence the limit of width - 1. A shape may be a single pixel.
                const int x1 = std::min(width - 1, x0 + below(width));
                const int y1 = std::min(height - 1, y0 + below(height));
                const int thickness = 1 + below(2);
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        // With x0 = 3, x1 = 9 and thickness 2, columns 3, 4, 8 and 9 are edge. The
                        // inside is left as it was, so overlapping shapes cut each other into
                        // smaller regions.
                        const bool edge = x < x0 + thickness || x > x1 - thickness ||
                                          y < y0 + thickness || y > y1 - thickness;
                        if (edge) {
                            Put(p, width, x, y, line);
                        }
                    }
                }
            }
            // A few stray pixels make one-pixel regions and corner contacts.
            for (int i = below(width * height / 20 + 2); i > 0; --i) {
                // The number of stray pixels is drawn once, before the loop: 0 to 11 for a 20x10
                // picture, as 200 / 20 + 2 = 12.
                Put(p, width, below(width), below(height), below(2) ? kWhite : kRed);
            }
            break;
        }
        default: {  // smooth colour field: regions for a threshold
            // The factor runs from 0.05 to about 0.3, so one wave spans roughly 126 down to 21
            // pixels.
            const float fx = 0.05f + static_cast<float>(below(100)) / 400.0f;
            const float fy = 0.05f + static_cast<float>(below(100)) / 400.0f;
            const int phase = below(100);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const float v = std::sin(fx * x + phase) * std::cos(fy * y - phase);
                    // v lies between -1 and 1, so the sum stays between 0.5 and 254.5 and fits a
                    // byte. A value of 100 gives the colour (100, 155, 50, 255).
                    const auto c = static_cast<std::uint8_t>(127.5f + 127.0f * v);
                    Put(p, width, x, y,
                        {c, static_cast<std::uint8_t>(255 - c), static_cast<std::uint8_t>(c / 2),
                         255});
                }
            }
            break;
        }
    }
    return p;
}

// Changes only the oracle's settings, which the next Run hands to both versions. The picture is
// read as the fills so far have left it.
void RandomSettings(literal::FillFields& f, std::mt19937& random) {
    switch (random() % 4) {
        case 0:
            f.paintColor = RandomColour(random);
            break;
        case 1: {  // a colour of the picture itself, so that some starts are refused
            // The + 1 avoids a division by zero on an empty picture. It also allows an index one
            // past the end, which the test below rejects: with 24 bytes, index 6 gives 27, and the
            // previous paint colour stays.
            const std::size_t pixel = random() % (f.pixels.size() / 4 + 1);
            if (pixel * 4 + 3 < f.pixels.size()) {
                f.paintColor = {f.pixels[pixel * 4], f.pixels[pixel * 4 + 1],
                                f.pixels[pixel * 4 + 2], f.pixels[pixel * 4 + 3]};
            }
            break;
        }
        default:
            f.paintColor = RandomPaletteColour(random);
            break;
    }
    // 0 and 255 are listed twice to come up more often, since limits are where comparisons with a
    // threshold tend to go wrong.
    static constexpr std::uint8_t kThresholds[] = {0, 0, 1, 2, 10, 40, 128, 200, 254, 255, 255};
    f.paintThreshold = random() % 3 == 0 ? static_cast<std::uint8_t>(random())
                                         : kThresholds[random() % std::size(kThresholds)];
    f.canDrawOnBlack = random() % 2 == 0;
    f.useThreshold = random() % 2 == 0;
    f.useMaskLayerOnly = random() % 2 == 0;
}

void RandomScene(FillTwin& twin, std::mt19937& random, int maxWidth, int maxHeight) {
    literal::FillFields& f = twin.oracle;
    // Half of the sizes are at most 24 and a quarter at most 3, which keeps scenes quick and makes
    // canvases of a single row or column common.
    auto size = [&](int most) {
        switch (random() % 4) {
            case 0:
                return 1 + static_cast<int>(random() % 3);
            case 1:
                return 1 + static_cast<int>(random() % most);
            default:
                return 1 + static_cast<int>(random() % std::min(most, 24));
        }
    };
    f.texWidth = size(maxWidth);
    f.texHeight = size(maxHeight);
    f.pixels = RandomPicture(f.texWidth, f.texHeight, random);
    f.maskPixels = RandomPicture(f.texWidth, f.texHeight, random);
    if (random() % 8 == 0) {
        // One scene in eight has no lock mask. Every fill but FloodFill refuses that, so the
        // refusals and their warnings are compared too.
        f.lockMaskPixels.clear();
    } else {
        // Leftovers of an earlier mask: the fills must clear what they do not mark.
        f.lockMaskPixels.assign(f.pixels.size(), 0);
        for (std::size_t i = 0; i < f.lockMaskPixels.size(); i += 4) {
            f.lockMaskPixels[i] = random() % 3 == 0 ? 1 : 0;
        }
        // A quarter of the masks get random values in all four bytes of a pixel, not just a 0 or 1
        // in the first.
        if (random() % 4 == 0) {
            for (auto& b : f.lockMaskPixels) {
                b = static_cast<std::uint8_t>(random());
            }
        }
    }
    RandomSettings(f, random);
    twin.Sync();
    // The kernels' lock mask is a buffer they have never seen.
    twin.workspace.ForgetLockMask();
}

// Together with the fixed seed this text is enough to find a failing step, for example "scene 3
// step 0: LockAreaFill at (0, 5) on 8x6, threshold 10".
std::string DescribeFillStep(int scene, int step, FillOp op, Position at,
                             const literal::FillFields& f) {
    return "scene " + std::to_string(scene) + " step " + std::to_string(step) + ": " +
           FillOpName(op) + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") on " +
           std::to_string(f.texWidth) + "x" + std::to_string(f.texHeight) + ", threshold " +
           std::to_string(f.paintThreshold);
}

// Steps of a scene share one twin, so each fill meets the paint and the marks of those before it.
// The list of fills must not be empty, as its size is used as a divisor.
void RunRandomFillRounds(const RandomFillRounds& rounds) {
    std::mt19937 random(rounds.seed);
    for (int scene = 0; scene < rounds.scenes; ++scene) {
        FillTwin twin;
        RandomScene(twin, random, rounds.maxWidth, rounds.maxHeight);
        for (int step = 0; step < rounds.steps; ++step) {
            const FillOp op = rounds.ops[random() % rounds.ops.size()];
            const Position at = RandomPosition(twin.oracle, random);
            twin.Run(op, at.x, at.y);
            twin.ExpectEqual(DescribeFillStep(scene, step, op, at, twin.oracle));
            // After a first difference the two versions work on different data, so later steps
            // would only repeat the failure.
            if (::testing::Test::HasFailure()) {
                return;
            }
            // When newSettingsEveryStep is set, the second operand is not evaluated and takes no
            // draw, so the flag also changes which random numbers the later steps get.
            if (rounds.newSettingsEveryStep || random() % 2 == 0) {
                RandomSettings(twin.oracle, random);
            }
        }
    }
}

// Corners and edges are favoured over inner pixels. The canvas must be at least 1x1, because both
// sizes are used as divisors.
Position RandomPosition(const literal::FillFields& f, std::mt19937& random) {
    const int w = f.texWidth;
    const int h = f.texHeight;
    auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto edge = [&](int n) { return random() % 2 == 0 ? 0 : n - 1; };
    switch (random() % 10) {
        case 0:
            return {edge(w), edge(h)};
        case 1:
            return {edge(w), any(h)};
        case 2:
            return {any(w), edge(h)};
        case 3:
            if (random() % 4 == 0) {
                // The two arrays are read in pairs, each one step off a single side: (-1, 0), (w,
                // h - 1), (0, -1) and (w - 1, h). About one position in forty is such a miss.
                const int outside[] = {-1, w, 0, w - 1};
                const int outsideY[] = {0, h - 1, -1, h};
                const int k = any(4);
                return {outside[k], outsideY[k]};
            }
            return {any(w), any(h)};
        default:
            return {any(w), any(h)};
    }
}

namespace {

// G, g and h differ only in red, 128, 129 and 130, so a test can place pixels exactly at or just
// beyond a threshold.
engine::Rgba8 LetterColour(char letter) {
    switch (letter) {
        case 'W':
            return kWhite;
        case 'w':
            return {250, 250, 250, 255};
        case 'K':
            return kBlack;
        case 'k':
            return kClearBlack;
        case 'R':
            return kRed;
        case 'r':
            return {255, 0, 0, 0};
        case 'G':
            return {128, 128, 128, 255};
        case 'g':
            return {129, 128, 128, 255};
        case 'h':
            return {130, 128, 128, 255};
        case 'B':
            return {0, 0, 255, 255};
        case 'M':
            return {255, 0, 255, 255};
        case 'Y':
            return {255, 255, 0, 255};
        case 'q':
            return {253, 3, 2, 255};
        default:
            // ADD_FAILURE lets the function return, which a fatal failure could not do here as the
            // return type is not void. The letter still yields four bytes, so later pixels keep
            // their places.
            ADD_FAILURE() << "unknown colour letter " << letter;
            return {};
    }
}

}  // namespace

// Nothing is padded, so all rows must have the same length, or the pixels after a short row shift.
std::vector<std::uint8_t> DecodePicture(const std::vector<std::string>& rows) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& row : rows) {
        for (char letter : row) {
            const engine::Rgba8 c = LetterColour(letter);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return bytes;
}

std::vector<std::uint8_t> DecodeLock(const std::vector<std::string>& rows) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& row : rows) {
        for (char mark : row) {
            // Any character but 1 counts as unmarked. ".1" becomes 0, 0, 0, 0, 1, 0, 0, 0, so a
            // comparison also requires the other three bytes to be zero.
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(mark == '1' ? 1 : 0), 0, 0, 0});
        }
    }
    return bytes;
}

// Checks the kernel against results written by hand, then the literal version against the kernel,
// so an error shared by both is still found. The picture needs at least one row, whose length sets
// the width.
void RunFillCase(const FillCase& c, const char* expectedLogName) {
    SCOPED_TRACE(c.name);
    FillTwin twin;
    twin.oracle.texWidth = static_cast<int>(c.picture.front().size());
    twin.oracle.texHeight = static_cast<int>(c.picture.size());
    twin.oracle.pixels = DecodePicture(c.picture);
    twin.oracle.maskPixels = DecodePicture(c.mask);
    twin.oracle.lockMaskPixels.assign(twin.oracle.pixels.size(), 0);
    // Every pixel starts marked, so each dot in expectedLock proves that the fill cleared an old
    // mark.
    for (std::size_t i = 0; i < twin.oracle.lockMaskPixels.size(); i += 4) {
        twin.oracle.lockMaskPixels[i] = 1;
    }
    twin.oracle.paintColor = c.paintColor;
    twin.oracle.paintThreshold = c.paintThreshold;
    twin.oracle.canDrawOnBlack = c.canDrawOnBlack;
    twin.Sync();

    twin.Run(c.op, c.start.x, c.start.y);

    EXPECT_EQ(twin.pixels, DecodePicture(c.expectedPicture)) << "picture";
    EXPECT_EQ(twin.lockMaskPixels, DecodeLock(c.expectedLock)) << "lock mask";
    twin.ExpectEqual(c.name);
    // The log must hold this one entry and nothing else, so a fill that warns fails the case.
    const std::vector<engine::LogEntry> expectedLog = {{engine::LogLevel::Info, expectedLogName}};
    EXPECT_EQ(twin.KernelLog(), expectedLog);
}

}  // namespace paint::kernels::testing
