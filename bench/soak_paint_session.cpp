// A long painting session on a 1280 x 800 canvas: random multi-touch strokes with every phase,
// brush, fill, lock-area and undo calls between frames, with the resident memory sampled every
// 10,000 frames. Not a test and not timed: it shows whether memory stays bounded over a session
// (run it under the asan preset so that a leak or a stray write also stops it).
//
//   soak_paint_session [FRAMES] [SEED]      (defaults 1000000 and 1)
//
// Prints one line per sample ("frame rss_mib undo_steps redo_steps seconds") and a summary with
// the peak and the slope of the memory over the second half of the run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/input/input.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"

namespace {

// The size is used twice: for the canvas the scene is built with, and for the range touches and
// fill points are drawn from, so the two stay in step.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kMaxFingers = 20;
constexpr long kSampleEvery = 10'000;

// The second number in statm is the resident size in pages, so it is multiplied by the page size:
// 25,600 pages of 4,096 bytes give 100 MiB. If the file can't be read, the result is 0.
double ResidentMib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// A soft round brush of the given side, opaque in the middle.
engine::TextureHandle MakeRoundBrush(int side) {
    auto brush = engine::MakeTexture(side, side);
    // The middle lies between pixels when the side is even: 23.5 for a side of 48. Dividing by it
    // maps the edge pixels to -1 and 1, so the side must be above 1.
    const float centre = static_cast<float>(side - 1) / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) - centre) / centre;
            const float dy = (static_cast<float>(y) - centre) / centre;
            // Alpha falls with the squared distance from the middle. At the middle of an edge it
            // is close to 0, and in a corner 1 - 2 would be -1, which the max lifts to 0.
            const float alpha = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            brush->SetPixel(x, y, {1.0f, 1.0f, 1.0f, alpha});
        }
    }
    return brush;
}

engine::TextureHandle MakeStripes(int side) {
    auto pattern = engine::MakeTexture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Diagonal stripes: x + y from 0 to 3 gives the first colour, 4 to 7 the second, then
            // it repeats. A side that is a multiple of 8, like the 32 used here, lets copies laid
            // side by side join without a break.
            const bool stripe = ((x + y) / 4) % 2 == 0;
            pattern->SetPixel(x, y,
                              stripe ? engine::ColorF{0.9f, 0.2f, 0.1f, 1.0f}
                                     : engine::ColorF{0.1f, 0.3f, 0.9f, 1.0f});
        }
    }
    return pattern;
}

// Counts what the engine logs; the info lines of every fill would drown the samples.
class CountingLogSink final : public engine::LogSink {
  public:
    void Write(engine::LogLevel level, std::string_view message) override {
        // The level's numeric value is the index, so counts_ needs a slot for every level that can
        // be logged.
        ++counts_[static_cast<std::size_t>(level)];
        if (level != engine::LogLevel::Info && firstProblem_.empty()) {
            // Assigning to a string copies the text, so it outlives the caller's view. Later
            // problems are counted but their text is not kept.
            firstProblem_ = message;
        }
    }
    long Count(engine::LogLevel level) const { return counts_[static_cast<std::size_t>(level)]; }
    const std::string& FirstProblem() const { return firstProblem_; }

  private:
    long counts_[3] = {};
    std::string firstProblem_;
};

// What is remembered of a finger from one frame to the next. While it is up, the position is stale
// and is replaced when it goes down again.
struct Finger {
    bool down = false;
    engine::Vec2 at{};
};

class Session {
  public:
    explicit Session(std::uint32_t seed) : random_(seed), runner_(world_) {
        world_.SetLogToStderr(false);
        world_.GetLog().AddSink(log_);
        paint::CanvasSceneOptions options;
        options.width = kWidth;
        options.height = kHeight;
        scene_ = paint::BuildCanvasScene(world_, options);
        undo_ = &scene_.canvas->AddComponent<paint::PaintUndoManager>();
        // The canvas gets up to 600 frames without input to initialise. If it is still not ready
        // the loop simply ends, and main finds out through Started().
        for (int frame = 0; frame < 600 && !scene_.tiskora->IsInitialized(); ++frame) {
            runner_.Step();
        }
        scene_.tiskora->drawEnabled = true;
        fingers_.resize(kMaxFingers);
    }

    // This body runs before any member is destroyed, so the sink is taken off while both the log
    // and the sink still exist. Copying is ruled out because undo_ points into this session's own
    // world.
    ~Session() { world_.GetLog().RemoveSink(log_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const CountingLogSink& LogCounts() const { return log_; }
    bool Started() const { return scene_.tiskora->IsInitialized(); }
    int UndoSteps() const { return undo_->StepCount(); }
    int RedoSteps() const { return undo_->RedoStepCount(); }

    // About one frame in 50 is preceded by a random call, so a million frames make some 20,000
    // calls, about 2,000 of each kind. Strokes may be in progress when a call comes.
    void Frame() {
        if (Chance(0.02)) {
            BetweenFrames();
        }
        runner_.Step(NextInput());
    }

  private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Both ends are included, which is why callers pass kWidth - 1 and kHeight - 1 for a pixel.
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    // For the width the range is 1,360 px, of which 1,280 are on the canvas, so about 94% of the
    // draws hit it; for the height about 91%.
    float Coordinate(float size) {
        // Mostly on the canvas, sometimes just off it.
        return std::uniform_real_distribution<float>(-40.0f, size + 40.0f)(random_);
    }
    engine::ColorF Colour() {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        return {unit(random_), unit(random_), unit(random_), 1.0f};
    }

    // One random call of the kinds the painting screen makes between frames.
    void BetweenFrames() {
        paint::Tiskora& t = *scene_.tiskora;
        const int x = Between(0, kWidth - 1);
        const int y = Between(0, kHeight - 1);
        // Ten equally likely kinds; the default branch stands for 9 alone.
        switch (Between(0, 9)) {
            case 0:
                // The order in which a call's arguments are evaluated is up to the compiler, and
                // several of them draw from random_. A seed therefore repeats a session only with
                // the same build.
                t.SetVectorBrush(paint::VectorBrush::Circle, Between(1, 60), Colour(), nullptr,
                                 Chance(0.5), Chance(0.8), false, Chance(0.5));
                break;
            case 1:
                t.SetVectorBrush(paint::VectorBrush::Circle, Between(1, 60), Colour(), stripes_,
                                 Chance(0.5), Chance(0.8), false, Chance(0.5));
                break;
            case 2:
                t.SetBitmapBrush(brush_, paint::BrushProperties::Default, Chance(0.5), Chance(0.8),
                                 Colour(), false, Chance(0.5), nullptr);
                t.drawMode = paint::DrawMode::CustomBrush;
                break;
            case 3:
                t.SetFloodFillBrush(Colour(), Chance(0.3));
                break;
            case 4:
                t.FloodFill(x, y);
                break;
            case 5:
                // The mask and the fill use the same point, and the mask is made first.
                t.CreateAreaLockMask(x, y);
                t.LockAreaFill(x, y);
                break;
            case 6:
                // Called whatever the step count is, so undoing and redoing with nothing left are
                // exercised too.
                undo_->UndoLastStep();
                break;
            case 7:
                undo_->RedoLastStep();
                break;
            case 8:
                // Single-pointer painting records undo steps; multi-touch painting does not.
                t.multitouchEnabled = !t.multitouchEnabled;
                break;
            default:
                t.useLockArea = false;
                t.useMaskLayerOnly = false;
                t.useThreshold = Chance(0.2);
                break;
        }
    }

    // Each finger is a small state machine: up, it may begin; down, it ends, rests or moves. A
    // finger that stays up adds no touch. With multi-touch on, about five fingers are down at a
    // time.
    engine::InputFrame NextInput() {
        engine::InputFrame frame;
        // Without multi-touch the painting screen follows one finger.
        const int fingers = scene_.tiskora->multitouchEnabled ? kMaxFingers : 1;
        for (int id = 0; id < kMaxFingers; ++id) {
            if (id >= fingers) {
                // When multi-touch is turned off, the other fingers vanish without an Ended or
                // Canceled touch, and start again with Began once it is back on.
                fingers_[static_cast<std::size_t>(id)].down = false;
                continue;
            }
            Finger& finger = fingers_[static_cast<std::size_t>(id)];
            engine::TouchPhase phase;
            if (!finger.down) {
                // The first finger waits 20 frames on average between touches, the others 100, so
                // single-finger painting is not mostly idle.
                if (!Chance(id == 0 ? 0.05 : 0.01)) {
                    continue;
                }
                finger.down = true;
                finger.at = {Coordinate(kWidth), Coordinate(kHeight)};
                phase = engine::TouchPhase::Began;
            } else if (Chance(0.03)) {
                // The finger is marked up already, but its last touch is still sent below, at the
                // position it had. With a 3% chance a frame, a touch lasts about 33 frames.
                finger.down = false;
                phase = Chance(0.9) ? engine::TouchPhase::Ended : engine::TouchPhase::Canceled;
            } else if (Chance(0.2)) {
                phase = engine::TouchPhase::Stationary;
            } else {
                // Mostly short moves, now and then a jump across the canvas.
                if (Chance(0.02)) {
                    finger.at = {Coordinate(kWidth), Coordinate(kHeight)};
                } else {
                    // Nothing clamps the drift, so a finger can wander further off the canvas than
                    // Coordinate() allows, until a jump or a new touch brings it back.
                    finger.at.x += std::uniform_real_distribution<float>(-30.0f, 30.0f)(random_);
                    finger.at.y += std::uniform_real_distribution<float>(-30.0f, 30.0f)(random_);
                }
                phase = engine::TouchPhase::Moved;
            }
            frame.touches.push_back({id, phase, finger.at});
            if (id == 0) {
                // The primary pointer follows the first finger, as on a touch screen.
                const bool ending =
                    phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
                // Began gives true, true, false; a move or a rest false, true, false; an end
                // false, false, true. While the first finger is up, the pointer keeps its default.
                frame.pointer = {phase == engine::TouchPhase::Began, !ending, ending, finger.at};
            }
        }
        return frame;
    }

    std::mt19937 random_;
    // Declaration order matters here: runner_ is built on world_, so it comes after it and is
    // destroyed before it, and log_ outlives both.
    CountingLogSink log_;
    engine::World world_;
    engine::HeadlessRunner runner_;
    paint::CanvasScene scene_;
    paint::PaintUndoManager* undo_ = nullptr;
    std::vector<Finger> fingers_;
    engine::TextureHandle brush_ = MakeRoundBrush(48);
    engine::TextureHandle stripes_ = MakeStripes(32);
};

struct Sample {
    long frame;
    double mib;
};

// Least-squares slope of the samples in MiB per million frames.
double SlopePerMillion(const std::vector<Sample>& samples) {
    // One sample defines no line, so a short run reports a slope of 0.
    if (samples.size() < 2) {
        return 0.0;
    }
    double meanX = 0.0;
    double meanY = 0.0;
    for (const Sample& s : samples) {
        meanX += static_cast<double>(s.frame);
        meanY += s.mib;
    }
    meanX /= static_cast<double>(samples.size());
    meanY /= static_cast<double>(samples.size());
    double covariance = 0.0;
    double variance = 0.0;
    for (const Sample& s : samples) {
        covariance += (static_cast<double>(s.frame) - meanX) * (s.mib - meanY);
        variance += (static_cast<double>(s.frame) - meanX) * (static_cast<double>(s.frame) - meanX);
    }
    // The sums are not divided by the sample count because it would cancel. Example: 100 MiB at
    // frame 10,000 and 101 at 20,000 give 5,000 / 50,000,000 = 0.0001 MiB a frame, or 100 per
    // million.
    return variance > 0.0 ? covariance / variance * 1e6 : 0.0;
}

}  // namespace

// Exits with 2 for a bad frame count and 1 when the canvas does not start. A finished run returns
// 0 whatever the memory did, so the figures have to be read.
int main(int argc, char** argv) {
    // Text that is not a number becomes 0 and ends in the usage message; for the seed it is simply
    // seed 0.
    const long frames = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::atol(argv[2]) : 1);
    if (frames < 1) {
        std::fprintf(stderr, "usage: soak_paint_session [FRAMES] [SEED]\n");
        return 2;
    }
    Session session(seed);
    if (!session.Started()) {
        std::fprintf(stderr, "the canvas did not start up\n");
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<Sample> samples;
    double peak = 0.0;
    std::printf("frame rss_mib undo_steps redo_steps seconds\n");
    for (long frame = 1; frame <= frames; ++frame) {
        session.Frame();
        // The last frame is sampled even off the grid: 25,000 frames give samples at 10,000,
        // 20,000 and 25,000. There is thus at least one sample.
        if (frame % kSampleEvery == 0 || frame == frames) {
            const double mib = ResidentMib();
            // The peak is the highest sample; a spike between two samples does not show.
            peak = std::max(peak, mib);
            samples.push_back({frame, mib});
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("%ld %.1f %d %d %.0f\n", frame, mib, session.UndoSteps(),
                        session.RedoSteps(), seconds);
            // Flushed at once so that the samples so far are not lost in a buffer if the run is
            // stopped.
            std::fflush(stdout);
        }
    }
    // Leaves out the earlier samples, where caches and undo history may still be filling. With an
    // odd count the middle one is kept: of 3 samples, the last 2.
    const std::vector<Sample> secondHalf(
        samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
    const CountingLogSink& log = session.LogCounts();
    std::printf(
        "frames %ld, peak %.1f MiB, slope %.2f MiB per million frames (second half), "
        "undo steps at the end %d; logged %ld warnings and %ld errors%s%s\n",
        frames, peak, SlopePerMillion(secondHalf), session.UndoSteps(),
        log.Count(engine::LogLevel::Warning), log.Count(engine::LogLevel::Error),
        log.FirstProblem().empty() ? "" : ", the first: ", log.FirstProblem().c_str());
    return 0;
}
