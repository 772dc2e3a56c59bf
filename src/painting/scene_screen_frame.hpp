#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "painting/screen_frame.hpp"

namespace engine {
class World;
}

namespace painting {

// The app frame of the loaded scene: the popup manager the controller was given, reached through
// its operations, and the scene's input blocker.
class SceneScreenFrame : public ScreenFrame {
  public:
    SceneScreenFrame(engine::World& world, engine::Ref<engine::Component> menuManager);

    void ShowPopUp(engine::SceneObject& popup) override;
    void ClosePopUp(engine::SceneObject& popup) override;
    void PlayMenuClick() override;
    void BlockInputFor(float seconds) override;

  private:
    void CallMenuManager(const char* operation, engine::SceneObject* popup);

    engine::World& world_;
    engine::Ref<engine::Component> menuManager_;
    bool warnedNoBlocker_ = false;
};

}  // namespace painting
