#pragma once

#include "engine/core/ref.hpp"
#include "painting/screen_frame.hpp"

namespace engine {
class World;
}

namespace frame {
class MenuManager;
}

namespace painting {

// The app frame of the loaded scene: the popup manager the controller was given in the scene, and
// the scene's input blocker (`Instance` of BlockClicks).
class SceneScreenFrame : public ScreenFrame {
  public:
    SceneScreenFrame(engine::World& world, engine::Ref<frame::MenuManager> menuManager);

    void ShowPopUp(engine::SceneObject& popup) override;
    void ClosePopUp(engine::SceneObject& popup) override;
    void PlayMenuClick() override;
    void BlockInputFor(float seconds) override;

  private:
    frame::MenuManager* Menus(const char* operation);

    engine::World& world_;
    engine::Ref<frame::MenuManager> menuManager_;
    bool warnedNoBlocker_ = false;
};

}  // namespace painting
