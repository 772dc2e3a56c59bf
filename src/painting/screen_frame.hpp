#pragma once

namespace engine {
class SceneObject;
}

namespace painting {

// What the painting screen asks of the app frame around it: its popups, the popup manager's
// button click, and the input blocker. The controller holds one; a test can put in a recorder.
class ScreenFrame {
  public:
    virtual ~ScreenFrame() = default;

    // ShowPopUpMenu / ClosePopUpMenu of the popup manager.
    virtual void ShowPopUp(engine::SceneObject& popup) = 0;
    virtual void ClosePopUp(engine::SceneObject& popup) = 0;
    // btnClicked_PlaySound of the popup manager.
    virtual void PlayMenuClick() = 0;
    // The blocker's pair: block all input now and let it through `seconds` after the latest call.
    virtual void BlockInputFor(float seconds) = 0;
};

}  // namespace painting
