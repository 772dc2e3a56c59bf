/*
 * Passes popup, click and blocking requests on to the scene's popup manager and input blocker.
 * Both are fetched through references at each call, so an absent one turns the request into a
 * logged or silent no-op.
 */
#include "painting/scene_screen_frame.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "frame/block_clicks.hpp"
#include "frame/menu_manager.hpp"

namespace painting {

SceneScreenFrame::SceneScreenFrame(engine::World& world,
                                   engine::Ref<frame::MenuManager> menuManager)
    : world_(world), menuManager_(std::move(menuManager)) {}

// The operation text serves only the warning. Callers must test the result, which is null whenever
// the warning was written.
frame::MenuManager* SceneScreenFrame::Menus(const char* operation) {
    frame::MenuManager* manager = menuManager_.Get();
    if (manager == nullptr) {
        world_.GetLog().Warning(std::string("Gameplay: no popup manager for ") + operation);
    }
    return manager;
}

void SceneScreenFrame::ShowPopUp(engine::SceneObject& popup) {
    if (frame::MenuManager* manager = Menus("ShowPopUpMenu")) {
        manager->ShowPopUpMenu(&popup);
    }
}

void SceneScreenFrame::ClosePopUp(engine::SceneObject& popup) {
    if (frame::MenuManager* manager = Menus("ClosePopUpMenu")) {
        manager->ClosePopUpMenu(&popup);
    }
}

void SceneScreenFrame::PlayMenuClick() {
    if (frame::MenuManager* manager = Menus("btnClicked_PlaySound")) {
        manager->btnClicked_PlaySound();
    }
}

void SceneScreenFrame::BlockInputFor(float seconds) {
    frame::BlockClicks* blocker = frame::BlockClicks::Instance.Get();
    if (blocker == nullptr) {
        // The flag limits this warning to one per frame object, while a missing popup manager is
        // logged on every request.
        if (!warnedNoBlocker_) {
            warnedNoBlocker_ = true;
            world_.GetLog().Warning(
                "Gameplay: no input blocker in this scene; presses are not "
                "held off");
        }
        return;
    }
    // Blocking comes first; the delayed call then carries false, which lifts the block after the
    // given seconds.
    blocker->SetBlockAll(true);
    blocker->SetBlockAllDelay(seconds, false);
}

}  // namespace painting
