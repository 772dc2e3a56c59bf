/*
 * Turns pointer events into a visual state and into clicks. The enter, exit, down and up hooks
 * keep two lists of pointer ids, and Visual derives the state from them and from the interactable
 * flags whenever it is asked, so no state is stored that could go stale. RefreshTint copies the
 * matching colour to the target graphic, both after those four events and every frame, which also
 * picks up changes made to a canvas group. Click runs the bindings.
 */
#include "engine/ui/button.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

void Button::AddBinding(SceneObject& target, std::string operation, Argument argument) {
    // The empty component reference makes ClickBinding::Run send the operation to the whole object
    // as a message.
    onClick.push_back(ClickBinding{Ref<SceneObject>(target), std::move(operation),
                                   std::move(argument), Ref<Component>()});
}

void Button::AddBinding(Component& component, std::string operation, Argument argument) {
    onClick.push_back(ClickBinding{Ref<SceneObject>(component.Object()), std::move(operation),
                                   std::move(argument), Ref<Component>(component)});
}

bool Button::IsInteractable() const {
    return interactable && GroupStateOf(Object()).interactable;
}

ButtonVisual Button::Visual() const {
    if (!IsInteractable()) {
        return ButtonVisual::Disabled;
    }
    // One and the same pointer must have pressed here and still be over the button. With
    // `pressing_` {1} and `over_` {2}, finger 1 has slid off, so the button does not look pressed.
    for (std::int32_t id : pressing_) {
        if (Has(over_, id)) {
            return ButtonVisual::Pressed;
        }
    }
    // Only the mouse highlights: a finger that is over the button without a press leaves it
    // Normal.
    return Has(over_, kMousePointerId) ? ButtonVisual::Highlighted : ButtonVisual::Normal;
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    // Counted before the handlers run, so a handler that reads ClickCount() sees this click
    // included.
    ++clickCount_;
    // A copy: a handler may change the bindings or destroy this button.
    const std::vector<ClickBinding> bindings = onClick;
    // Fetched before the loop for the same reason as the copy: once a handler has run, no member
    // of this button may be touched.
    World& world = GetWorld();
    for (const ClickBinding& binding : bindings) {
        binding.Run(world.GetLog());
    }
    return true;
}

Graphic* Button::Target() const {
    if (Graphic* graphic = targetGraphic.Get()) {
        return graphic;
    }
    // Looked up on each call, so nothing has to be updated when the object's graphics change.
    return Object().GetComponent<Graphic>();
}

void Button::RefreshTint() {
    if (transition != ButtonTransition::ColorTint) {
        return;
    }
    Graphic* target = Target();
    if (target == nullptr) {
        return;
    }
    switch (Visual()) {
        case ButtonVisual::Normal:
            target->transitionTint = colors.normal;
            break;
        case ButtonVisual::Highlighted:
            target->transitionTint = colors.highlighted;
            break;
        case ButtonVisual::Pressed:
            target->transitionTint = colors.pressed;
            break;
        case ButtonVisual::Disabled:
            target->transitionTint = colors.disabled;
            break;
    }
}

void Button::OnPointerEnter(const PointerEvent& event) {
    // Keeps each id in the list once, even if the same pointer enters twice.
    if (!Has(over_, event.fingerId)) {
        over_.push_back(event.fingerId);
    }
    RefreshTint();
}

void Button::OnPointerExit(const PointerEvent& event) {
    Remove(over_, event.fingerId);
    RefreshTint();
}

void Button::OnPointerDown(const PointerEvent& event) {
    // The press is noted even when not interactable: it only shows once the button is.
    if (!Has(pressing_, event.fingerId)) {
        pressing_.push_back(event.fingerId);
    }
    RefreshTint();
}

void Button::OnPointerUp(const PointerEvent& event) {
    Remove(pressing_, event.fingerId);
    RefreshTint();
}

// Whether the button is interactable is decided now, not at the time of the press.
void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Remove(std::vector<std::int32_t>& ids, std::int32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

bool Button::Has(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace engine
