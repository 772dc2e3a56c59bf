#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine {
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace frame {

// The grown-ups' check before anything leaves the game (a store page, the privacy page, more
// games). The popup shows coloured circles and, in words only, which one to press and hold:
// "press and hold the BLUE circle for two seconds". Holding the named circle fills it; once it is
// full the way out opens. A child who cannot read picks the right circle only by chance and must
// then keep holding it; pressing another circle closes the check, and letting go early empties
// the circle. The circle is drawn anew each time the check opens.
//
// Scene: the popup object carries this, a `Menu` and its animator; `rings` are the circles, each
// with a `GrownUpsHoldRing` and a child "Fill" that grows from nothing to full scale while held;
// `ringNames` are their colours in words.
class GrownUpsCheck : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> rings;
    std::vector<std::string> ringNames;
    engine::Ref<engine::Text> instruction;
    float holdSeconds = 2.0f;

    // Shows the check; `leave` runs once it is passed. A newer request replaces a pending one.
    void Ask(std::function<void()> leave);
    // Operations for buttons: open a link, or a page of the host application, after the check.
    void OpenUrl(std::string url);
    void CallHostPage(std::string method);
    // Opens a popup of the grown-ups (the sound switches) after the check.
    void OpenPopUp(engine::SceneObject* popup);
    // Closes the check without leaving (its close button, a wrong circle).
    void Cancel();

    void RingPressed(std::int32_t index);
    void RingReleased(std::int32_t index);

    bool IsAsking() const;
    std::int32_t TargetRing() const { return target_; }
    // How far the named circle is filled, 0..1.
    float HoldProgress() const;

    void OnFrame() override;

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

  private:
    void Show();
    void Close();
    void SetFill(std::int32_t index, float amount);

    std::function<void()> leave_;
    std::int32_t target_ = 0;
    std::int32_t held_ = -1;
    float heldFor_ = 0.0f;
};

// One circle of the check: forwards its presses to the check.
class GrownUpsHoldRing : public engine::Component, public engine::PointerHandler {
  public:
    engine::Ref<GrownUpsCheck> check;
    std::int32_t index = 0;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

    const engine::FieldTable& Fields() const override;
};

// The check of the current screen, shown or not; null when the screen has none.
GrownUpsCheck* FindGrownUpsCheck(const engine::World& world);
// Opens the link once a grown-up has passed the check. Without a check on the screen the link
// stays closed (with a warning): nothing leaves the game unasked.
void OpenLinkAfterGrownUpsCheck(engine::World& world, std::string url);
// Shows the popup through the popup manager once a grown-up has passed the check; without a
// check on the screen it stays closed (with a warning).
void ShowPopUpAfterGrownUpsCheck(engine::World& world, engine::SceneObject* popup);

}  // namespace frame
