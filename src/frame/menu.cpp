#include "frame/menu.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "frame/scene_lookup.hpp"

namespace frame {

void Menu::OnCreate() {
    _animtor = GetComponent<engine::Animator>();
}

void Menu::OnStart() {
    if (engine::CanvasGroup* own = OwnBlocker()) {
        BlockAll = own;
    }
}

engine::CanvasGroup* Menu::OwnBlocker() {
    // The blocker over the popup's own root canvas: a popup on a canvas of its own (drawn above
    // "Canvas") is not covered by "Canvas/BlockAll".
    engine::SceneObject* root = &Object();
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    engine::SceneObject* blocker = root->FindChild("BlockAll");
    if (blocker == nullptr) {
        blocker = GetWorld().FindPath("Canvas/BlockAll");
    }
    return blocker != nullptr ? blocker->GetComponent<engine::CanvasGroup>() : nullptr;
}

engine::CanvasGroup* Menu::Blocker() {
    if (!BlockAll) {
        BlockAll = OwnBlocker();
    }
    if (!BlockAll) {
        BlockAll = CanvasGroupNamed(GetWorld(), "BlockAll");
    }
    return BlockAll.Get();
}

void Menu::SetBlocking(bool blocking) {
    if (engine::CanvasGroup* blocker = Blocker()) {
        if (!blocking && PopUpAnimating(GetWorld())) {
            return;  // another popup is still moving: the last to come to rest lets input through
        }
        blocker->blocksRaycasts = blocking;
    } else {
        GetWorld().GetLog().Warning("Menu '" + Object().Name() +
                                    "': no input blocker named 'BlockAll'");
    }
}

void Menu::StartNow(engine::Animator& animator) {
    // A popup shown this frame has not been animated yet (a popup shown for the first time has
    // an animator that has not even started): taking the transition now makes this very frame
    // draw the first pose of the animation, not the panel as the scene file leaves it (full
    // size, for one frame, before it jumps small and grows).
    if (animator.IsActiveAndEnabled()) {
        animator.Advance(0.0f);
    }
}

void Menu::OpenMenu() {
    Blocker();
    if (opened_) {
        // Shown again while fully open: the state machine stays in its open state and will not
        // play the opening (nor call MenuOpened) again, so blocking now would block for good.
        return;
    }
    if (engine::Animator* animator = _animtor.Get()) {
        animator->SetTrigger("tOpen");
        animator->ResetTrigger("tClose");
        StartNow(*animator);
    }
    animating_ = true;
    SetBlocking(true);
}

void Menu::CloseMenu() {
    Blocker();
    opened_ = false;
    animating_ = true;
    if (engine::Animator* animator = _animtor.Get()) {
        animator->SetTrigger("tClose");
        animator->ResetTrigger("tOpen");
        StartNow(*animator);
    }
    SetBlocking(true);
}

void Menu::MenuOpened() {
    opened_ = true;
    animating_ = false;
    SetBlocking(false);
}

void Menu::MenuClosed() {
    animating_ = false;
    SetBlocking(false);
    ResetObject();
}

bool Menu::Animating() const {
    // Without an animator nothing ends the animation: such a popup never counts as moving.
    return animating_ && _animtor.Get() != nullptr && !IsDestroyed() &&
           Object().ActiveInHierarchy();
}

bool PopUpAnimating(const engine::World& world) {
    for (const engine::SceneObject* object : world.Objects()) {
        const Menu* menu = object->IsDestroyed() ? nullptr : object->GetComponent<Menu>();
        if (menu != nullptr && menu->Animating()) {
            return true;
        }
    }
    return false;
}

void Menu::ResetObject() {
    Object().SetActive(false);
}

// Works on an object found by name in the world, not on this popup; an unknown name is ignored.
void Menu::DisableObject(std::string objectName) {
    if (engine::SceneObject* object = GetWorld().FindObject(objectName)) {
        object->SetActive(false);
    }
}

const engine::FieldTable& Menu::Fields() const {
    static const auto table = engine::Fields<Menu>()
                                  .Add("_animtor", &Menu::_animtor)
                                  .Add("BlockAll", &Menu::BlockAll)
                                  .Add("backOperation", &Menu::backOperation)
                                  .Build();
    return table;
}

const engine::OperationTable& Menu::Operations() const {
    static const auto table = engine::Operations<Menu>()
                                  .Add("OpenMenu", &Menu::OpenMenu)
                                  .Add("CloseMenu", &Menu::CloseMenu)
                                  .Add("MenuOpened", &Menu::MenuOpened)
                                  .Add("MenuClosed", &Menu::MenuClosed)
                                  .Add("ResetObject", &Menu::ResetObject)
                                  .Add("DisableObject", &Menu::DisableObject)
                                  .Build();
    return table;
}

}  // namespace frame
