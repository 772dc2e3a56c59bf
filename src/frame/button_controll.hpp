#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace frame {

// A button's press feedback: the animation bool "bPointerIn" follows the finger on the button, and
// a finger that slides off makes the button non-interactable (and fires "Highlighted") so that
// lifting it elsewhere does not click. The next accepted press makes it interactable again.
class ButtonControll : public engine::Component, public engine::PointerHandler {
  public:
    bool changeInteractable = true;
    bool bPointerIn = false;
    bool bPointerUp = true;  // no press in progress; only then is a new press accepted
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> btn;

    void OnStart() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

    const engine::FieldTable& Fields() const override;

  private:
    void SetAnimationBool(bool value);
};

}  // namespace frame
