// The painting screen's controller: its opening, the road of a touch (button touches never paint
// and never count as painting), the drawing sounds, and the button handlers with their block
// times.
#include "painting/gameplay.hpp"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay_fixture.hpp"
#include "painting/mouse_as_finger.hpp"

namespace {

using engine::TouchPhase;
using fp::test::GameplayTest;
using painting::Gameplay;

// White is what the image of an unchosen button must show. The choice tests compare the chosen
// image with a tint and the others with this.
const engine::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A small plain circle instead of the board's bitmap brush, so painted pixels are easy to count.
void UsePlainCircle(paint::Tiskora& engine) {
    // Call this after OpenAndChoose, as the tests here do, so that these values are the ones in
    // force when the touches arrive.
    engine.drawMode = paint::DrawMode::Default;
    engine.brushMode = paint::BrushProperties::Default;
    engine.brushSize = 3;
    engine.useAdditiveColors = false;
}

// The times in the remarks add up from the start: the single step is 0.02 s, then 0.02 + 0.22 =
// 0.24 s, + 0.08 = 0.32 s and + 0.5 = 0.82 s. The checks lie on both sides of each change, so
// moving a delay in the opening can break them.
TEST_F(GameplayTest, TheOpeningFollowsItsTimeline) {
    runner.Step();
    EXPECT_EQ(Gameplay::Instance(), gameplay);
    EXPECT_TRUE(cover->ActiveSelf()) << "the cover is shown at creation";
    EXPECT_TRUE(world.GetInput().MultiTouchEnabled());
    ASSERT_EQ(calls, std::vector<std::string>{"block 1.5"});

    runner.StepSeconds(0.22);  // 0.24 s: the board has its surface and paints
    EXPECT_TRUE(T().drawEnabled);
    EXPECT_FALSE(popUpSettings->ActiveSelf());

    runner.StepSeconds(0.08);  // 0.32 s
    // The list is not cleared after the first check, so it holds the whole opening so far and
    // proves the order as well: first the block, then the popup.
    EXPECT_EQ(calls, (std::vector<std::string>{"block 1.5", "show PopUpSettings"}));
    EXPECT_FALSE(T().drawEnabled) << "no painting while the settings popup is up";
    EXPECT_EQ(board->activeColorIndex, painting::MiniGamePainting::kRainbowIndex);
    EXPECT_EQ(multiImage->color, kTouchTint);
    EXPECT_EQ(singleImage->color, kWhite);
    EXPECT_TRUE(T().multitouchEnabled);
    EXPECT_EQ(sounds->soundDrawing.Get(), drawing);
    EXPECT_EQ(sound::SoundManager::soundOn, 1);
    EXPECT_EQ(sound::SoundManager::musicOn, 1);
    EXPECT_TRUE(cover->ActiveSelf());

    runner.StepSeconds(0.5);  // 0.82 s
    EXPECT_TRUE(cover->IsDestroyed());
}

// The grown-ups' switches hold on the painting screen: a sound mode plays only what they allow.
TEST_F(GameplayTest, TheGrownUpsSwitchesHoldThroughTheVisit) {
    // The switches are stored before the first frame runs, so the opening already finds them off.
    // The music is stopped by hand, so that a playing source later on could only have been started
    // by a mode or a touch.
    world.Settings().SetInt("SoundOn", 0);
    world.Settings().SetInt("MusicOn", 0);
    music->Stop();
    // Each mode is paired with the one source it would play if its switch were on: the music for
    // "music", the drawing sound for "effects".
    for (const auto& [mode, silenced] :
         {std::pair{"music", music}, std::pair{"effects", drawing}}) {
        OpenAndChoose(mode);
        Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
        Touches({Finger(0, TouchPhase::Moved, kOnCanvas)});
        EXPECT_FALSE(silenced->IsPlaying()) << mode << " is switched off";
        // Ending the touch lets finger 0 begin afresh in the second round, which runs on the same
        // screen.
        Touches({Finger(0, TouchPhase::Ended, kOnCanvas)});
    }
    // The visit must not turn the switches back on: the opening test sees 1 in both when nothing
    // was stored, here they have to stay 0.
    EXPECT_EQ(sound::SoundManager::soundOn, 0);
    EXPECT_EQ(sound::SoundManager::musicOn, 0);
}

TEST_F(GameplayTest, TheChoicesAreStored) {
    // 1.6 s lies past the opening's block of 1.5 s, and the popup shown by 0.32 s is already up.
    runner.StepSeconds(1.6);
    gameplay->ButtonTouchSelect("singletouch");
    gameplay->ButtonPlaySelect("music");
    // The fallbacks "" and -1 differ from what the two presses store, so a value that was not
    // written fails the check instead of passing by chance.
    EXPECT_EQ(world.Settings().GetString("PaintingSoundMode", ""), "music");
    EXPECT_EQ(world.Settings().GetInt("PaintingMultiTouch", -1), 0);
}

// The next visit (or run) opens the sound-mode popup with the last choices shown chosen and
// already in force, so that one tap, or the back button, goes on.
TEST_F(GameplayTest, TheStoredChoicesAreShownChosenOnTheNextVisit) {
    // Both values have to be in the settings before the first step, because the opening reads
    // them. 0.4 s then takes it past the moment the popup is shown.
    world.Settings().SetString("PaintingSoundMode", "music");
    world.Settings().SetInt("PaintingMultiTouch", 0);
    runner.StepSeconds(0.4);
    EXPECT_TRUE(popUpSettings->ActiveSelf()) << "the popup still opens on each visit";
    EXPECT_EQ(musicImage->color, kModeTint);
    EXPECT_EQ(noSoundImage->color, kWhite);
    EXPECT_EQ(effectsImage->color, kWhite);
    EXPECT_TRUE(gameplay->bMusicOn);
    EXPECT_FALSE(gameplay->bSoundOn);
    EXPECT_FALSE(gameplay->bMoultitouchEnabled);
    EXPECT_EQ(singleImage->color, kTouchTint);
    EXPECT_FALSE(world.GetInput().MultiTouchEnabled());

    // 0.4 + 1.3 = 1.7 s, past the opening's block. The popup is then closed without choosing a
    // mode, so the music that plays at the end can only come from the stored choice.
    runner.StepSeconds(1.3);
    gameplay->ButtonCloseSettingsPopUp();
    runner.StepSeconds(0.6);
    EXPECT_FALSE(popUpSettings->ActiveSelf());
    EXPECT_TRUE(T().drawEnabled);
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    EXPECT_TRUE(music->IsPlaying());
}

// The input's answer about a claimed finger follows this static list while the painting screen is
// there. The test steps no frame after the load, so the claim must already be gone when LoadScene
// returns.
TEST_F(GameplayTest, TheFingerClaimsGoWithTheScreen) {
    runner.Step();
    Gameplay::AktivniNadDugmetom = {3};
    EXPECT_TRUE(world.GetInput().IsFingerClaimed(3));
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    EXPECT_FALSE(world.GetInput().IsFingerClaimed(3)) << "another screen paints with every finger";
}

// Where a touch begins decides what it is for its whole life. The Began on the button puts id 0
// into the list, both moves find it there and are ignored, and the Ended takes it out.
TEST_F(GameplayTest, AButtonTouchSlidingOntoTheCanvasNeverPaintsNorSounds) {
    OpenAndChoose("effects");
    UsePlainCircle(T());
    Touches({Finger(0, TouchPhase::Began, kOnButton)});
    EXPECT_EQ(Gameplay::AktivniNadDugmetom, std::vector<std::int32_t>{0});
    // The drag comes in two moves, so that a line joining them would be counted as well as a
    // single dot.
    Touches({Finger(0, TouchPhase::Moved, {80.5f, 50.5f})});
    Touches({Finger(0, TouchPhase::Moved, kOnCanvas)});
    Touches({Finger(0, TouchPhase::Ended, kOnCanvas)});
    EXPECT_EQ(PaintedPixels(), 0);
    EXPECT_FALSE(drawing->IsPlaying());
    EXPECT_TRUE(Gameplay::AktivniNadDugmetom.empty()) << "the ended touch leaves the list";
}

// The opposite of the test before: a touch that began on the canvas is not claimed when it passes
// over a button, so the list stays empty and the stroke and its sound go on.
TEST_F(GameplayTest, ACanvasTouchSlidingOverAButtonKeepsPainting) {
    OpenAndChoose("effects");
    UsePlainCircle(T());
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    EXPECT_TRUE(drawing->IsPlaying());
    // The count after the first dot is the base line. Only a larger count after the move shows
    // that the stroke went on, since the dot alone already makes it positive.
    const int before = PaintedPixels();
    EXPECT_GT(before, 0);
    Touches({Finger(0, TouchPhase::Moved, kOnButton)});
    EXPECT_GT(PaintedPixels(), before) << "the stroke goes on over the button";
    EXPECT_TRUE(Gameplay::AktivniNadDugmetom.empty());
    EXPECT_TRUE(drawing->IsPlaying());
}

// In the messages T is the number of touches in the frame and L the number of claimed ids. The
// sound needs a touch that is left over: 1 - 1 = 0 stays silent, 2 - 1 = 1 plays.
TEST_F(GameplayTest, OneFingerOnAButtonWhileAnotherPaintsPlaysTheSound) {
    OpenAndChoose("effects");
    UsePlainCircle(T());
    Touches({Finger(0, TouchPhase::Began, kOnButton)});
    EXPECT_FALSE(drawing->IsPlaying()) << "T = 1, L = 1";
    Touches(
        {Finger(0, TouchPhase::Stationary, kOnButton), Finger(1, TouchPhase::Began, kOnCanvas)});
    EXPECT_TRUE(drawing->IsPlaying()) << "T = 2, L = 1";
    EXPECT_GT(PaintedPixels(), 0);
}

// An ended touch is still among the frame's touches although its id has left the list. Without
// counting it as ended, 1 - 0 = 1 would look like a painting finger; with it, 1 - 0 - 1 = 0.
TEST_F(GameplayTest, TheFrameInWhichTheOnlyButtonTouchEndsSilences) {
    OpenAndChoose("effects");
    Touches({Finger(0, TouchPhase::Began, kOnButton)});
    // The sound is started by hand, so that silence afterwards is the work of the last frame and
    // not of a sound that never began.
    drawing->Play();
    Touches({Finger(0, TouchPhase::Ended, kOnButton)});
    EXPECT_FALSE(drawing->IsPlaying()) << "T = 1, L = 0, ended = 1: as a frame without touches";
}

// Canceled has to clear the claim just as Ended does. Ids are used again, so a claim left behind
// would keep the next finger 0 from painting and from being heard.
TEST_F(GameplayTest, ACancelledButtonTouchLeavesNoStaleIdBehind) {
    OpenAndChoose("effects");
    UsePlainCircle(T());
    Touches({Finger(0, TouchPhase::Began, kOnButton)});
    Touches({Finger(0, TouchPhase::Canceled, kOnButton)});
    EXPECT_TRUE(Gameplay::AktivniNadDugmetom.empty());
    // The next finger of that id paints, and counts as painting.
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    EXPECT_GT(PaintedPixels(), 0);
    EXPECT_TRUE(drawing->IsPlaying());
}

// Painting looks at the finger's own id, while the sound only compares numbers. That is why finger
// 1 paints here and yet stays silent: one touch, one claimed id, nothing left over.
TEST_F(GameplayTest, AnIdStillClaimedKeepsItsNextTouchFromPaintingUntilItEnds) {
    OpenAndChoose("effects");
    UsePlainCircle(T());
    // A claim whose touch vanished without an end (the list outlives scenes).
    Gameplay::AktivniNadDugmetom.push_back(3);
    Touches({Finger(1, TouchPhase::Began, {150.5f, 80.5f})});
    EXPECT_GT(PaintedPixels(), 0) << "finger 1 paints";
    EXPECT_FALSE(drawing->IsPlaying()) << "ended + L = T: the stale id counts against it";
    // Finger 1 ends in the same frame in which finger 3 begins on the canvas. Id 3 is still in the
    // list from before, so this new touch is treated as one that belongs to a button.
    Touches(
        {Finger(1, TouchPhase::Ended, {150.5f, 80.5f}), Finger(3, TouchPhase::Began, kOnCanvas)});
    Touches({Finger(3, TouchPhase::Moved, {125.5f, 50.5f})});
    // The rectangle x 115 to 130, y 45 to 55 covers the path of finger 3 and lies clear of finger
    // 1's dot at (150, 80). Each pixel has four bytes, and the second one must still be 255, as on
    // unpainted canvas.
    for (int y = 45; y <= 55; ++y) {
        for (int x = 115; x <= 130; ++x) {
            ASSERT_EQ(T().pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4 + 1], 255)
                << "finger 3 painted at " << x << ", " << y;
        }
    }
    Touches({Finger(3, TouchPhase::Ended, {125.5f, 50.5f})});
    EXPECT_TRUE(Gameplay::AktivniNadDugmetom.empty()) << "its end takes the id out";
}

// While the options popup has painting switched off, a finger on the canvas leaves the sound as it
// is: silent stays silent, and the sound started by hand plays on. A frame without touches stops
// it all the same.
TEST_F(GameplayTest, WithPaintingOffAPaintingFingerNeitherStartsNorStopsTheSound) {
    OpenAndChoose("effects");
    gameplay->ButtonShowOptionsPopUp();
    EXPECT_FALSE(T().drawEnabled);
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    EXPECT_FALSE(drawing->IsPlaying());
    drawing->Play();
    Touches({Finger(0, TouchPhase::Moved, {130.5f, 50.5f})});
    EXPECT_TRUE(drawing->IsPlaying());
    Touches({});
    EXPECT_FALSE(drawing->IsPlaying()) << "lifting every finger stops it";
}

TEST_F(GameplayTest, MusicModePlaysAndPausesTheMusicWithThePaintingFingers) {
    OpenAndChoose("music");
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(drawing->IsPlaying());
    Touches({Finger(0, TouchPhase::Ended, kOnCanvas)});
    // 1.5 s without a touch gives the fade time to run down. The volume is checked rather than
    // IsPlaying, as the fade shows in the volume.
    runner.StepSeconds(1.5);
    // The pause is asked for on every frame, which restarts its fade: the music fades out.
    EXPECT_LT(music->Volume(), 0.01f);
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    EXPECT_TRUE(music->IsPlaying());
    // The volume was below 0.01 just before, so the new touch has to undo the fade at once and not
    // only let the source play on.
    EXPECT_FLOAT_EQ(music->Volume(), sounds->OriginalMusicVolume) << "back at its volume";
}

// On the desktop the mouse is one more finger (as the painting scene sets it up): pressed on a
// button it never paints nor sounds, wherever it is dragged; pressed on the canvas it does both.
TEST_F(GameplayTest, TheMouseGoesTheRoadOfAFinger) {
    // The mouse component is added before the opening runs, so it is in place for all the frames
    // in which the pointer is pressed.
    world.CreateObject("Mouse").AddComponent<painting::MouseAsFinger>();
    OpenAndChoose("effects");
    UsePlainCircle(T());
    // The flags follow a real mouse: down is true only in the frame of the press, together with
    // held, and up comes in the frame of the release, when held is already false.
    const auto mouse = [&](bool down, bool held, bool up, engine::Vec2 at) {
        engine::InputFrame frame;
        frame.pointer = {down, held, up, at};
        runner.Step(frame);
    };
    mouse(true, true, false, kOnButton);
    mouse(false, true, false, kOnCanvas);
    mouse(false, true, false, kOnCanvas);
    EXPECT_EQ(PaintedPixels(), 0) << "a press that began on a button";
    EXPECT_FALSE(drawing->IsPlaying());
    mouse(false, false, true, kOnCanvas);
    // A frame without input separates the release from the next press, so that the second press
    // counts as a new touch and does not inherit the claim of the first.
    runner.Step();

    mouse(true, true, false, kOnCanvas);
    mouse(false, true, false, {130.5f, 50.5f});
    EXPECT_GT(PaintedPixels(), 0);
    EXPECT_TRUE(drawing->IsPlaying());
}

// All three modes are tried in turn on one screen, so each round also shows that the flags and the
// tint of the mode before are taken back.
TEST_F(GameplayTest, SoundModesSetTheFlagsAndTintTheirButton) {
    struct Case {
        std::string option;
        bool music;
        bool effects;
        engine::Image* tinted;
    };
    const std::vector<Case> cases{{"no sound", false, false, noSoundImage},
                                  {"music", true, false, musicImage},
                                  {"effects", false, true, effectsImage}};
    runner.StepSeconds(1.6);
    for (const Case& c : cases) {
        calls.clear();
        // Painting is on again at the end of each round, so it is switched off by hand here.
        // Otherwise the later check that it comes back would prove nothing in the second and third
        // round.
        T().drawEnabled = false;
        gameplay->ButtonPlaySelect(c.option);
        EXPECT_EQ(gameplay->bMusicOn, c.music) << c.option;
        EXPECT_EQ(gameplay->bSoundOn, c.effects) << c.option;
        // The images are compared by address: the one named in the case has to carry the tint, and
        // the other two have to be white.
        for (engine::Image* image : {noSoundImage, musicImage, effectsImage}) {
            EXPECT_EQ(image->color, image == c.tinted ? kModeTint : kWhite) << c.option;
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"close PopUpSettings", "block 0.8"}))
            << c.option;
        EXPECT_FALSE(T().drawEnabled) << "painting comes back 0.5 s later";
        // With steps of 0.02 s this is one step past the 0.5 s after which painting returns.
        runner.StepSeconds(0.52);
        EXPECT_TRUE(T().drawEnabled) << c.option;
        EXPECT_TRUE(gameplay->bTmpDrawEnabled);
    }
}

// An option that is not known, such as "loud", leaves flags and tints alone, but the rest of the
// press still happens. Without that the popup would stay up and painting would stay off.
TEST_F(GameplayTest, AnUnknownSoundModeKeepsTheModeButStillClosesAndReenables) {
    OpenAndChoose("music");
    // Started by hand, so that the check below can tell that the press stopped it.
    music->Play();
    gameplay->ButtonPlaySelect("loud");
    EXPECT_TRUE(gameplay->bMusicOn);
    EXPECT_FALSE(gameplay->bSoundOn);
    EXPECT_EQ(musicImage->color, kModeTint) << "the mode in force stays shown";
    EXPECT_EQ(noSoundImage->color, kWhite);
    EXPECT_EQ(effectsImage->color, kWhite);
    EXPECT_EQ(calls, (std::vector<std::string>{"close PopUpSettings", "block 0.8"}));
    runner.StepSeconds(0.52);
    EXPECT_FALSE(music->IsPlaying()) << "the music was stopped";
    EXPECT_TRUE(T().drawEnabled);
}

// Single touch is pressed first because the opening leaves multi-touch on. In this order both
// presses change something, in the controller, in the painting engine and in the input.
TEST_F(GameplayTest, TouchModeButtonsTintAndApplyTheMode) {
    runner.StepSeconds(1.6);
    calls.clear();
    gameplay->ButtonTouchSelect("singletouch");
    EXPECT_FALSE(gameplay->bMoultitouchEnabled);
    EXPECT_EQ(singleImage->color, kTouchTint);
    EXPECT_EQ(multiImage->color, kWhite);
    EXPECT_FALSE(T().multitouchEnabled);
    EXPECT_FALSE(world.GetInput().MultiTouchEnabled());
    EXPECT_EQ(calls, std::vector<std::string>{"block 0.3"});

    gameplay->ButtonTouchSelect("moultitouch");
    EXPECT_TRUE(gameplay->bMoultitouchEnabled);
    EXPECT_EQ(multiImage->color, kTouchTint);
    EXPECT_EQ(singleImage->color, kWhite);
    EXPECT_TRUE(T().multitouchEnabled);
    EXPECT_TRUE(world.GetInput().MultiTouchEnabled());
}

TEST_F(GameplayTest, InSingleTouchModeAButtonPressStillNeverPaints) {
    OpenAndChoose("effects");
    gameplay->ButtonTouchSelect("singletouch");
    // 0.4 s outlasts the block of 0.3 s that the touch mode button sets, so the press below is not
    // simply swallowed by the block.
    runner.StepSeconds(0.4);
    UsePlainCircle(T());
    // The same press is given as a pointer and as a touch, moving together, so that neither of the
    // two roads may paint.
    engine::InputFrame frame;
    frame.pointer = {true, true, false, kOnButton};
    frame.touches = {Finger(0, TouchPhase::Began, kOnButton)};
    runner.Step(frame);
    frame.pointer = {false, true, false, kOnCanvas};
    frame.touches = {Finger(0, TouchPhase::Moved, kOnCanvas)};
    runner.Step(frame);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(GameplayTest, EachHandlerCallsTheFrameAndBlocksForItsTime) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and are
        // handed the controller.
        void (*press)(Gameplay&);
        std::vector<std::string> calls;
        bool drawingAfterPress;  // painting was on before the press
    };
    const std::vector<Case> cases{
        {"options",
         [](Gameplay& g) { g.ButtonShowOptionsPopUp(); },
         {"show PopUpOptions", "block 0.8"},
         false},
        {"close options",
         [](Gameplay& g) { g.ButtonCloseOptionsPopUp(); },
         {"close PopUpOptions", "menu click", "block 0.8"},
         true},
        {"settings",
         [](Gameplay& g) { g.ButtonSettingsClicked(); },
         {"close PopUpOptions", "block 1.2"},
         false},
        {"clear all",
         [](Gameplay& g) { g.ButtonClearAllClicked(); },
         {"close PopUpOptions", "block 0.8"},
         true},
        {"colour", [](Gameplay& g) { g.ButtonChangeColor(2); }, {"block 0.8"}, true},
    };
    OpenAndChoose("effects");
    for (const Case& c : cases) {
        calls.clear();
        // Painting is forced on before each press, so the case's last value tells whether the
        // press itself switches it off. Closing and clearing leave it alone at that moment.
        T().drawEnabled = true;
        c.press(*gameplay);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(T().drawEnabled, c.drawingAfterPress) << c.name;
        // The pause lets delayed work of this press happen now, such as the settings popup that
        // comes up within 0.45 s. Calls recorded meanwhile are wiped before the next case.
        runner.StepSeconds(1.0);
    }
}

// The checks at 0.45 s and 0.45 + 0.1 = 0.55 s enclose the half second. The loop takes both ways
// out of the options popup, first closing, then clearing.
TEST_F(GameplayTest, ClosingTheOptionsOrClearingPaintsAgainHalfASecondLater) {
    OpenAndChoose("effects");
    for (const bool clear : {false, true}) {
        gameplay->ButtonShowOptionsPopUp();
        if (clear) {
            gameplay->ButtonClearAllClicked();
        } else {
            gameplay->ButtonCloseOptionsPopUp();
        }
        runner.StepSeconds(0.45);
        EXPECT_FALSE(T().drawEnabled);
        runner.StepSeconds(0.1);
        EXPECT_TRUE(T().drawEnabled);
    }
}

// The popup must still be hidden 0.35 s after the press and be up at 0.45 s. Painting stays off
// throughout, since one popup follows the other.
TEST_F(GameplayTest, SettingsReopensTheSettingsPopupAfterAPause) {
    OpenAndChoose("effects");
    gameplay->ButtonShowOptionsPopUp();
    gameplay->ButtonSettingsClicked();
    runner.StepSeconds(0.35);
    EXPECT_FALSE(popUpSettings->ActiveSelf());
    runner.StepSeconds(0.1);
    EXPECT_TRUE(popUpSettings->ActiveSelf());
    EXPECT_FALSE(T().drawEnabled);
}

TEST_F(GameplayTest, ClearAllWithoutAHostClearsLogsAndGoesOn) {
    OpenAndChoose("effects");
    UsePlainCircle(T());
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    Touches({Finger(0, TouchPhase::Ended, kOnCanvas)});
    ASSERT_GT(PaintedPixels(), 0);
    gameplay->ButtonShowOptionsPopUp();
    gameplay->ButtonClearAllClicked();
    // No frame has run since the press, so the picture has to be cleared within the handler
    // itself.
    EXPECT_EQ(PaintedPixels(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "chaping"))
        << "the failed host call is in the log";
    EXPECT_FALSE(popUpOptions->ActiveSelf());
    // 0.6 s is past the half second after which painting returns.
    runner.StepSeconds(0.6);
    Touches({Finger(0, TouchPhase::Began, kOnCanvas)});
    EXPECT_GT(PaintedPixels(), 0) << "painting goes on after the clear";
}

TEST_F(GameplayTest, ColourButtonsChangeTheColourAndTheDrawingSound) {
    engine::HeadlessSoundSource& crayon = Source(sounds->Object(), "DrawCrayon", 4.0, true);
    // Both sources are in the list before the opening, so the first choice as well as those of the
    // colour presses is made between the two.
    sounds->DrawingSounds = {drawing, &crayon};
    OpenAndChoose("effects");
    gameplay->ButtonChangeColor(2);
    runner.StepSeconds(0.2);
    EXPECT_EQ(board->activeColorIndex, 2);
    EXPECT_EQ(T().paintColor, engine::ToRgba8(board->PaintingColors[2]));
    // Each press draws a drawing sound anew: over twenty presses both come up.
    std::set<const engine::SoundSource*> chosen;
    // If both sounds are equally likely, twenty presses miss one of them in about 1 of 524,288
    // runs (2 x 0.5 to the power of 20).
    for (int press = 0; press < 20; ++press) {
        // The remainder keeps the index within the nine colours: presses 0 to 17 go through 0 to 8
        // twice, 18 and 19 take 0 and 1.
        gameplay->ButtonChangeColor(press % 9);
        chosen.insert(sounds->soundDrawing.Get());
    }
    EXPECT_EQ(chosen, (std::set<const engine::SoundSource*>{drawing, &crayon}));
}

TEST_F(GameplayTest, HomeStopsTheOpeningAndLoadsTheHomeScreen) {
    // After 0.1 s the opening is still under way: the popup would come by 0.32 s. That is why the
    // list below has two blocks and no popup between them.
    runner.StepSeconds(0.1);
    gameplay->btnHomeClicked();
    EXPECT_EQ(calls, (std::vector<std::string>{"block 1.5", "block 1.0"}));
    // The load is carried out by the next step, so the scene is checked after it.
    runner.Step();
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene");
    EXPECT_NE(world.FindObject("HomeMarker"), nullptr);
    EXPECT_EQ(Gameplay::Instance(), nullptr) << "the controller went with its scene";
}

}  // namespace
