#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/click_binding.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {

// The transition tints of a button: multiplied into its target graphic (Graphic::transitionTint).
struct ButtonColors {
    ColorF normal{1.0f, 1.0f, 1.0f, 1.0f};
    ColorF highlighted{0.96f, 0.96f, 0.96f, 1.0f};  // the mouse hovers over it
    ColorF pressed{0.78f, 0.78f, 0.78f, 1.0f};
    ColorF disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class ButtonTransition { None, ColorTint };
enum class ButtonVisual { Normal, Highlighted, Pressed, Disabled };

// A clickable widget. A click (a press that begins and ends over it, see PointerHandler) runs
// every binding of `onClick` in order, but only while the button is interactable: its own flag
// and every canvas group above it. A non-interactable button shows the disabled tint and takes
// neither the pressed tint nor clicks; the pointer hooks still reach the other components of its
// object, so one of them may make it interactable on pointer-down and the click then counts.
class Button : public Component, public PointerHandler {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    ButtonColors colors;
    // The graphic that takes the tints; the first Graphic of the button's object when unset.
    Ref<Graphic> targetGraphic;
    std::vector<ClickBinding> onClick;

    void AddBinding(SceneObject& target, std::string operation, Argument argument = {});
    void AddBinding(Component& component, std::string operation, Argument argument = {});

    bool IsInteractable() const;
    ButtonVisual Visual() const;
    // Runs the bindings as a click does, if interactable; false when it was not.
    bool Click();
    int ClickCount() const { return clickCount_; }

    void OnFrame() override { RefreshTint(); }
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    // Applies the tint of the current visual state to the target graphic.
    void RefreshTint();

  private:
    Graphic* Target() const;
    static void Remove(std::vector<std::int32_t>& ids, std::int32_t id);
    static bool Has(const std::vector<std::int32_t>& ids, std::int32_t id);

    std::vector<std::int32_t> pressing_;  // fingers whose press began here and is not over
    std::vector<std::int32_t> over_;      // fingers over it
    int clickCount_ = 0;
};

}  // namespace engine
