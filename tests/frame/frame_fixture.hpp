#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "frame/back_button_seed.hpp"
#include "frame/block_clicks.hpp"
#include "frame/escape_button_manager.hpp"
#include "frame/home_scene.hpp"
#include "frame/menu.hpp"
#include "frame/menu_manager.hpp"
#include "frame/rate.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {

// The frame's process-wide state back to a fresh run: every test is a new start of the game.
inline void ResetFrameProcessState() {
    engine::ProcessValues::Reset();
    frame::BlockClicks::Instance = nullptr;
    frame::HomeScene::Instance = nullptr;
}

// A World with settings in memory, a link opener that records, and the frame's process-wide state
// reset. `BuildScreen` lays out the parts a screen built by code shares with the scene files: the
// main camera, "Canvas" with the popup manager, its "BlockAll" overlay and the popups under
// "Canvas/PopUps" (each with a Menu and no animator: tests call MenuOpened / MenuClosed).
class FrameTest : public WorldTest {
  protected:
    FrameTest() {
        ResetFrameProcessState();
        auto store = std::make_unique<engine::MemorySettingsStore>();
        settings = store.get();
        world.SetSettings(std::move(store));
        auto opener = std::make_unique<engine::HeadlessPlatformServices>();
        platform = opener.get();
        world.SetPlatform(std::move(opener));
    }
    ~FrameTest() override { ResetFrameProcessState(); }

    struct Screen {
        engine::SceneObject* camera = nullptr;
        engine::SceneObject* canvas = nullptr;
        frame::MenuManager* manager = nullptr;
        engine::CanvasGroup* blockAll = nullptr;
        engine::SceneObject* popUps = nullptr;
    };

    static Screen BuildScreen(engine::World& w, const std::vector<std::string>& popups,
                              std::string_view screenName = "HomeScene") {
        Screen screen;
        screen.camera = &w.CreateObject("Main Camera");
        screen.camera->tag = "MainCamera";
        screen.camera->AddComponent<engine::Camera>();
        screen.canvas = &w.CreateObject("Canvas");
        screen.manager = &screen.canvas->AddComponent<frame::MenuManager>();
        screen.popUps = &w.CreateObject("PopUps", screen.canvas);
        for (const std::string& name : popups) {
            engine::SceneObject& popup = w.CreateObject(name, screen.popUps);
            popup.AddComponent<frame::Menu>();
            popup.SetActive(false);
        }
        // What the scene files of the two screens declare: their back entry, and the rate
        // prompt at home.
        if (screenName == "HomeScene") {
            screen.manager->asksForRating = true;
            w.CreateObject("Screen").AddComponent<frame::BackButtonSeed>().entry = "ExitGame";
        } else if (screenName == "PaintingScene") {
            w.CreateObject("Screen").AddComponent<frame::BackButtonSeed>().entry = "btnHomeClicked";
        }
        engine::SceneObject& block = w.CreateObject("BlockAll", screen.canvas);
        screen.blockAll = &block.AddComponent<engine::CanvasGroup>();
        screen.blockAll->blocksRaycasts = false;
        return screen;
    }

    // Adds the message popup's texts below "Canvas/PopUps/PopUpMessage".
    static void AddMessageTexts(engine::World& w, engine::SceneObject& popup) {
        engine::SceneObject& holder = w.CreateObject("AnimationHolder", &popup);
        engine::SceneObject& body = w.CreateObject("Body", &holder);
        engine::SceneObject& header = w.CreateObject("HeaderHolder", &body);
        w.CreateObject("TextHeader", &header).AddComponent<engine::Text>();
        engine::SceneObject& content = w.CreateObject("ContentHolder", &body);
        engine::SceneObject& textBg = w.CreateObject("TextBG", &content);
        w.CreateObject("TextMessage", &textBg).AddComponent<engine::Text>();
    }

    std::vector<std::string> Stack() const {
        return frame::EscapeButtonManager::EscapeButonFunctionStack.Entries();
    }

    engine::MemorySettingsStore* settings = nullptr;
    engine::HeadlessPlatformServices* platform = nullptr;
};

}  // namespace fp::test
