#include "painting/scene_screen_frame.hpp"

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace painting {

SceneScreenFrame::SceneScreenFrame(engine::World& world, engine::Ref<engine::Component> menuManager)
    : world_(world), menuManager_(std::move(menuManager)) {}

void SceneScreenFrame::CallMenuManager(const char* operation, engine::SceneObject* popup) {
    engine::Component* manager = menuManager_.Get();
    if (manager == nullptr) {
        world_.GetLog().Warning(std::string("Gameplay: no popup manager for ") + operation);
        return;
    }
    const engine::Argument argument =
        popup != nullptr ? engine::Argument(engine::Ref<engine::SceneObject>(popup))
                         : engine::Argument();
    if (!manager->Invoke(operation, argument)) {
        world_.GetLog().Warning(std::string("Gameplay: the popup manager has no operation ") +
                                operation);
    }
}

void SceneScreenFrame::ShowPopUp(engine::SceneObject& popup) {
    CallMenuManager("ShowPopUpMenu", &popup);
}

void SceneScreenFrame::ClosePopUp(engine::SceneObject& popup) {
    CallMenuManager("ClosePopUpMenu", &popup);
}

void SceneScreenFrame::PlayMenuClick() {
    CallMenuManager("btnClicked_PlaySound", nullptr);
}

void SceneScreenFrame::BlockInputFor(float /*seconds*/) {
    if (!warnedNoBlocker_) {
        warnedNoBlocker_ = true;
        world_.GetLog().Warning(
            "Gameplay: no input blocker in this build; presses are not held off");
    }
}

}  // namespace painting
