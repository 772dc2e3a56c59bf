// The real painting scene file, loaded headless at 1280 x 800 and played as a child would: the
// settings popup at the start, "effects", a finger painting the rainbow, a touch that starts on a
// palette button and never paints, two fingers in two colours, clearing, and the way home.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/widget_rect.hpp"
#include "game/game_components.hpp"
#include "paint/tiskora.hpp"
#include "painting/gameplay.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/painting_screen_fixture.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_manager_object.hpp"

namespace {

using engine::TouchPhase;
using painting::Gameplay;
using painting::MiniGamePainting;

class PaintingScenePlay : public fp::test::PaintingScreenTest {
  protected:
    PaintingScenePlay() {
        const engine::SceneLoadStatus loaded = world.LoadScene("PaintingScene");
        EXPECT_TRUE(loaded) << loaded.error;
        gameplay = Gameplay::Instance();
        EXPECT_NE(gameplay, nullptr);
        if (gameplay != nullptr) {
            board = gameplay->mgPainting.Get();
            engine = board->paintEngine.Get();
        }
    }

    engine::Rgba8 Pixel(engine::Vec2 screen) const {
        const int x = static_cast<int>(screen.x);
        const int y = static_cast<int>(screen.y);
        const std::size_t at = (static_cast<std::size_t>(y) * engine->TexWidth() + x) * 4;
        return {engine->pixels[at], engine->pixels[at + 1], engine->pixels[at + 2], 255};
    }
    static bool White(engine::Rgba8 c) { return c.r == 255 && c.g == 255 && c.b == 255; }
    bool Blocked() const {
        return world.FindObject("BlockAll")->GetComponent<engine::CanvasGroup>()->blocksRaycasts;
    }

    Gameplay* gameplay = nullptr;
    MiniGamePainting* board = nullptr;
    paint::Tiskora* engine = nullptr;
};

TEST_F(PaintingScenePlay, AChildChoosesEffectsPaintsInColoursClearsAndGoesHome) {
    ASSERT_NE(engine, nullptr);
    const engine::SceneObject* settings = world.FindPath("Canvas/PopUps/PopUpSettings");
    runner.StepSeconds(0.2);
    EXPECT_TRUE(Blocked()) << "input is held off while the screen opens";
    EXPECT_TRUE(world.FindPath("Canvas/bgDestroy")->ActiveSelf());
    runner.StepSeconds(1.4);  // 1.6 s
    EXPECT_FALSE(Blocked());
    ASSERT_TRUE(settings->ActiveInHierarchy()) << "the settings popup opens at the start";
    EXPECT_EQ(world.FindPath("Canvas/bgDestroy"), nullptr) << "the cover is gone";
    EXPECT_EQ(engine->TexWidth(), 1280);
    EXPECT_EQ(engine->TexHeight(), 800);
    EXPECT_FALSE(engine->drawEnabled);

    // A finger on the canvas behind the popup paints nothing.
    const engine::Vec2 middle{640.5f, 420.5f};
    Tap({200.5f, 600.5f}, 1);
    EXPECT_TRUE(White(Pixel({200.5f, 600.5f})));

    Tap(Centre("Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonEffects"));
    EXPECT_TRUE(gameplay->bSoundOn);
    EXPECT_FALSE(gameplay->bMusicOn);
    runner.StepSeconds(1.0);
    EXPECT_FALSE(settings->ActiveInHierarchy());
    EXPECT_TRUE(engine->drawEnabled);
    EXPECT_FALSE(Blocked());

    // The rainbow is selected at the start: a stroke paints in its current colour.
    EXPECT_EQ(board->activeColorIndex, MiniGamePainting::kRainbowIndex);
    Touch({{0, TouchPhase::Began, middle}});
    Touch({{0, TouchPhase::Moved, {middle.x + 60.0f, middle.y}}});
    Touch({{0, TouchPhase::Ended, {middle.x + 60.0f, middle.y}}});
    EXPECT_FALSE(White(Pixel(middle)));
    EXPECT_FALSE(White(Pixel({middle.x + 30.0f, middle.y}))) << "a joined line";

    // A touch that starts on the yellow swatch and slides onto the canvas never paints (nor
    // chooses, since it is not let go on the swatch); a tap on the swatch chooses yellow.
    const engine::Vec2 yellow = Centre(MiniGamePainting::PaletteButtonPath(2));
    const engine::Vec2 slid{yellow.x, yellow.y + 150.0f};
    Touch({{0, TouchPhase::Began, yellow}});
    Touch({{0, TouchPhase::Moved, slid}});
    Touch({{0, TouchPhase::Ended, slid}});
    EXPECT_TRUE(White(Pixel(slid)));
    EXPECT_TRUE(Gameplay::AktivniNadDugmetom.empty());
    runner.StepSeconds(0.5);
    Tap(yellow);
    runner.StepSeconds(0.2);  // the four animation steps
    EXPECT_EQ(board->activeColorIndex, 2);
    EXPECT_EQ(engine->paintColor, engine::ToRgba8(board->PaintingColors[2]));
    EXPECT_GT(world.FindPath(MiniGamePainting::PaletteButtonPath(2))->localScale.x, 1.15f);
    runner.StepSeconds(1.0);

    // Two fingers at once, in yellow.
    const engine::Vec2 left{300.5f, 450.5f};
    const engine::Vec2 right{1000.5f, 450.5f};
    Touch({{0, TouchPhase::Began, left}, {1, TouchPhase::Began, right}});
    Touch({{0, TouchPhase::Ended, left}, {1, TouchPhase::Ended, right}});
    for (const engine::Vec2 at : {left, right}) {
        const engine::Rgba8 c = Pixel(at);
        EXPECT_GT(c.r, 200);
        EXPECT_GT(c.g, 150);
        EXPECT_LT(c.b, 80) << "yellow at " << at.x;
    }

    // Options, then clear all: a white canvas, and painting goes on after.
    Tap(Centre("Canvas/ButtonOptions"));
    runner.StepSeconds(1.0);
    EXPECT_FALSE(engine->drawEnabled);
    Tap(Centre("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonClearAll"));
    for (const engine::Vec2 at : {middle, left, right}) {
        EXPECT_TRUE(White(Pixel(at)));
    }
    runner.StepSeconds(1.0);
    EXPECT_TRUE(engine->drawEnabled);

    // Home.
    Tap(Centre("Canvas/ButtonHome"));
    runner.StepFrames(3);
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene");
    EXPECT_NE(world.FindObject("HomeMarker"), nullptr);
    // Nothing went wrong on the way but the host call of the clear button, which the desktop
    // has no host for.
    for (const auto& entry : log.Entries()) {
        if (entry.level != engine::LogLevel::Info &&
            entry.message.find("chaping") == std::string::npos) {
            ADD_FAILURE() << entry.message;
        }
    }
    EXPECT_EQ(Gameplay::Instance(), nullptr);
    EXPECT_TRUE(MiniGamePainting::tmpDrawingTex) << "the picture is kept for the next visit";
}

// With the run's sound manager: the drawing sound follows the painting fingers, and a finger
// resting on a button neither paints nor counts as painting.
TEST_F(PaintingScenePlay, TheDrawingSoundFollowsThePaintingFingersNotTheButtonFingers) {
    ASSERT_NE(engine, nullptr);
    sound::SoundManager& sounds = sound::BuildSoundManagerObject(
        world, world.Audio(), std::filesystem::path(FP_SOURCE_DIR) / "assets" / "sounds");
    ChooseEffects();
    ASSERT_TRUE(engine->drawEnabled);
    const auto drawing = [&] {
        const engine::SoundSource* source = sounds.soundDrawing.Get();
        return source != nullptr && source->IsPlaying();
    };
    ASSERT_NE(sounds.soundDrawing.Get(), nullptr) << "a drawing sound was chosen at the start";

    const engine::Vec2 button = Centre("Canvas/ButtonSingleTouch");
    Touch({{0, TouchPhase::Began, button}});
    EXPECT_FALSE(drawing()) << "a finger on a button is not painting";
    const engine::Vec2 canvas{500.5f, 420.5f};
    Touch({{0, TouchPhase::Stationary, button}, {1, TouchPhase::Began, canvas}});
    EXPECT_TRUE(drawing()) << "one finger on a button, another painting";
    Touch({{0, TouchPhase::Stationary, button}, {1, TouchPhase::Ended, canvas}});
    Touch({{0, TouchPhase::Moved, {500.5f, 600.5f}}});
    EXPECT_FALSE(drawing()) << "the button finger slid onto the canvas: still not painting";
    EXPECT_TRUE(White(Pixel({500.5f, 600.5f})));
    Touch({{0, TouchPhase::Ended, {500.5f, 600.5f}}});
    EXPECT_FALSE(drawing());
    EXPECT_TRUE(Gameplay::AktivniNadDugmetom.empty());
}

}  // namespace
