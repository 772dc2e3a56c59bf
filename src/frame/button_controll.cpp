/*
 * Tracks one press at a time through two flags and mirrors it to the animator. OnPointerDown opens
 * a press, OnPointerExit ends the visual state, and only OnPointerUp makes the component ready for
 * another press. The animator and button are fetched at start, and either may be absent.
 */
#include "frame/button_controll.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"

namespace frame {

void ButtonControll::OnStart() {
    anim = GetComponent<engine::Animator>();
    btn = GetComponent<engine::Button>();
}

void ButtonControll::SetAnimationBool(bool value) {
    if (engine::Animator* animator = anim.Get()) {
        animator->SetBool("bPointerIn", value);
    }
}

void ButtonControll::OnPointerDown(const engine::PointerEvent&) {
    engine::Button* button = btn.Get();
    // With changeInteractable set, a non-interactable button is the state a slide-off leaves
    // behind, so the press must go on to restore it. Without it, the button was disabled elsewhere
    // and stays so.
    if (!changeInteractable && button != nullptr && !button->interactable) {
        return;
    }
    if (!bPointerUp) {
        return;
    }
    if (button != nullptr) {
        button->interactable = true;
    }
    bPointerIn = true;
    bPointerUp = false;
    SetAnimationBool(true);
}

void ButtonControll::OnPointerUp(const engine::PointerEvent&) {
    bPointerIn = false;
    bPointerUp = true;
    SetAnimationBool(false);
}

// Leaves bPointerUp alone, so after down and exit a second down is refused until the up arrives.
// The button is disabled on exit whether or not a press is in progress.
void ButtonControll::OnPointerExit(const engine::PointerEvent&) {
    bPointerIn = false;
    SetAnimationBool(false);
    if (changeInteractable) {
        if (engine::Button* button = btn.Get()) {
            button->interactable = false;
        }
        if (engine::Animator* animator = anim.Get()) {
            animator->SetTrigger("Highlighted");
        }
    }
}

const engine::FieldTable& ButtonControll::Fields() const {
    static const auto table = engine::Fields<ButtonControll>()
                                  .Add("changeInteractable", &ButtonControll::changeInteractable)
                                  .Add("bPointerIn", &ButtonControll::bPointerIn)
                                  .Add("bPointerUp", &ButtonControll::bPointerUp)
                                  .Add("anim", &ButtonControll::anim)
                                  .Add("btn", &ButtonControll::btn)
                                  .Build();
    return table;
}

}  // namespace frame
