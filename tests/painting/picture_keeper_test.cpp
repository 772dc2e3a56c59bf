// The real painting scene keeps its picture in the picture store with no question asked: on the
// way home, at a new page, when the application goes to the background or ends, and after a few
// quiet seconds; a failed save keeps the picture and is tried again; a saved picture opens again
// with its undo history.
#include "painting/picture_keeper.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/storage/memory_picture_store.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/picture_choice.hpp"
#include "game/game_components.hpp"
#include "paint/mask_area.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "paint/undo_history_file.hpp"
#include "painting/gameplay.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/painting_screen_fixture.hpp"
#include "painting/tools/tool_tray.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::TouchPhase;
using painting::Gameplay;
using painting::MiniGamePainting;

// Adds to the painting screen fixture the steps these tests share. A test calls Open, paints
// through Stroke, Tap or PressSteps, and leaves through GoHome or opens another picture. The store
// belongs to the base fixture's world and outlives a scene change, so a test can go home and then
// read what was kept or open it again.
class PictureKeeperTest : public fp::test::PaintingScreenTest {
  protected:
    // Opens the painting screen on `choice` and picks "effects", so that fingers paint, then
    // lets `settleSeconds` pass.
    void Open(frame::PictureChoice choice = frame::PictureChoice::BlankPaper(),
              double settleSeconds = 1.0) {
        // The choice is shared static state that outlives a scene, so it has to be set before
        // LoadScene starts the screen that uses it.
        frame::PictureChoice::Next() = std::move(choice);
        const engine::SceneLoadStatus loaded = world.LoadScene("PaintingScene");
        // A failed ASSERT returns from Open only; the calling test goes on. The pointers below are
        // therefore checked before they are used here.
        ASSERT_TRUE(loaded) << loaded.error;
        board = Gameplay::Instance()->mgPainting.Get();
        engine = board->paintEngine.Get();
        keeper = board->Object().GetComponent<painting::PictureKeeper>();
        undo = engine->Object().GetComponent<paint::PaintUndoManager>();
        ASSERT_NE(keeper, nullptr);
        ASSERT_NE(undo, nullptr);
        ChooseEffects(settleSeconds);
        // With less than half a second to settle, the popup may still be closing, so neither
        // painting nor a film is demanded yet. The one-stroke film test opens with 0.0 for that
        // reason and waits for the film itself.
        ASSERT_TRUE(engine->drawEnabled || keeper->FilmPlaying() || settleSeconds < 0.5);
    }
    // Draws a straight line with finger 0 over six frames: the press, four moves at the quarters
    // of the way, and the release at the end point. From x 300.5 to 700.5 the moves land on 400.5,
    // 500.5, 600.5 and 700.5. No time passes after the release, so a quiet-time check can count
    // from there.
    void Stroke(engine::Vec2 from, engine::Vec2 to) {
        Touch({{0, TouchPhase::Began, from}});
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4.0f;
            Touch({{0,
                    TouchPhase::Moved,
                    {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
        }
        Touch({{0, TouchPhase::Ended, to}});
    }
    // Reads a saved picture back as RGBA bytes, the same layout as the engine's pixels, so the two
    // compare directly. A picture that does not load fails the test and gives empty bytes, which
    // match no painted canvas.
    Bytes Saved(const std::string& id) {
        const engine::ImageLoadResult loaded = store->LoadPicture(id);
        EXPECT_TRUE(loaded.texture) << loaded.error;
        return loaded.texture ? engine::RgbaImage::CopyOf(*loaded.texture).pixels : Bytes{};
    }
    // Single-touch painting records undo steps: `count` short presses with the mouse.
    void PressSteps(int count) {
        // Picks the single-touch mode first and waits a second, so that the presses do not reach
        // the canvas while the button is still being handled.
        Tap(Centre("Canvas/ButtonSingleTouch"));
        runner.StepSeconds(1.0);
        for (int i = 0; i < count; ++i) {
            // Each press starts 60 to the right of and 20 further along y than the one before, and
            // drags 40 along x. Press 0 runs from (400.5, 250.5) to (440.5, 250.5) and press 1
            // from (460.5, 270.5) to (500.5, 270.5), so the strokes have different bytes. One
            // press can record several undo steps, so callers read StepCount instead of relying on
            // `count`.
            const engine::Vec2 at{400.5f + 60.0f * static_cast<float>(i), 250.5f + 20.0f * i};
            engine::InputFrame f;
            f.pointer = {true, true, false, at};
            runner.Step(f);
            f.pointer = {false, true, false, {at.x + 40.0f, at.y}};
            runner.Step(f);
            f.pointer = {false, false, true, {at.x + 40.0f, at.y}};
            runner.Step(f);
        }
    }
    // Gives the area around a canvas point as a set of pixel indices, row times width plus column,
    // not byte offsets.
    std::set<int> MaskArea(int x, int y) const { return testing_support::MaskArea(*engine, x, y); }
    // A picture painted on the house page and saved: its roof filled by the bucket, and its door
    // too when `door`.
    std::string SaveOnHousePage(Bytes* page, Bytes* mask, Bytes* painted, bool door = false) {
        // The out parameters are copies taken at three moments: page and mask before the bucket is
        // used, painted after the fills. They have to be copied before GoHome, because the engine
        // goes away with its scene. Returns the id of the picture just saved, or an empty string
        // when nothing was saved, which callers check.
        Open();
        auto* tray = world.FindComponent<painting::tools::ToolTray>();
        EXPECT_NE(tray, nullptr);
        tray->StartOnPage("house");
        EXPECT_EQ(tray->CurrentPage(), "house");
        *page = engine->pixels;
        *mask = engine->maskPixels;
        tray->SelectTool("bucket");
        runner.StepSeconds(1.0);
        Tap({640.5f, 560.5f});  // the roof
        if (door) {
            runner.StepSeconds(0.5);
            Tap({640.5f, 260.5f});
        }
        *painted = engine->pixels;
        EXPECT_NE(*painted, *page);
        GoHome();
        return store->List().empty() ? std::string() : store->List()[0];
    }
    // Taps the home button and gives the scene change three frames to happen. Afterwards board,
    // engine, keeper and undo point into a scene that is gone; call Open again before using them.
    void GoHome() {
        Tap(Centre("Canvas/ButtonHome"));
        runner.StepFrames(3);
        ASSERT_NE(world.FindObject("HomeMarker"), nullptr);
    }

    // These four are borrowed from the loaded scene and looked up afresh by Open; the fixture
    // never deletes them.
    MiniGamePainting* board = nullptr;
    paint::Tiskora* engine = nullptr;
    painting::PictureKeeper* keeper = nullptr;
    paint::PaintUndoManager* undo = nullptr;
};

// Five seconds is longer than the quiet time after which a painted picture is saved, so both the
// timer and the way home get their chance to save and must pass it up.
TEST_F(PictureKeeperTest, APageNothingWasPaintedOnIsNotSaved) {
    Open();
    runner.StepSeconds(5.0);
    GoHome();
    EXPECT_TRUE(store->List().empty());
    EXPECT_EQ(store->SaveCount(), 0);
}

TEST_F(PictureKeeperTest, GoingHomeSavesThePictureItsThumbnailAndHistory) {
    Open();
    Stroke({300.5f, 300.5f}, {700.5f, 400.5f});
    // Copied now, since the engine's pixels cannot be read once the home scene has replaced this
    // one.
    const Bytes painted = engine->pixels;
    GoHome();
    const std::vector<std::string> ids = store->List();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(Saved(ids[0]), painted);
    const engine::ImageLoadResult thumb = store->LoadThumbnail(ids[0]);
    ASSERT_TRUE(thumb.texture);
    EXPECT_LE(thumb.texture->Width(), 288);
    EXPECT_LE(thumb.texture->Height(), 172);
    EXPECT_TRUE(store->LoadHistory(ids[0]).has_value());
}

// Brackets the quiet time: no save 2.0 seconds after the stroke, one save by 3.5 seconds. A
// changed delay has to stay between these two, or the steps here must change with it. The later
// waits show that a save clears the unsaved state, so neither the timer nor going home writes the
// same picture twice.
TEST_F(PictureKeeperTest, AFewQuietSecondsAfterTheLastStrokeSaveIt) {
    Open();
    Stroke({300.5f, 300.5f}, {700.5f, 400.5f});
    runner.StepSeconds(2.0);
    EXPECT_EQ(store->SaveCount(), 0) << "not while the child may still be painting";
    runner.StepSeconds(1.5);
    ASSERT_EQ(store->List().size(), 1u);
    EXPECT_EQ(Saved(store->List()[0]), engine->pixels);
    runner.StepSeconds(5.0);
    EXPECT_EQ(store->SaveCount(), 1) << "nothing changed since";
    GoHome();
    EXPECT_EQ(store->SaveCount(), 1);
}

TEST_F(PictureKeeperTest, GoingToTheBackgroundOrEndingSavesAtOnce) {
    for (const engine::ApplicationEvent event :
         {engine::ApplicationEvent::EnterBackground, engine::ApplicationEvent::Quit}) {
        Open();
        // The end point moves with the number of saves, so the two rounds paint different lines:
        // the first ends at y 400.5 with no saves yet, the second at 450.5 after one. Each round
        // opens on blank paper and so makes a picture of its own.
        Stroke({300.5f, 300.5f}, {700.5f, 400.5f + store->SaveCount() * 50.0f});
        const int before = store->SaveCount();
        // No frame is stepped between the event and the checks: the save must be done when
        // NotifyApplication returns, as an application that is being put away may get no further
        // frame.
        EXPECT_TRUE(world.NotifyApplication(event));
        EXPECT_EQ(store->SaveCount(), before + 1);
        EXPECT_EQ(Saved(keeper->PictureId()), engine->pixels);
    }
}

TEST_F(PictureKeeperTest, ANewPageSavesTheOldPictureAndBeginsAnother) {
    Open();
    Stroke({300.5f, 300.5f}, {700.5f, 400.5f});
    const Bytes first = engine->pixels;
    Tap(Centre("Canvas/ButtonOptions"));
    runner.StepSeconds(1.0);
    Tap(Centre("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonClearAll"));
    runner.StepSeconds(1.0);
    ASSERT_EQ(store->List().size(), 1u);
    const std::string firstId = store->List()[0];
    EXPECT_EQ(Saved(firstId), first);
    // An empty id is what makes the next stroke a new picture. Were the old id kept, the save on
    // the way home would write over the first picture and the list would hold one entry instead of
    // two.
    EXPECT_TRUE(keeper->PictureId().empty());
    EXPECT_EQ(undo->StepCount(), 0) << "undo does not go back into the old picture";

    Stroke({400.5f, 500.5f}, {800.5f, 500.5f});
    GoHome();
    const std::vector<std::string> ids = store->List();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1], firstId) << "newest first";
    EXPECT_EQ(Saved(firstId), first) << "the old picture is kept as it was";
}

TEST_F(PictureKeeperTest, AFailedSaveKeepsThePictureAndIsTriedAgainAtTheNextMoment) {
    Open();
    Stroke({300.5f, 300.5f}, {700.5f, 400.5f});
    world.NotifyApplication(engine::ApplicationEvent::EnterBackground);
    ASSERT_EQ(store->List().size(), 1u);
    const std::string id = store->List()[0];
    const Bytes first = engine->pixels;

    store->SetSavesFail(true);
    Stroke({300.5f, 600.5f}, {700.5f, 600.5f});
    // The false result tells the caller that the picture was not kept. The picture must stay
    // marked as unsaved, since that mark is what makes GoHome below try again.
    EXPECT_FALSE(world.NotifyApplication(engine::ApplicationEvent::EnterBackground));
    runner.Step();  // the failure is delivered
    EXPECT_EQ(Saved(id), first) << "the last good save is left as it was";
    EXPECT_TRUE(keeper->HasUnsavedChanges());
    EXPECT_TRUE(engine->drawEnabled) << "painting goes on";

    store->SetSavesFail(false);
    GoHome();
    // The retry writes under the id the picture already has, so a failure in between does not
    // leave a second copy in the list.
    EXPECT_EQ(store->List().size(), 1u);
    EXPECT_NE(Saved(id), first);
}

TEST_F(PictureKeeperTest, ASavedPictureOpensWithItsUndoHistory) {
    Open();
    PressSteps(2);
    const int steps = undo->StepCount();
    // At least two steps are needed: one is undone before saving, and another must remain for the
    // undo after reopening.
    ASSERT_GT(steps, 1);
    // What undo gives in this visit (replay paints the recorded positions only, so it is
    // compared with itself rather than with the live strokes).
    undo->UndoLastStep();
    const Bytes undoneOnce = engine->pixels;
    undo->RedoLastStep();
    const Bytes saved = engine->pixels;
    undo->UndoLastStep();  // one step undone is saved too, and comes back as a redo
    GoHome();
    const std::string id = store->List()[0];

    Open(frame::PictureChoice::Continue(id));
    EXPECT_EQ(keeper->PictureId(), id);
    // Opening gives the canvas as it was left, with the undone step waiting as a redo and not
    // painted. With 3 recorded steps, 2 come back as undo steps and 1 as a redo step.
    EXPECT_EQ(engine->pixels, undoneOnce);
    EXPECT_EQ(engine->TexWidth(), 1280);
    ASSERT_EQ(undo->StepCount(), steps - 1);
    ASSERT_EQ(undo->RedoStepCount(), 1);
    undo->RedoLastStep();
    EXPECT_EQ(engine->pixels, saved);
    undo->UndoLastStep();
    EXPECT_EQ(engine->pixels, undoneOnce);
    // One step is already undone here, so steps - 1 undos remain: with 3 steps the loop runs twice
    // and empties the history.
    for (int i = 1; i < steps; ++i) {
        undo->UndoLastStep();
    }
    EXPECT_TRUE(std::all_of(engine->pixels.begin(), engine->pixels.end(), [](std::uint8_t b) {
        return b == 255;
    })) << "back to the blank page the history began on";
}

TEST_F(PictureKeeperTest, AfterReopeningOneUndoTakesBackAWholeTouch) {
    Open();
    PressSteps(2);
    auto* tray = world.FindComponent<painting::tools::ToolTray>();
    ASSERT_NE(tray, nullptr);
    const std::vector<int> presses = tray->PressSizes();
    ASSERT_EQ(presses.size(), 2u);
    ASSERT_GT(presses.back(), 1) << "a touch is recorded as several steps";
    // The tray undoes a whole press, where UndoLastStep takes one recorded step. The result is
    // remembered for comparison, and the redo puts the press back so that the full picture is what
    // gets saved.
    tray->Undo();
    const Bytes afterOneUndo = engine->pixels;
    tray->Redo();
    runner.StepSeconds(1.0);  // the tray's buttons hold input off for a moment
    GoHome();
    const std::string id = store->List()[0];

    Open(frame::PictureChoice::Continue(id));
    tray = world.FindComponent<painting::tools::ToolTray>();
    ASSERT_NE(tray, nullptr);
    // The grouping of steps into presses has to be saved along with the steps. Without it the tray
    // could not tell how many steps the last touch had, and one undo would not reach the same
    // bytes as before.
    EXPECT_EQ(tray->PressSizes(), presses);
    tray->Undo();
    EXPECT_EQ(engine->pixels, afterOneUndo);
}

TEST_F(PictureKeeperTest, TheFilmReplaysTheHistoryAndEndsOnTheSavedPictureByteForByte) {
    Open();
    PressSteps(6);
    const int steps = undo->StepCount();
    ASSERT_GE(steps, 6);
    undo->UndoLastStep();  // one undone step is part of the history too
    const Bytes saved = engine->pixels;
    GoHome();
    const std::string id = store->List()[0];
    const int savesBefore = store->SaveCount();

    frame::PictureChoice film = frame::PictureChoice::Continue(id);
    film.replay = true;
    Open(film);  // the film begins once the sound mode is chosen
    ASSERT_TRUE(keeper->FilmPlaying());
    EXPECT_FALSE(engine->drawEnabled) << "no painting into the film";
    runner.Step();
    EXPECT_NE(engine->pixels, saved) << "the film starts on the page the history began on";
    std::vector<Bytes> frames;
    // The undone step is not played, so the film's length is worked out from steps - 1.
    const float seconds = painting::PictureKeeper::FilmSeconds(steps - 1);
    // Samples the canvas after every fifth of the film's length, four times at the most. Open has
    // already let a second pass since the sound mode was chosen, so part of the film may be over;
    // the loop stops when the film does, and three samples are enough below.
    for (int i = 0; i < 4 && keeper->FilmPlaying(); ++i) {
        runner.StepSeconds(seconds / 5.0f);
        frames.push_back(engine->pixels);
    }
    runner.StepSeconds(seconds);
    EXPECT_FALSE(keeper->FilmPlaying());
    EXPECT_EQ(engine->pixels, saved);
    // The pixel array and the texture's own bytes are separate copies, and the end of the film has
    // to reach both.
    EXPECT_EQ(Bytes(engine->tex->RawData().begin(), engine->tex->RawData().end()), saved);
    EXPECT_GE(frames.size(), 3u);
    EXPECT_NE(frames.front(), frames.back()) << "the picture grows during the film";
    EXPECT_TRUE(engine->drawEnabled) << "painting goes on after the film";
    EXPECT_EQ(undo->StepCount(), steps - 1);
    EXPECT_EQ(undo->RedoStepCount(), 1);
    GoHome();
    EXPECT_EQ(store->SaveCount(), savesBefore) << "watching changes nothing";
}

// A continued picture undoes as fast as one painted in this visit: its checkpoints are
// replayed when it opens (and kept through its film), so one undo replays less than one
// checkpoint interval, with the bytes of a replay from the snapshot.
TEST_F(PictureKeeperTest, AContinuedLongHistoryUndoesFromACheckpointWithTheBytesOfAFullReplay) {
    Open();
    Tap(Centre("Canvas/ButtonSingleTouch"));
    runner.StepSeconds(1.0);
    for (int i = 0; i < 150; ++i) {
        // The columns repeat after 23 presses and the rows after 17. As these share no factor, a
        // start point would return only after 391 presses, so the 150 here all differ. Press 23 is
        // back at x 200.5 but at y 324.5. The largest start is (1014.5, 614.5), well inside the
        // canvas.
        const engine::Vec2 at{200.5f + 37.0f * static_cast<float>(i % 23),
                              150.5f + 29.0f * static_cast<float>(i % 17)};
        engine::InputFrame f;
        f.pointer = {true, true, false, at};
        runner.Step(f);
        f.pointer = {false, true, false, {at.x + 30.0f, at.y + 10.0f}};
        runner.Step(f);
        f.pointer = {false, false, true, {at.x + 30.0f, at.y + 10.0f}};
        runner.Step(f);
    }
    const int steps = undo->StepCount();
    const int interval = undo->checkpointInterval;
    ASSERT_GT(steps, 4 * interval) << "a history of several checkpoint intervals";
    GoHome();
    const std::string id = store->List()[0];

    // Undoes once from the checkpoints and once by a replay of everything from the snapshot:
    // the same bytes, and the first replays less than one interval.
    const auto expectUndoFromACheckpoint = [&](const char* when) {
        // A failed ASSERT in here leaves only the lambda. Checkpoints still owed would make the
        // count of replayed steps below depend on timing, so none may be outstanding.
        ASSERT_FALSE(undo->OwesCheckpoints()) << when;
        ASSERT_GE(undo->Checkpoints().Count(), 1) << when;
        const int count = undo->StepCount();
        // The log is the measure of the work: it gets one "UNDO STEP EXEC" line per replayed step,
        // so it is emptied right before each undo that is counted.
        log.Clear();
        undo->UndoLastStep();
        EXPECT_LE(log.Count(engine::LogLevel::Info, "UNDO STEP EXEC"), interval) << when;
        const Bytes fromCheckpoint = engine->pixels;
        undo->RedoLastStep();
        // An interval of 0 turns the checkpoints off for the next undo, which then replays
        // everything left from the snapshot: count - 1 steps, so 9 lines for a history of 10. The
        // redo before it puts the history back, so both undos take away the same step. The
        // interval and the step are restored at the end.
        undo->checkpointInterval = 0;
        log.Clear();
        undo->UndoLastStep();
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "UNDO STEP EXEC"), count - 1) << when;
        EXPECT_EQ(engine->pixels, fromCheckpoint) << when;
        undo->RedoLastStep();
        undo->checkpointInterval = interval;
    };

    Open(frame::PictureChoice::Continue(id));
    ASSERT_EQ(undo->StepCount(), steps);
    expectUndoFromACheckpoint("opened");
    GoHome();

    frame::PictureChoice film = frame::PictureChoice::Continue(id);
    film.replay = true;
    Open(film);
    ASSERT_TRUE(keeper->FilmPlaying());
    runner.StepSeconds(painting::PictureKeeper::FilmSeconds(steps) + 1.0f);
    ASSERT_FALSE(keeper->FilmPlaying());
    expectUndoFromACheckpoint("after its film");
}

// One stroke (and the touch-mode choice before it): the film must still show the page first.
TEST_F(PictureKeeperTest, AOneStrokeFilmShowsThePageFirstAndThenTheStroke) {
    Open();
    const Bytes page = engine->pixels;
    PressSteps(1);
    const int steps = undo->StepCount();
    ASSERT_LE(steps, 2);
    const Bytes saved = engine->pixels;
    ASSERT_NE(saved, page);
    GoHome();
    frame::PictureChoice film = frame::PictureChoice::Continue(store->List()[0]);
    film.replay = true;
    Open(film, 0.0);
    // Steps one frame at a time to catch the film at its beginning, because the fractions of its
    // length below count from there. The limit of 600 frames keeps a film that never starts from
    // hanging the test.
    for (int frame = 0; frame < 600 && !keeper->FilmPlaying(); ++frame) {
        runner.Step();
    }
    ASSERT_TRUE(keeper->FilmPlaying());
    const float seconds = painting::PictureKeeper::FilmSeconds(steps);
    // The checks fall at 0.3, 0.8 and 1.8 of the film's length; for a film of 2 seconds that is
    // 0.6, 1.6 and 3.6 seconds. The stroke must therefore appear between the first two, and the
    // film must be over by the last.
    runner.StepSeconds(seconds * 0.3f);
    EXPECT_EQ(engine->pixels, page) << "the first part of the film is the empty page";
    runner.StepSeconds(seconds * 0.5f);
    ASSERT_TRUE(keeper->FilmPlaying());
    EXPECT_NE(engine->pixels, page) << "then the stroke, while the film still plays";
    runner.StepSeconds(seconds);
    EXPECT_FALSE(keeper->FilmPlaying());
    EXPECT_EQ(engine->pixels, saved);
}

TEST_F(PictureKeeperTest, LeavingDuringTheFilmKeepsTheSavedPicture) {
    Open();
    PressSteps(3);
    const Bytes saved = engine->pixels;
    GoHome();
    const std::string id = store->List()[0];
    frame::PictureChoice film = frame::PictureChoice::Continue(id);
    film.replay = true;
    Open(film);
    ASSERT_TRUE(keeper->FilmPlaying());
    runner.StepSeconds(0.3);
    // Going to the background ends the film and puts the whole saved picture back within the call.
    // If the half-played canvas stayed, a later save could replace the picture with it.
    EXPECT_TRUE(world.NotifyApplication(engine::ApplicationEvent::EnterBackground));
    EXPECT_FALSE(keeper->FilmPlaying());
    EXPECT_EQ(engine->pixels, saved);
    GoHome();
    EXPECT_EQ(Saved(id), saved);
}

TEST(FilmSeconds, AFewSecondsAndFasterStepForStepForLongHistories) {
    EXPECT_FLOAT_EQ(painting::PictureKeeper::FilmSeconds(1), 2.0f);
    EXPECT_FLOAT_EQ(painting::PictureKeeper::FilmSeconds(10000), 5.0f);
    // Compares time per step. With lengths between the 2 and 5 seconds above, 100 steps take at
    // most 0.05 seconds each, while 10 steps take at least 0.2.
    EXPECT_LT(painting::PictureKeeper::FilmSeconds(100) / 100.0f,
              painting::PictureKeeper::FilmSeconds(10) / 10.0f);
}

TEST_F(PictureKeeperTest, APicturePaintedOnAPageReopensOnItWithItsAreasAndHistory) {
    Bytes page;
    Bytes mask;
    Bytes painted;
    const std::string id = SaveOnHousePage(&page, &mask, &painted);
    ASSERT_FALSE(id.empty());

    Open(frame::PictureChoice::Continue(id));
    auto* tray = world.FindComponent<painting::tools::ToolTray>();
    ASSERT_NE(tray, nullptr);
    runner.StepSeconds(1.0);
    EXPECT_EQ(tray->CurrentPage(), "house");
    ASSERT_EQ(engine->pixels, painted) << "the picture, not a fresh page";
    // The mask must come back as well as the picture, since it is what holds the next stroke
    // inside the door.
    ASSERT_EQ(engine->maskPixels, mask);
    ASSERT_EQ(undo->StepCount(), 1);

    // A stroke that starts inside the door and runs out across the wall stays in the door.
    tray->SelectTool("brush");
    tray->SelectSize(2);
    runner.StepSeconds(1.0);
    Stroke({640.5f, 260.5f}, {1000.5f, 260.5f});
    const std::set<int> door = MaskArea(640, 260);
    int changed = 0;
    // Walks the canvas pixel by pixel, four bytes each, so i / 4 is the index the door set uses.
    // The point (640, 260) is pixel 260 * 1280 + 640 = 333440, at byte 1333760.
    for (std::size_t i = 0; i < painted.size(); i += 4) {
        if (!std::equal(&painted[i], &painted[i] + 4, &engine->pixels[i])) {
            ++changed;
            ASSERT_TRUE(door.count(static_cast<int>(i / 4)))
                << "paint left the door at " << (i / 4) % 1280 << "," << (i / 4) / 1280;
        }
    }
    // Without this, a stroke that painted nothing would pass the loop above.
    EXPECT_GT(changed, 100);

    // Undo takes back the new stroke, then the roof painted in the earlier visit.
    tray->Undo();
    runner.StepSeconds(1.0);
    EXPECT_EQ(engine->pixels, painted);
    tray->Undo();
    runner.StepSeconds(1.0);
    EXPECT_EQ(engine->pixels, page);
    EXPECT_EQ(tray->CurrentPage(), "house");
}

TEST_F(PictureKeeperTest, TheFilmOfAPictureOnAPageEndsOnItByteForByteStillOnThePage) {
    Bytes page;
    Bytes mask;
    Bytes painted;
    const std::string id = SaveOnHousePage(&page, &mask, &painted, true);
    ASSERT_FALSE(id.empty());
    frame::PictureChoice film = frame::PictureChoice::Continue(id);
    film.replay = true;
    Open(film);
    ASSERT_TRUE(keeper->FilmPlaying());
    runner.Step();
    EXPECT_NE(engine->pixels, painted) << "the film starts before the door is filled";
    // The roof and the door are one step each, so the film has two; the extra second leaves room
    // for its end.
    runner.StepSeconds(painting::PictureKeeper::FilmSeconds(2) + 1.0f);
    ASSERT_FALSE(keeper->FilmPlaying());
    EXPECT_EQ(engine->pixels, painted);
    EXPECT_EQ(Bytes(engine->tex->RawData().begin(), engine->tex->RawData().end()), painted);
    EXPECT_EQ(engine->maskPixels, mask);
    EXPECT_EQ(world.FindComponent<painting::tools::ToolTray>()->CurrentPage(), "house");
}

TEST_F(PictureKeeperTest, APictureOnAPageThatIsNoLongerThereOpensOnPlainPaper) {
    Bytes page;
    Bytes mask;
    Bytes painted;
    const std::string id = SaveOnHousePage(&page, &mask, &painted);
    ASSERT_FALSE(id.empty());
    // The same picture, its history naming a page the game no longer has.
    const auto file = store->LoadHistory(id);
    ASSERT_TRUE(file);
    // Takes the real history apart, changes nothing but the page's name and writes it back under
    // the same id, so the rest of the file stays valid for this picture.
    paint::UndoHistoryRead read = paint::ReadUndoHistory(*file, 1280, 800, painted);
    ASSERT_TRUE(read.history) << read.problem;
    ASSERT_EQ(read.history->page, "house");
    read.history->page = "seahorse";
    engine::PictureSaveRequest request;
    request.id = id;
    request.picture = {1280, 800, painted};
    // A single white pixel will do, as this test never looks at the thumbnail.
    request.thumbnail = {1, 1, Bytes(4, 255)};
    request.history = paint::WriteUndoHistory(*read.history);
    store->Save(std::move(request));

    Open(frame::PictureChoice::Continue(id));
    auto* tray = world.FindComponent<painting::tools::ToolTray>();
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "seahorse"));
    EXPECT_EQ(tray->CurrentPage(), "");
    EXPECT_EQ(engine->pixels, painted);
    EXPECT_EQ(keeper->PictureId(), id);
    tray->Undo();
    // The bare page returns although its name is unknown, because undo starts from the picture
    // kept in the history and does not load the page again.
    EXPECT_EQ(engine->pixels, page) << "its history still undoes";
}

TEST_F(PictureKeeperTest, APictureThatCannotBeOpenedLeavesABlankPageAndTheSavedOneAlone) {
    Open(frame::PictureChoice::Continue("20270101-000000-000"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot be opened"));
    EXPECT_TRUE(std::all_of(engine->pixels.begin(), engine->pixels.end(),
                            [](std::uint8_t b) { return b == 255; }));
    // The id that failed to open is not taken over, so painting on this blank page would begin a
    // picture of its own.
    EXPECT_TRUE(keeper->PictureId().empty());
}

}  // namespace
