/*
 * Builds a painting screen in a test world and lets a test drive it frame by frame. Constructing
 * the fixture resets the shared static state, registers the scenes and loads the painting one,
 * whose builder creates the paint engine, widgets, board, sounds and controller and connects them
 * by pointer. Tests then feed input through the runner and judge the result by canvas pixels, by
 * the state of the objects or by a list of text entries. That list is shared: the recording frame
 * given to the controller appends to it, and the fixture owns it. A test that needs painting to be
 * on calls OpenAndChoose first, because loading alone leaves the opening still to run.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/headless_sound_source.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"
#include "painting/gameplay.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/screen_frame.hpp"
#include "sound/scene_music.hpp"
#include "sound/sound_manager.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {

// Writes down what the controller asks of the app frame, and opens and closes the popups as the
// popup manager would (at once, without animation).
class RecordingFrame : public painting::ScreenFrame {
  public:
    explicit RecordingFrame(std::vector<std::string>& calls) : calls_(calls) {}
    void ShowPopUp(engine::SceneObject& popup) override {
        popup.SetActive(true);
        // Entries are a verb and the object's name, such as "show PopUpSettings", so one ordered
        // list shows both which popup was meant and when.
        calls_.push_back("show " + popup.Name());
    }
    void ClosePopUp(engine::SceneObject& popup) override {
        popup.SetActive(false);
        calls_.push_back("close " + popup.Name());
    }
    void PlayMenuClick() override { calls_.push_back("menu click"); }
    void BlockInputFor(float seconds) override {
        // Keeps the first three characters of the fixed six-decimal text: 0.5 becomes "0.500000"
        // and is written as "block 0.5". The rest is cut off, not rounded, so 0.25 gives "block
        // 0.2", and a test must expect that form.
        calls_.push_back("block " + std::to_string(seconds).substr(0, 3));
    }

  private:
    // Refers to the fixture's list without owning it, so the list has to outlive the last call
    // made on the frame.
    std::vector<std::string>& calls_;
};

// The painting screen on a 200 × 100 screen whose pixels lie over canvas pixels: the paint
// engine, the board with a nine-colour palette, one widget tagged "BUTTON" over screen pixels
// 0..39 × 0..39, the two popups, a sound manager with headless sources and the controller with a
// recording frame. Nothing has run yet: the first Step starts the opening.
class GameplayTest : public WorldTest {
  protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    // Both points are pixel middles. This one falls inside the 40 × 40 button; kOnCanvas, with x
    // at 120.5, lies well to the right of it.
    static constexpr engine::Vec2 kOnButton{20.5f, 20.5f};
    static constexpr engine::Vec2 kOnCanvas{120.5f, 50.5f};

    // The statics are set here as well as in the destructor, because they outlive a fixture and
    // other tests in the same process may have changed them. All of it comes before LoadScene, so
    // that the scene's hooks already find the starting values and the settings store.
    GameplayTest() {
        painting::Gameplay::AktivniNadDugmetom.clear();
        sound::SoundManager::soundOn = 1;
        sound::SoundManager::musicOn = 1;
        world.SetSettings(std::make_unique<engine::MemorySettingsStore>());
        world.RegisterScene("HomeScene", [](engine::World& w) { w.CreateObject("HomeMarker"); });
        // Makes a frame as long as a fixed step, so that each frame brings one fixed step's worth
        // of time.
        runner.SetFrameSeconds(world.Time().fixedDeltaTime);
        // Built as a scene, so that creation hooks run once every field is set.
        world.RegisterScene("PaintingScene", [this](engine::World&) { Build(); });
        // A constructor cannot use the ASSERT macros, which return from the function. A failed
        // load is therefore reported but does not stop the test body from running.
        EXPECT_TRUE(world.LoadScene("PaintingScene"));
    }

    // The order matters: the paint scene comes first because the board and the controller use its
    // engine and camera, and the controller comes last because it takes pointers to nearly
    // everything made before it.
    void Build() {
        paint::CanvasSceneOptions options;
        options.width = kWidth;
        options.height = kHeight;
        scene = paint::BuildCanvasScene(world, options);

        world.CreateObject("EventSystem").AddComponent<engine::WidgetEventSystem>();
        engine::RootCanvas& root = engine::RootCanvas::Create(world, "Canvas");
        // The reference size equals the canvas size, so on a screen of that size one widget unit
        // is one pixel.
        root.SetReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        engine::SceneObject& button = world.CreateObject("ButtonOptions", &root.Object());
        button.tag = "BUTTON";
        auto& rect = button.AddComponent<engine::WidgetRect>();
        // With anchors, pivot and position all zero, the size alone places the button: it runs
        // from 0 to 40 on both axes.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSizeDelta({40.0f, 40.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        button.AddComponent<engine::Image>();
        popUpOptions = &Widget(root.Object(), "PopUpOptions");
        popUpSettings = &Widget(root.Object(), "PopUpSettings");
        popUpOptions->SetActive(false);
        popUpSettings->SetActive(false);

        engine::SceneObject& boardObject = world.CreateObject("MiniGame_Painting");
        engine::SceneObject& colors = world.CreateObject("Colors", &boardObject);
        for (int i = 1; i <= 9; ++i) {
            world.CreateObject("Color0" + std::to_string(i), &colors);
        }
        board = &boardObject.AddComponent<painting::MiniGamePainting>();
        // The same engine that T() and PaintedPixels look at, so what the board paints shows up in
        // the tests' pixel checks.
        board->paintEngine = scene.tiskora;
        board->brush = engine::MakeTexture(4, 4);
        for (int i = 0; i < 9; ++i) {
            // Red rises by 0.1 per entry while blue falls, from {0.0, 0.2, 0.9} to {0.8, 0.2,
            // 0.1}, so no two palette entries are alike and a test can tell which one was picked.
            const auto channel = static_cast<float>(i) / 10.0f;
            board->PaintingColors.push_back({channel, 0.2f, 0.9f - channel, 1.0f});
        }

        engine::SceneObject& soundObject = world.CreateObject("SoundManager");
        // Music and drawing sound loop and so last until something stops them; the click ends by
        // itself after 0.1 s.
        music = &Source(soundObject, "GameplayMusic", 30.0, true);
        click = &Source(soundObject, "ButtonClick", 0.1, false);
        drawing = &Source(soundObject, "DrawBrush", 4.0, true);
        sounds = &soundObject.AddComponent<sound::SoundManager>();
        sounds->gameplayMusic = music;
        sounds->ButtonClick = click;
        // With a single entry, any choice from the list can only land on `drawing`.
        sounds->DrawingSounds = {drawing};

        // The music follows the painting fingers, as the painting screen's scene file declares.
        world.CreateObject("Screen").AddComponent<sound::SceneMusic>().resumesCutShortFade = true;
        cover = &world.CreateObject("bgDestroy");
        cover->SetActive(false);
        engine::SceneObject& cameraObject = *scene.cameraObject;
        singleImage = &Widget(root.Object(), "ButtonSingleTouch").AddComponent<engine::Image>();
        multiImage = &Widget(root.Object(), "ButtonMultiTouch").AddComponent<engine::Image>();
        noSoundImage = &Widget(root.Object(), "NoSound").AddComponent<engine::Image>();
        musicImage = &Widget(root.Object(), "Music").AddComponent<engine::Image>();
        effectsImage = &Widget(root.Object(), "Effects").AddComponent<engine::Image>();
        gameplay = &cameraObject.AddComponent<painting::Gameplay>();
        gameplay->mgPainting = board;
        gameplay->PopUpOptions = popUpOptions;
        gameplay->PopUpSettings = popUpSettings;
        gameplay->bgDestroy = cover;
        gameplay->ButtonSingleTouchImg = singleImage;
        gameplay->ButtonMoultitouchImg = multiImage;
        gameplay->btnPlayNoSoundImg = noSoundImage;
        gameplay->btnPlayMusicImg = musicImage;
        gameplay->btnPlaySFXImg = effectsImage;
        gameplay->ActiveColor = kModeTint;
        gameplay->ActiveColor2 = kTouchTint;
        gameplay->SetScreenFrame(std::make_unique<RecordingFrame>(calls));
    }

    // Runs before the base class is torn down, so the static texture handle is let go before the
    // fixture's world goes.
    ~GameplayTest() override {
        painting::Gameplay::AktivniNadDugmetom.clear();
        painting::MiniGamePainting::tmpDrawingTex.reset();
        sound::SoundManager::soundOn = 1;
        sound::SoundManager::musicOn = 1;
    }

    engine::SceneObject& Widget(engine::SceneObject& parent, std::string name) {
        engine::SceneObject& object = world.CreateObject(std::move(name), &parent);
        object.AddComponent<engine::WidgetRect>();
        return object;
    }

    engine::HeadlessSoundSource& Source(engine::SceneObject& parent, std::string name,
                                        double seconds, bool loop) {
        // The object gets a copy of `name` first; the clip may take it by move only afterwards,
        // since a moved-from string no longer holds a dependable value.
        auto& source =
            world.CreateObject(name, &parent).AddComponent<engine::HeadlessSoundSource>();
        source.SetClip(engine::MakeAudioClip(std::move(name), seconds));
        source.SetLoop(loop);
        return source;
    }

    // Runs the opening and picks a sound mode, then waits until painting is on again.
    void OpenAndChoose(const std::string& mode) {
        runner.StepSeconds(1.6);
        gameplay->ButtonPlaySelect(mode);
        runner.StepSeconds(0.6);
        // Drops what the opening and the choice recorded, so a test compares `calls` with its own
        // actions only.
        calls.clear();
    }

    static engine::Touch Finger(std::int32_t id, engine::TouchPhase phase, engine::Vec2 at) {
        return {id, phase, at};
    }
    // One call is one frame, and the list is all the touches that frame holds. A stroke therefore
    // takes several calls, one for each phase or move, and two fingers at once go into the same
    // list.
    void Touches(std::vector<engine::Touch> touches) {
        engine::InputFrame frame;
        frame.touches = std::move(touches);
        runner.Step(std::move(frame));
    }

    paint::Tiskora& T() { return *scene.tiskora; }
    // Painted pixels (not white) on the canvas.
    int PaintedPixels() const {
        int count = 0;
        const auto& pixels = scene.tiskora->pixels;
        // Steps through four bytes per pixel and leaves out a trailing partial one. Alpha is
        // ignored: (255, 255, 254) counts as painted, while white counts as unpainted whatever its
        // alpha. An empty buffer gives 0.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            count += (pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255) ? 1 : 0;
        }
        return count;
    }

    // The two tints differ in every colour channel, so a test can tell which of the controller's
    // two active colours an image was given.
    static constexpr engine::ColorF kModeTint{1.0f, 0.8f, 0.2f, 1.0f};
    static constexpr engine::ColorF kTouchTint{0.3f, 0.9f, 0.4f, 1.0f};

    std::vector<std::string> calls;
    paint::CanvasScene scene;
    // These pointers are filled in by Build and are null before it. They own nothing: the objects
    // belong to the world, and a pointer is good only as long as its object exists.
    painting::MiniGamePainting* board = nullptr;
    painting::Gameplay* gameplay = nullptr;
    sound::SoundManager* sounds = nullptr;
    engine::HeadlessSoundSource* music = nullptr;
    engine::HeadlessSoundSource* click = nullptr;
    engine::HeadlessSoundSource* drawing = nullptr;
    engine::SceneObject* popUpOptions = nullptr;
    engine::SceneObject* popUpSettings = nullptr;
    engine::SceneObject* cover = nullptr;
    engine::Image* singleImage = nullptr;
    engine::Image* multiImage = nullptr;
    engine::Image* noSoundImage = nullptr;
    engine::Image* musicImage = nullptr;
    engine::Image* effectsImage = nullptr;
};

}  // namespace fp::test
