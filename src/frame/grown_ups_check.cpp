/*
 * Holds back a stored action until the named circle has been held long enough. Ask keeps the
 * action in leave_ and picks the target circle; OpenUrl, CallHostPage and OpenPopUp wrap their
 * work in a function and hand it to Ask. GrownUpsHoldRing passes pointer events to RingPressed and
 * RingReleased, which set or clear held_, and OnFrame counts time while held_ is set. A full count
 * closes the popup and runs the action; a wrong circle or Cancel drops it.
 */
#include "frame/grown_ups_check.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "frame/frame_host.hpp"
#include "frame/menu.hpp"
#include "frame/menu_manager.hpp"

namespace frame {

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void GrownUpsCheck::Ask(std::function<void()> leave) {
    leave_ = std::move(leave);
    const bool showing = Object().ActiveInHierarchy();
    const auto count = static_cast<std::int32_t>(rings.size());
    // A request made while the popup is up keeps the circle already named, so the words on screen
    // don't change under the reader.
    if (!showing) {
        target_ = count > 0 ? GetWorld().GetRandom().Range(0, count) : 0;
    }
    // Time held for an earlier request must not count towards the new one.
    held_ = -1;
    heldFor_ = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        SetFill(i, 0.0f);
    }
    if (engine::Text* text = instruction.Get()) {
        // With fewer names than circles the colour stays empty instead of reading past the end of
        // ringNames.
        const std::string colour =
            target_ < static_cast<std::int32_t>(ringNames.size()) ? ringNames[target_] : "";
        text->text =
            "For grown-ups:\npress and hold the " + Upper(colour) + " circle for two seconds.";
    }
    if (!showing) {
        Show();
    }
}

void GrownUpsCheck::OpenUrl(std::string url) {
    // The function captures the world, not this component, so it needs nothing from the check when
    // it runs after Close.
    engine::World* world = &GetWorld();
    Ask([world, url = std::move(url)] {
        if (!world->Platform().OpenUrl(url)) {
            world->GetLog().Warning("Could not open '" + url + "'");
        }
    });
}

void GrownUpsCheck::CallHostPage(std::string method) {
    engine::World* world = &GetWorld();
    Ask([world, method = std::move(method)] { frame::CallHostPage(*world, method); });
}

void GrownUpsCheck::OpenPopUp(engine::SceneObject* popup) {
    if (popup == nullptr) {
        GetWorld().GetLog().Warning("GrownUpsCheck: no popup given to open");
        return;
    }
    engine::World* world = &GetWorld();
    Ask([world, target = engine::Ref<engine::SceneObject>(popup)] {
        // The popup is looked up only once the check is passed, seconds after the request, so it
        // is tested for null again here.
        engine::SceneObject* shown = target.Get();
        MenuManager* manager = FindMenuManager(*world);
        if (shown != nullptr && manager != nullptr) {
            manager->ShowPopUpMenu(shown);
        }
    });
}

void GrownUpsCheck::Cancel() {
    // Cleared before closing: IsAsking is false from here on, so presses are ignored even if the
    // object stays active for a while.
    leave_ = nullptr;
    if (Object().ActiveInHierarchy()) {
        Close();
    }
}

void GrownUpsCheck::Show() {
    if (MenuManager* manager = FindMenuManager(GetWorld())) {
        manager->ShowPopUpMenu(&Object());
        return;
    }
    // Without a popup manager the object is activated here directly, and its own Menu, if it has
    // one, opens it.
    Object().SetActive(true);
    if (Menu* menu = GetComponent<Menu>()) {
        menu->OpenMenu();
    }
}

// Resets the hold but leaves leave_ alone; both callers, Cancel and OnFrame, have emptied it
// before they get here.
void GrownUpsCheck::Close() {
    held_ = -1;
    heldFor_ = 0.0f;
    if (MenuManager* manager = FindMenuManager(GetWorld())) {
        manager->ClosePopUpMenu(&Object());
    } else if (Menu* menu = GetComponent<Menu>()) {
        menu->CloseMenu();
    } else {
        Object().SetActive(false);
    }
}

void GrownUpsCheck::RingPressed(std::int32_t index) {
    // While one circle is held, a second finger on another circle is ignored and does not count as
    // a wrong choice.
    if (!IsAsking() || held_ >= 0) {
        return;
    }
    if (index != target_) {
        GetWorld().GetLog().Info("Grown-ups' check: another circle was pressed");
        Cancel();
        return;
    }
    held_ = index;
    heldFor_ = 0.0f;
}

void GrownUpsCheck::RingReleased(std::int32_t index) {
    // Pointer up and pointer exit both end here, so one touch may report twice; after the first
    // report held_ is -1 and the second does nothing.
    if (index != held_) {
        return;
    }
    held_ = -1;
    heldFor_ = 0.0f;
    SetFill(index, 0.0f);
}

bool GrownUpsCheck::IsAsking() const {
    return static_cast<bool>(leave_) && Object().ActiveInHierarchy();
}

float GrownUpsCheck::HoldProgress() const {
    // Also keeps the division below from dividing by zero. With holdSeconds 2, a hold of 0.5
    // seconds gives 0.25.
    if (held_ < 0 || holdSeconds <= 0.0f) {
        return 0.0f;
    }
    return std::min(heldFor_ / holdSeconds, 1.0f);
}

void GrownUpsCheck::OnFrame() {
    if (held_ < 0 || !leave_) {
        return;
    }
    heldFor_ += GetWorld().Time().deltaTime;
    SetFill(held_, HoldProgress());
    // With holdSeconds 2 and frames of 0.5 seconds, the fourth frame reaches 2.0 and passes.
    if (heldFor_ < holdSeconds) {
        return;
    }
    GetWorld().GetLog().Info("Grown-ups' check passed");
    // The action is moved out and leave_ emptied before it runs, so it runs once and may itself
    // call Ask without its new request being wiped. Closing comes first, so a popup that the
    // action opens is shown after this one was told to close.
    std::function<void()> leave = std::move(leave_);
    leave_ = nullptr;
    Close();
    leave();
}

// Scales the fill evenly in x and y, 0 for empty and 1 for full. A bad index, an unset ring or a
// ring with no "Fill" child is skipped.
void GrownUpsCheck::SetFill(std::int32_t index, float amount) {
    if (index < 0 || index >= static_cast<std::int32_t>(rings.size())) {
        return;
    }
    engine::SceneObject* ring = rings[static_cast<std::size_t>(index)].Get();
    engine::SceneObject* fill = ring != nullptr ? ring->FindChild("Fill") : nullptr;
    if (fill != nullptr) {
        fill->localScale = {amount, amount, 1.0f};
    }
}

const engine::FieldTable& GrownUpsCheck::Fields() const {
    static const auto table = engine::Fields<GrownUpsCheck>()
                                  .Add("rings", &GrownUpsCheck::rings)
                                  .Add("ringNames", &GrownUpsCheck::ringNames)
                                  .Add("instruction", &GrownUpsCheck::instruction)
                                  .Add("holdSeconds", &GrownUpsCheck::holdSeconds)
                                  .Build();
    return table;
}

const engine::OperationTable& GrownUpsCheck::Operations() const {
    static const auto table = engine::Operations<GrownUpsCheck>()
                                  .Add("OpenUrl", &GrownUpsCheck::OpenUrl)
                                  .Add("CallHostPage", &GrownUpsCheck::CallHostPage)
                                  .Add("OpenPopUp", &GrownUpsCheck::OpenPopUp)
                                  .Add("Cancel", &GrownUpsCheck::Cancel)
                                  .Add("RingPressed", &GrownUpsCheck::RingPressed)
                                  .Add("RingReleased", &GrownUpsCheck::RingReleased)
                                  .Build();
    return table;
}

void GrownUpsHoldRing::OnPointerDown(const engine::PointerEvent&) {
    if (GrownUpsCheck* target = check.Get()) {
        target->RingPressed(index);
    }
}

void GrownUpsHoldRing::OnPointerUp(const engine::PointerEvent&) {
    if (GrownUpsCheck* target = check.Get()) {
        target->RingReleased(index);
    }
}

// Sliding off the circle counts as letting go, so the hold starts again from zero.
void GrownUpsHoldRing::OnPointerExit(const engine::PointerEvent&) {
    if (GrownUpsCheck* target = check.Get()) {
        target->RingReleased(index);
    }
}

const engine::FieldTable& GrownUpsHoldRing::Fields() const {
    static const auto table = engine::Fields<GrownUpsHoldRing>()
                                  .Add("check", &GrownUpsHoldRing::check)
                                  .Add("index", &GrownUpsHoldRing::index)
                                  .Build();
    return table;
}

// Returns the first match in the world's object order. It does not ask whether the object is
// active, because the check is normally hidden until someone asks.
GrownUpsCheck* FindGrownUpsCheck(const engine::World& world) {
    for (engine::SceneObject* object : world.Objects()) {
        if (!object->IsDestroyed()) {
            if (auto* check = object->GetComponent<GrownUpsCheck>()) {
                return check;
            }
        }
    }
    return nullptr;
}

void OpenLinkAfterGrownUpsCheck(engine::World& world, std::string url) {
    if (GrownUpsCheck* check = FindGrownUpsCheck(world)) {
        check->OpenUrl(std::move(url));
        return;
    }
    world.GetLog().Warning("No grown-ups' check on this screen: '" + url + "' stays closed");
}

void ShowPopUpAfterGrownUpsCheck(engine::World& world, engine::SceneObject* popup) {
    if (GrownUpsCheck* check = FindGrownUpsCheck(world)) {
        check->OpenPopUp(popup);
        return;
    }
    world.GetLog().Warning(
        "No grown-ups' check on this screen: the grown-ups' corner stays closed");
}

}  // namespace frame
