// Undo from checkpoints against undo by replay from the snapshot: two engines get the same long
// random histories (every brush and fill, lock areas, redo, clear-all, threshold, lock-mask,
// mask-layer and snapshot changes) and must hold the same bytes after every operation.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "paint/tool_table.hpp"

namespace fp::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 330 x 200 has partial tiles on the right and at the top.
constexpr int kWidth = 330;
constexpr int kHeight = 200;

// A soft disc around the middle pixel (3, 3): alpha is 1 there and falls with the squared
// distance. Pixel (0, 3) has d = 9 and alpha 0.1, while (0, 2) has d = 10 and is fully
// transparent. The graded alpha gives the brush alpha settings something to act on.
engine::TextureHandle BrushImage() {
    auto image = engine::MakeTexture(7, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const float d = static_cast<float>((x - 3) * (x - 3) + (y - 3) * (y - 3));
            image->SetPixel(x, y, {0.2f, 0.4f, 0.9f, d <= 9.0f ? 1.0f - d / 10.0f : 0.0f});
        }
    }
    return image;
}

// Red follows x and green follows y, so each of the 20 pixels has its own colour, and a pattern
// laid down from a shifted origin changes the painted bytes.
engine::TextureHandle PatternImage() {
    auto image = engine::MakeTexture(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            image->SetPixel(x, y, {x * 0.2f, y * 0.25f, 0.5f, 1.0f});
        }
    }
    return image;
}

// A picture of the canvas size in two colours split at column `split`.
engine::TextureHandle TwoColours(int split, float grey) {
    // Column `split` itself is already white; a split of 0 makes the whole picture white.
    auto picture = engine::MakeTexture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            picture->SetPixel(
                x, y, x < split ? engine::ColorF{grey, grey, grey, 1} : engine::ColorF{1, 1, 1, 1});
        }
    }
    return picture;
}

// A mask layer of blocks of two values, the blocks' size chosen by `seed`.
Bytes MaskLayer(int seed) {
    Bytes mask(static_cast<std::size_t>(kWidth) * kHeight * 4, 255);
    // Blocks are 10 to 26 pixels wide for a seed of 0 or more: seed 0 gives 10, seed 200 gives 10
    // + 13 = 23.
    const int block = 10 + seed % 17;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // A checkerboard: with blocks of 10, pixel (10, 0) is in block (1, 0), an odd sum, and
            // gets 200, while (10, 10) is in block (1, 1), an even sum, and gets 0.
            const std::uint8_t value = ((x / block + y / block) % 2 == 0) ? 0 : 200;
            // Only the three colour bytes are written; alpha keeps the 255 it was filled with.
            for (int c = 0; c < 3; ++c) {
                mask[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c] = value;
            }
        }
    }
    return mask;
}

// An engine with its undo manager, in a world of its own.
struct Painter {
    // Must stay the first member: the runner is built on a reference to it, and as members are
    // destroyed in reverse order the world outlives the runner.
    engine::World world;
    engine::HeadlessRunner runner{world};
    paint::CanvasScene scene;
    paint::PaintUndoManager* manager = nullptr;

    // An interval of 0 makes an engine that keeps no checkpoints and so serves as the reference;
    // the tests compare it with one that has an interval of 3.
    explicit Painter(int checkpointInterval) {
        world.SetLogToStderr(false);
        paint::CanvasSceneOptions options;
        options.width = kWidth;
        options.height = kHeight;
        scene = paint::BuildCanvasScene(world, options);
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        manager->checkpointInterval = checkpointInterval;
        // Smaller than any real budget, so that thinning takes place.
        manager->checkpointBudgetMegabytes = 0;
        // Startup takes some frames, so the world is stepped until the engine reports it is ready.
        // The limit of 60 keeps a startup that never finishes from hanging the test.
        for (int frame = 0; frame < 60 && !scene.tiskora->IsInitialized(); ++frame) {
            runner.Step();
        }
        // Every painter gets the same brush image and mask layer, so later differences in the
        // bytes can only come from the way the histories are handled.
        T().customBrush = BrushImage();
        T().maskPixels = MaskLayer(0);
    }
    paint::Tiskora& T() { return *scene.tiskora; }
};

// One press: settings, then the dabs painted live and the step recorded.
struct Press {
    paint::DrawMode drawMode = paint::DrawMode::Default;
    paint::BrushProperties brushMode = paint::BrushProperties::Default;
    int size = 3;
    engine::Rgba8 colour{0, 0, 0, 255};
    bool additive = false;
    bool canDrawOnBlack = true;
    bool lockArea = false;
    bool threshold = false;
    bool maskOnly = false;
    bool brushAlpha = false;
    float alphaStrength = 0.5f;
    // Pixel centres in canvas coordinates. They may lie outside the canvas, since the random walk
    // that makes them is not clamped.
    std::vector<engine::Vec2> positions;
};

// Draws everything from `random` in a fixed order, so a seed always gives the same presses.
// Adding, removing or reordering a draw changes all the histories that follow it. Callers draw a
// press once and hand the same one to both engines.
Press RandomPress(engine::Random& random) {
    Press press;
    const int kind = random.Range(0, 10);
    // Kinds 0 to 2 are the plain brush, 3 and 4 the pattern, 5 to 7 the custom brush, and the rest
    // flood fills.
    press.drawMode = kind < 3   ? paint::DrawMode::Default
                     : kind < 5 ? paint::DrawMode::Pattern
                     : kind < 8 ? paint::DrawMode::CustomBrush
                                : paint::DrawMode::FloodFill;
    press.brushMode =
        random.Range(0, 4) == 0 ? paint::BrushProperties::Pattern : paint::BrushProperties::Default;
    press.size = random.Range(1, 9);
    // The draws inside the braces are evaluated from left to right, as C++ guarantees for a braced
    // list, so the colour depends on the seed alone. Alpha starts at 128, which keeps the paint at
    // least half opaque.
    press.colour = {static_cast<std::uint8_t>(random.Range(0, 256)),
                    static_cast<std::uint8_t>(random.Range(0, 256)),
                    static_cast<std::uint8_t>(random.Range(0, 256)),
                    static_cast<std::uint8_t>(random.Range(128, 256))};
    press.additive = random.Range(0, 3) == 0;
    press.canDrawOnBlack = random.Range(0, 4) != 0;
    press.lockArea = random.Range(0, 5) == 0;
    press.threshold = random.Range(0, 2) == 0;
    press.maskOnly = random.Range(0, 3) == 0;
    press.brushAlpha = random.Range(0, 2) == 0;
    press.alphaStrength = static_cast<float>(random.Range(1, 10)) / 10.0f;
    float x = static_cast<float>(random.Range(0, kWidth));
    float y = static_cast<float>(random.Range(0, kHeight));
    // A flood fill has a single starting point; the other tools get a short walk of dabs.
    const int count = press.drawMode == paint::DrawMode::FloodFill ? 1 : random.Range(1, 9);
    for (int i = 0; i < count; ++i) {
        // The position is stored before the walk moves on, so the first dab lies on the starting
        // pixel. The added half is dropped again by the cast in Paint: 12.5 becomes pixel 12.
        press.positions.push_back({x + 0.5f, y + 0.5f});
        x += static_cast<float>(random.Range(-6, 7));
        y += static_cast<float>(random.Range(-6, 7));
    }
    return press;
}

// Does by hand what a live press does: sets up the engine, dabs, and records the step. The
// settings have to be in the engine before the step is made, because the step copies its
// properties from there.
void Paint(Painter& painter, const Press& press, const engine::TextureHandle& pattern) {
    paint::Tiskora& engine = painter.T();
    engine.drawMode = press.drawMode;
    engine.brushMode = press.brushMode;
    engine.brushSize = press.size;
    engine.paintColor = press.colour;
    engine.useAdditiveColors = press.additive;
    engine.canDrawOnBlack = press.canDrawOnBlack;
    engine.useLockArea = press.lockArea;
    engine.useThreshold = press.threshold;
    engine.useMaskLayerOnly = press.maskOnly;
    engine.useCustomBrushAlpha = press.brushAlpha;
    engine.brushAlphaStrength = press.alphaStrength;
    engine.pattenTexture = pattern;
    // Read after the textures and settings above are in place, so the dabs below use this press's
    // brush and pattern.
    engine.ReadCurrentCustomBrush();
    engine.ReadCurrentCustomPattern(pattern);
    // Used without a null check, which holds because RandomPress picks only among the engine's own
    // four modes. A mode that is not in the table would give null here.
    const paint::ToolEntry* entry = paint::ToolTable::Get().ForMode(press.drawMode);
    paint::ToolCanvas canvas(engine);
    auto step = std::make_unique<paint::UStep>();
    step->type = entry->stepKind;
    step->SetStepPropertiesFromEngine(engine);
    // The dabs go through the same tool entry that gave the step its kind, and every dab is
    // recorded. No connecting lines are painted, so the step holds all that a replay needs.
    for (const engine::Vec2 p : press.positions) {
        entry->tool->Dab(canvas, static_cast<int>(p.x), static_cast<int>(p.y));
        step->drawCoordinates.push_back(p);
    }
    // Added only after the dabs, when the canvas already shows the step. The manager takes
    // ownership.
    painter.manager->AddStep(std::move(step));
}

// Each operation is drawn once, applied to both engines and followed by a full comparison, so a
// failure names the first operation after which checkpoints gave another result than replay.
TEST(UndoCheckpointsTest, UndoFromCheckpointsGivesTheBytesOfAFullReplayOnLongRandomHistories) {
    Painter checkpointed(3);
    Painter replayed(0);
    const engine::TextureHandle pattern = PatternImage();
    engine::Random random(20240607);
    int undosFromCheckpoints = 0;
    int thinned = 0;
    int maxCheckpoints = 0;

    for (int op = 0; op < 1500; ++op) {
        const int choice = random.Range(0, 100);
        Press press;
        // x, y and value are drawn for every operation, used or not, and before the loop over the
        // painters; drawing them inside it would give the two engines different histories.
        int x = random.Range(0, kWidth);
        int y = random.Range(0, kHeight);
        const int value = random.Range(0, 256);
        if (choice < 40) {
            press = RandomPress(random);
        }
        std::vector<Press> many;
        // A rare burst of 40 presses in one operation, which lengthens the history quickly enough
        // to put pressure on the small checkpoint budget.
        if (choice >= 99) {
            for (int i = 0; i < 40; ++i) {
                many.push_back(RandomPress(random));
            }
        }
        const int checkpointsBefore = checkpointed.manager->Checkpoints().Count();
        for (Painter* painter : {&checkpointed, &replayed}) {
            paint::Tiskora& engine = painter->T();
            paint::PaintUndoManager& manager = *painter->manager;
            if (choice < 40) {
                Paint(*painter, press, pattern);
            } else if (choice < 66) {
                // Neither undo nor redo looks at its stack first, so calls with nothing to take
                // back can be part of the history, and the engines must agree on those too.
                manager.UndoLastStep();
            } else if (choice < 80) {
                manager.RedoLastStep();
            } else if (choice < 84) {
                engine.ClearImage();  // clear-all: no step, no new snapshot
            } else if (choice < 88) {
                // Like the mask changes below, this alters painting state without recording a
                // step, so undo has to cope with state that changed between steps.
                engine.paintThreshold = static_cast<std::uint8_t>(value);
            } else if (choice < 92) {
                engine.CreateAreaLockMask(x, y);  // a new live lock mask
            } else if (choice < 94) {
                engine.maskPixels = MaskLayer(value);
            } else if (choice < 96) {
                engine.DrawCircle(x, y);  // painted live, never recorded
            } else if (choice < 98) {
                ASSERT_TRUE(engine.SetDrawingTexture(TwoColours(x, 0.5f)));  // new snapshot
            } else if (choice < 99) {
                manager.ClearSteps();
            } else {
                for (const Press& each : many) {
                    Paint(*painter, each, pattern);
                }
            }
        }
        // Looked up after the undo, with the step count it left: the undo counts if a checkpoint
        // at or before that point was there to start from.
        if (choice >= 40 && choice < 66 &&
            checkpointed.manager->Checkpoints().Nearest(checkpointed.manager->StepCount())) {
            ++undosFromCheckpoints;
        }
        // A press normally adds to the checkpoints, so fewer of them after a press is counted as
        // thinning.
        if (checkpointed.manager->Checkpoints().Count() < checkpointsBefore && choice < 40) {
            ++thinned;
        }
        maxCheckpoints = std::max(maxCheckpoints, checkpointed.manager->Checkpoints().Count());
        ASSERT_EQ(checkpointed.manager->StepCount(), replayed.manager->StepCount()) << op;
        ASSERT_TRUE(checkpointed.T().pixels == replayed.T().pixels) << "operation " << op;
        // The form with both ends also compares the lengths, so masks of different size fail
        // instead of being read past the end.
        ASSERT_TRUE(std::equal(
            checkpointed.T().LockMaskPixels().begin(), checkpointed.T().LockMaskPixels().end(),
            replayed.T().LockMaskPixels().begin(), replayed.T().LockMaskPixels().end()))
            << "operation " << op;
        // The engines replay different numbers of steps for the same undo, so brush settings left
        // behind by a replayed step would differ here.
        ASSERT_EQ(checkpointed.T().brushSize, replayed.T().brushSize);
        ASSERT_EQ(checkpointed.T().paintColor, replayed.T().paintColor);
        // Shows that the reference really has no checkpoints; otherwise the test could compare
        // checkpoints with checkpoints.
        ASSERT_EQ(replayed.manager->Checkpoints().Count(), 0);
    }
    // The history really went through checkpoints and their thinning.
    EXPECT_GT(undosFromCheckpoints, 50);
    EXPECT_GT(thinned, 0);
    EXPECT_GT(maxCheckpoints, 2);
}

// A history put back (as a picture continued from the gallery gets it) has no checkpoints; those
// replayed for it at once, sparser towards its start, undo it all the way down with the bytes
// of a replay from the snapshot.
TEST(UndoCheckpointsTest, AHistoryPutBackCatchesUpAndUndoesAllTheWayWithTheBytesOfAFullReplay) {
    Painter checkpointed(3);
    checkpointed.manager->checkpointBudgetMegabytes = 64;  // no thinning: the catching up alone
    Painter replayed(0);
    const engine::TextureHandle pattern = PatternImage();
    engine::Random random(77);
    for (int i = 0; i < 260; ++i) {
        const Press press = RandomPress(random);
        Paint(checkpointed, press, pattern);
        Paint(replayed, press, pattern);
    }
    // The manager owns its steps, so the history to put back is made of deep copies, which
    // RestoreSteps then takes over.
    std::vector<std::unique_ptr<paint::UStep>> copies;
    for (const auto& step : checkpointed.manager->Steps()) {
        copies.push_back(std::make_unique<paint::UStep>(*step));
    }
    checkpointed.manager->RestoreSteps(std::move(copies), {});
    EXPECT_EQ(checkpointed.manager->Checkpoints().Count(), 0);
    EXPECT_TRUE(checkpointed.manager->OwesCheckpoints());
    checkpointed.manager->CatchUpCheckpoints();
    EXPECT_FALSE(checkpointed.manager->OwesCheckpoints());
    const int caughtUp = checkpointed.manager->Checkpoints().Count();
    EXPECT_GT(caughtUp, paint::UndoCheckpoints::kDenseWhenCatchingUp);
    // A checkpoint at every third step would give 260 / 3 = 86, so a smaller count shows that the
    // early part was covered more thinly.
    EXPECT_LT(caughtUp, 260 / 3) << "sparser towards the start";

    engine::CapturingLogSink log;
    checkpointed.world.GetLog().AddSink(log);
    for (int op = 0; checkpointed.manager->StepCount() > 0; ++op) {
        log.Clear();
        for (Painter* painter : {&checkpointed, &replayed}) {
            painter->manager->UndoLastStep();
            // On passes 3, 10, 17 and so on the step is undone, redone and undone again. The pass
            // still ends one step lower, but redo is tried on the caught-up checkpoints as well.
            if (op % 7 == 3) {
                painter->manager->RedoLastStep();
                painter->manager->UndoLastStep();
            }
        }
        if (op == 0) {
            EXPECT_LE(log.Count(engine::LogLevel::Info, "UNDO STEP EXEC"), 2 * 3)
                << "the first undo replays from a checkpoint";
        }
        ASSERT_EQ(checkpointed.manager->StepCount(), replayed.manager->StepCount());
        ASSERT_TRUE(checkpointed.T().pixels == replayed.T().pixels) << "undo " << op;
    }
    // The sink is declared after the painters and so is destroyed before them; it leaves the log
    // first.
    checkpointed.world.GetLog().RemoveSink(log);
}

// A touch recorded as several steps goes back and forth at once: the same bytes, lock mask and
// stacks as one step at a time, with fewer steps replayed where no replay leaves a lock mask.
TEST(UndoCheckpointsTest, SeveralStepsAtOnceGiveTheBytesOfOneStepAtATime) {
    struct Case {
        const char* name;
        bool locksAndFills;
    };
    for (const Case& c : {Case{"strokes only", false}, Case{"with lock areas and fills", true}}) {
        // Both have the same interval here: this test compares one call for several steps with
        // several calls for one step, not checkpoints with replay.
        Painter together(3);
        Painter oneByOne(3);
        engine::CapturingLogSink togetherLog;
        engine::CapturingLogSink oneByOneLog;
        together.world.GetLog().AddSink(togetherLog);
        oneByOne.world.GetLog().AddSink(oneByOneLog);
        const engine::TextureHandle pattern = PatternImage();
        engine::Random random(c.locksAndFills ? 31 : 13);
        const auto paintSome = [&](int count) {
            for (int i = 0; i < count; ++i) {
                Press press = RandomPress(random);
                // The press is drawn in full before it is changed, so this filter does not shift
                // the later draws.
                if (!c.locksAndFills) {
                    press.lockArea = false;
                    if (press.drawMode == paint::DrawMode::FloodFill) {
                        press.drawMode = paint::DrawMode::Default;
                    }
                }
                Paint(together, press, pattern);
                Paint(oneByOne, press, pattern);
            }
        };
        paintSome(120);
        for (int op = 0; op < 60; ++op) {
            // The count is not limited to what the stacks hold, so a batch that asks for too much
            // must stop where the single calls do.
            const int count = random.Range(1, 12);
            const int what = random.Range(0, 4);
            if (what == 0) {
                paintSome(random.Range(1, 6));
            } else if (what == 1) {
                together.manager->RedoSteps(count);
                for (int i = 0; i < count; ++i) {
                    oneByOne.manager->RedoLastStep();
                }
            } else {
                together.manager->UndoSteps(count);
                for (int i = 0; i < count; ++i) {
                    oneByOne.manager->UndoLastStep();
                }
            }
            ASSERT_EQ(together.manager->StepCount(), oneByOne.manager->StepCount()) << c.name;
            ASSERT_EQ(together.manager->RedoStepCount(), oneByOne.manager->RedoStepCount());
            ASSERT_TRUE(together.T().pixels == oneByOne.T().pixels) << c.name << " op " << op;
            ASSERT_TRUE(std::equal(
                together.T().LockMaskPixels().begin(), together.T().LockMaskPixels().end(),
                oneByOne.T().LockMaskPixels().begin(), oneByOne.T().LockMaskPixels().end()))
                << c.name << " op " << op;
            // The pixels alone would not show a batch that forgot to bring the texture up to date,
            // so the texture's own bytes are compared too.
            ASSERT_TRUE(
                std::equal(together.T().tex->RawData().begin(), together.T().tex->RawData().end(),
                           oneByOne.T().tex->RawData().begin(), oneByOne.T().tex->RawData().end()))
                << "uploaded, " << c.name << " op " << op;
        }
        const int replayedTogether = togetherLog.Count(engine::LogLevel::Info, "UNDO STEP EXEC");
        const int replayedOneByOne = oneByOneLog.Count(engine::LogLevel::Info, "UNDO STEP EXEC");
        // Five steps undone together need one replay to the landing point, while one at a time
        // each of the five landings needs its own. With lock areas and fills the batch must do the
        // same replays as the single calls, so the counts are equal.
        if (c.locksAndFills) {
            EXPECT_EQ(replayedTogether, replayedOneByOne);
        } else {
            EXPECT_LT(replayedTogether, replayedOneByOne);
        }
        together.world.GetLog().RemoveSink(togetherLog);
        oneByOne.world.GetLog().RemoveSink(oneByOneLog);
    }
}

// Watches two limits: memory after each press, and the length of the replay that a single undo
// needs at the end of 400 steps.
TEST(UndoCheckpointsTest, CheckpointsStayWithinTheirBudgetAndUndoReplaysOnlyTheStepsAfterOne) {
    Painter painter(4);
    const engine::TextureHandle pattern = PatternImage();
    engine::Random random(5);
    engine::CapturingLogSink log;
    painter.world.GetLog().AddSink(log);
    const std::size_t canvasBytes = painter.T().pixels.size();
    for (int i = 0; i < 400; ++i) {
        Press press = RandomPress(random);
        // Leaves plain strokes only, without fills or lock areas, so the replay counted below
        // depends on the checkpoints alone.
        press.drawMode = paint::DrawMode::Default;
        press.lockArea = false;
        Paint(painter, press, pattern);
        // The budget of this canvas is three canvases.
        ASSERT_LE(painter.manager->Checkpoints().MemoryBytes(), 3 * canvasBytes);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "UNDO STEP EXEC"), 0)
        << "replaying ahead does not log";
    EXPECT_GE(painter.manager->Checkpoints().Count(), 1);
    painter.manager->UndoLastStep();
    // The bound is twice the interval of 4, far below the hundreds of steps that a replay from the
    // snapshot would run through.
    EXPECT_LT(log.Count(engine::LogLevel::Info, "UNDO STEP EXEC"), 2 * 4);
    painter.world.GetLog().RemoveSink(log);
}

}  // namespace
}  // namespace fp::test
