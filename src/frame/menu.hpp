#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Animator;
class CanvasGroup;
class World;
}  // namespace engine

namespace frame {

// One popup's open and close animation. The popup's state machine answers the triggers "tOpen"
// and "tClose"; its clips call MenuOpened / MenuClosed at their ends. While a clip runs the
// full-screen blocker "BlockAll" of the popup's root canvas (else "Canvas/BlockAll") catches all
// input, so nothing in or under a half-open popup can be pressed.
class Menu : public engine::Component {
  public:
    engine::Ref<engine::Animator> _animtor;
    engine::Ref<engine::CanvasGroup> BlockAll;
    // The operation of the screen's controller (on the main camera's object) that the back
    // button runs to close this popup; empty: the popup manager closes it.
    std::string backOperation;

    void OnCreate() override;
    void OnStart() override;

    void OpenMenu();
    void CloseMenu();
    void MenuOpened();
    void MenuClosed();
    void ResetObject();
    void DisableObject(std::string objectName);

    // From OpenMenu or CloseMenu to the end of that animation (MenuOpened, MenuClosed), while the
    // popup is on the screen.
    bool Animating() const;

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

  private:
    engine::CanvasGroup* Blocker();
    engine::CanvasGroup* OwnBlocker();
    void StartNow(engine::Animator& animator);
    void SetBlocking(bool blocking);

    // From the end of the opening (MenuOpened) to the next CloseMenu; a popup deactivated
    // without closing stays open in its state machine, and so here.
    bool opened_ = false;
    bool animating_ = false;
};

// Whether any popup of the scene is opening or closing. The input blocker is shared by the
// popups and the short blocks after a press: whoever lets input through first checks this, so
// that the end of one does not open a half-drawn popup to touches.
bool PopUpAnimating(const engine::World& world);

}  // namespace frame
