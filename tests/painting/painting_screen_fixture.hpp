#pragma once

// The real painting scene on the repository's assets, headless at the 1280 × 800 reference, with
// the pictures kept in memory and a stand-in home screen: the fixture of the tests that play the
// painting screen through touches.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/storage/memory_picture_store.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/picture_choice.hpp"
#include "game/game_components.hpp"
#include "painting/gameplay.hpp"
#include "painting/mini_game_painting.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {

class PaintingScreenTest : public WorldTest {
  protected:
    PaintingScreenTest() {
        painting::Gameplay::AktivniNadDugmetom.clear();
        frame::PictureChoice::Next() = frame::PictureChoice::BlankPaper();
        auto pictures = std::make_unique<engine::MemoryPictureStore>();
        store = pictures.get();
        world.SetPictures(std::move(pictures));
        world.SetSettings(std::make_unique<engine::MemorySettingsStore>());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world.Assets().SetImageLoader(&engine::LoadPng);
        game::RegisterGameComponents(world.Components());
        world.SetScreen({1280, 800});
        // The home screen is another screen's content; here it only has to arrive.
        world.RegisterScene("HomeScene", [](engine::World& w) { w.CreateObject("HomeMarker"); });
    }
    ~PaintingScreenTest() override {
        painting::Gameplay::AktivniNadDugmetom.clear();
        painting::MiniGamePainting::tmpDrawingTex.reset();
        frame::PictureChoice::Next() = frame::PictureChoice::BlankPaper();
    }

    // The centre of an object's widget rectangle, in screen pixels.
    engine::Vec2 Centre(const std::string& path) const {
        const engine::SceneObject* object = world.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr || object->GetComponent<engine::WidgetRect>() == nullptr) {
            return {};
        }
        const auto corners = object->GetComponent<engine::WidgetRect>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }
    void Touch(std::vector<engine::Touch> touches) {
        engine::InputFrame frame;
        frame.touches = std::move(touches);
        runner.Step(std::move(frame));
    }
    void Tap(engine::Vec2 at, std::int32_t finger = 0) {
        Touch({{finger, engine::TouchPhase::Began, at}});
        Touch({{finger, engine::TouchPhase::Ended, at}});
    }

    // The screen's opening (its sound-mode popup takes painting off), then the effects sound
    // mode chosen and `settle` seconds for the popup to close.
    void ChooseEffects(float settle = 1.0f) {
        runner.StepSeconds(1.6);
        Tap(Centre("Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonEffects"));
        runner.StepSeconds(settle);
    }
    // The painting scene loaded and its sound mode chosen.
    void OpenPaintingScreen() {
        const engine::SceneLoadStatus loaded = world.LoadScene("PaintingScene");
        ASSERT_TRUE(loaded) << loaded.error;
        ChooseEffects();
    }

    engine::MemoryPictureStore* store = nullptr;
};

}  // namespace fp::test
