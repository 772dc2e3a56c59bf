/*
 * Shows and closes popups by keeping three things in step: the popup's `Menu` animation, the
 * process-wide `activeMenu` and `bPopUpVisible`, and its entry on the back-button stack.
 * ShowPopUpMenu pushes that entry, ClosePopUpMenuEsc is what the entry names, and both ways of
 * closing meet in ClosePopUpMenu, which takes it off again. The message and dialog calls fill the
 * texts of one popup and then go through ShowPopUpMenu too. On the first home visit OnStart starts
 * a routine that blocks input while it decides on the rate prompt.
 */
#include "frame/menu_manager.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "frame/escape_button_manager.hpp"
#include "frame/frame_host.hpp"
#include "frame/frame_sound.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/menu.hpp"
#include "frame/rate.hpp"
#include "frame/scene_lookup.hpp"

namespace frame {

namespace {

// These three paths are resolved with FindChild from this manager's own canvas, so they must
// follow the scene's hierarchy name by name.
constexpr const char* kMessagePopUp = "PopUps/PopUpMessage";
constexpr const char* kMessageTitle =
    "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr const char* kMessageBody =
    "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
constexpr int kRatePromptAfterStarts = 5;  // shown from the sixth start on
// Must stay equal to the name registered in Operations, because a back-button entry refers to the
// operation by this text.
constexpr const char* kCloseOnBack = "ClosePopUpMenuEsc";
constexpr const char* kHostPrivacyPage = "yinsi";

// For the popup "PopUpRate" this gives "ClosePopUpMenuEsc*PopUpRate". Contains and RemoveTopmost
// look for this text, so it must agree with what AddEscapeButonFunction stores for the same two
// parts.
std::string ClosingEntry(const std::string& popup) {
    return std::string(kCloseOnBack) + "*" + popup;
}

// Null is not fatal: ShowPopUpMenu and ClosePopUpMenu then skip only the animation and still do
// the sound, the flags and the back-button entry.
Menu* MenuOf(engine::World& world, engine::SceneObject& popup) {
    Menu* menu = popup.GetComponent<Menu>();
    if (menu == nullptr) {
        world.GetLog().Warning("Popup '" + popup.Name() + "' has no Menu to animate it");
    }
    return menu;
}

}  // namespace

MenuManager* FindMenuManager(const engine::World& world) {
    engine::SceneObject* canvas = FindNamed(world, "Canvas");
    return canvas != nullptr ? canvas->GetComponent<MenuManager>() : nullptr;
}

void MenuManager::OnStart() {
    // The name is process-wide, so one left by an earlier scene would otherwise survive into this
    // one.
    activeMenu.clear();
    const bool home = asksForRating;
    if (home) {
        ratePopUp = FindByPath(GetWorld(), "PopUps/PopUpRate");
    }
    for (const auto& object : disabledObjects) {
        if (engine::SceneObject* target = object.Get()) {
            target->SetActive(false);
        }
    }
    // The flag is cleared inside the routine after its first wait, not here.
    if (home && bFirstLoadMainScene) {
        StartRoutine(DelayStartMainScene());
    }
}

engine::Routine MenuManager::DelayStartMainScene() {
    engine::World& world = GetWorld();
    if (!BlockAll) {
        BlockAll = BlockerOf(world, Object());
    }
    if (engine::CanvasGroup* blocker = BlockAll.Get()) {
        blocker->blocksRaycasts = true;
    }
    co_await engine::WaitSeconds{0.5f};

    engine::SettingsStore& settings = world.Settings();
    Rate::alreadyRated = settings.HasKey("alreadyRated") ? settings.GetInt("alreadyRated", 0) : 0;
    Rate::appStartedNumber = settings.GetInt("appStartedNumber", 0);
    world.GetLog().Info("appStartedNumber " + std::to_string(Rate::appStartedNumber));
    // With the counter at 5 nothing is asked; at 6 the prompt shows and the counter goes back to
    // 0, so a prompt left unanswered returns only once the count has passed 5 again. A failed save
    // just warns, and the prompt still shows.
    if (bFirstLoadMainScene && Rate::alreadyRated == 0 &&
        Rate::appStartedNumber > kRatePromptAfterStarts) {
        Rate::appStartedNumber = 0;
        settings.SetInt("appStartedNumber", 0);
        if (!settings.Save()) {
            world.GetLog().Warning("Settings could not be saved");
        }
        ShowPopUpMenu(ratePopUp.Get());
    }
    bFirstLoadMainScene = false;
    co_await engine::WaitSeconds{1.1f};

    // The blocker is fetched anew because it may have gone during the wait. If a popup is still
    // moving, input stays blocked here and that popup's MenuOpened or MenuClosed releases it.
    if (engine::CanvasGroup* blocker = BlockAll.Get(); blocker && !PopUpAnimating(world)) {
        blocker->blocksRaycasts = false;
    }
}

void MenuManager::ShowPopUpMenu(engine::SceneObject* menu) {
    engine::World& world = GetWorld();
    if (menu == nullptr) {
        world.GetLog().Warning("ShowPopUpMenu: no popup given");
        return;
    }
    // Activation must come before OpenMenu: Menu::StartNow advances the animator only when it is
    // active and enabled, and otherwise the panel could be drawn once at full size.
    menu->SetActive(true);
    if (Menu* animation = MenuOf(world, *menu)) {
        animation->OpenMenu();
    }
    // Only the latest popup is remembered; opening a second one over the first replaces the name.
    activeMenu = menu->Name();
    bPopUpVisible = true;
    PlayPopUpShow(world, 0.05f);
    // Every popup, the sound-mode popup too, is closed by the back button; shown again while it
    // is still open, it keeps its one entry.
    BackButtonStack& stack = EscapeButtonManager::EscapeButonFunctionStack;
    // ClosePopUpMenu takes off a single entry, so a duplicate would stay behind and use up a later
    // back press as a stale one.
    if (!stack.Contains(ClosingEntry(menu->Name()))) {
        EscapeButtonManager::AddEscapeButonFunction(kCloseOnBack, menu->Name());
    }
}

// The popup is still active when this returns. Its `Menu` deactivates it in MenuClosed, when the
// closing clip ends.
void MenuManager::ClosePopUpMenu(engine::SceneObject* menu) {
    engine::World& world = GetWorld();
    if (menu == nullptr) {
        world.GetLog().Warning("ClosePopUpMenu: no popup given");
        return;
    }
    if (Menu* animation = MenuOf(world, *menu)) {
        animation->CloseMenu();
    }
    // A popup closed from beneath another must not wipe the upper one's name: with the grown-ups'
    // check shown over the rate prompt, closing the prompt leaves `activeMenu` alone.
    if (activeMenu == menu->Name()) {
        activeMenu.clear();
    }
    PlayPopUpHide(world, 0.4f);
    bPopUpVisible = false;
    // Only the entry this popup pushed goes, wherever it sits: a popup opened above it since
    // (the grown-ups' check over the rate prompt) keeps its own, and the screen's base entry
    // stays.
    EscapeButtonManager::EscapeButonFunctionStack.RemoveTopmost(ClosingEntry(menu->Name()));
}

void MenuManager::ClosePopUpMenuEsc(std::string menuName) {
    engine::World& world = GetWorld();
    engine::SceneObject* menu = FindNamed(world, menuName);
    if (menu == nullptr) {
        return;
    }
    // Tests the whole hierarchy, so a popup under an inactive parent counts as closed as well.
    if (!menu->ActiveInHierarchy()) {
        // Already closed some other way: its close animation would never play and the blocker
        // would catch every touch for good. The entry is stale; drop it so the next press goes on.
        EscapeButtonManager::EscapeButonFunctionStack.RemoveTopmost(ClosingEntry(menuName));
        world.GetLog().Info("Popup '" + menuName + "' is already closed");
        return;
    }
    ClosePopUpMenu(menu);
}

// Takes a Ref, not a pointer, because the popup may be destroyed during the frame that passes; it
// is looked up again after the wait.
engine::Routine MenuManager::HidePopUp(engine::Ref<engine::SceneObject> menu) {
    co_await engine::WaitNextFrame{};
    if (engine::SceneObject* popup = menu.Get()) {
        if (Menu* animation = MenuOf(GetWorld(), *popup)) {
            animation->CloseMenu();
        }
    }
}

void MenuManager::LoadScene(std::string levelName) {
    engine::World& world = GetWorld();
    if (levelName.empty()) {
        world.GetLog().Info("Can't load scene: Level name to set");
        return;
    }
    // Callers get no result; a failed load shows only in the log.
    if (const auto status = world.LoadScene(levelName); !status) {
        world.GetLog().Info("Can't load scene: " + status.error);
    }
}

void MenuManager::LoadSceneAsync(std::string levelName) {
    engine::World& world = GetWorld();
    if (levelName.empty()) {
        world.GetLog().Info("Can't load scene: Level name to set");
        return;
    }
    // Failure is asked for once, right after the start, so only an error known by then is logged
    // here.
    if (const auto load = world.LoadSceneAsync(levelName); load->Failed()) {
        world.GetLog().Info("Can't load scene: " + load->Error());
    }
}

// Writes to the log only; ShowPopUpMessage is the one that puts text on the screen.
void MenuManager::ShowMessage(std::string message) {
    GetWorld().GetLog().Info(message);
}

engine::SceneObject* MenuManager::MessagePopUp() const {
    return Object().FindChild(kMessagePopUp);
}

// A missing object and an object without a Text end the same way: one warning and null, and the
// caller leaves that text as it was.
engine::Text* MenuManager::MessageText(const char* path) const {
    engine::SceneObject* object = Object().FindChild(path);
    engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr) {
        GetWorld().GetLog().Warning(std::string("Message popup: no text at '") + path + "'");
    }
    return text;
}

// The title goes first because the second call also opens the popup, so both texts are in place
// when it appears.
void MenuManager::ShowPopUpMessage(std::string messageTitleText, std::string messageText) {
    ShowPopUpMessageTitleText(std::move(messageTitleText));
    ShowPopUpMessageCustomMessageText(std::move(messageText));
}

void MenuManager::ShowPopUpMessageTitleText(std::string messageTitleText) {
    if (engine::Text* title = MessageText(kMessageTitle)) {
        title->text = std::move(messageTitleText);
    }
}

// Called alone, it opens the popup with whatever title was set before. A missing body text does
// not stop the popup from opening.
void MenuManager::ShowPopUpMessageCustomMessageText(std::string messageText) {
    if (engine::Text* body = MessageText(kMessageBody)) {
        body->text = std::move(messageText);
    }
    if (engine::SceneObject* popup = MessagePopUp()) {
        ShowPopUpMenu(popup);
    } else {
        GetWorld().GetLog().Warning(std::string("No message popup at '") + kMessagePopUp + "'");
    }
}

// Dialogs share the message popup, so a dialog overwrites the texts of an earlier message and the
// other way round.
void MenuManager::ShowPopUpDialog(std::string dialogTitleText, std::string dialogMessageText) {
    ShowPopUpMessage(std::move(dialogTitleText), std::move(dialogMessageText));
}

void MenuManager::ShowPopUpDialogTitleText(std::string dialogTitleText) {
    ShowPopUpMessageTitleText(std::move(dialogTitleText));
}

void MenuManager::ShowPopUpDialogCustomMessageText(std::string dialogMessageText) {
    ShowPopUpMessageCustomMessageText(std::move(dialogMessageText));
}

void MenuManager::btnClicked_PlaySound() {
    PlayButtonClick(GetWorld());
}

void MenuManager::OpenPrivacyPolicyLink() {
    engine::World& world = GetWorld();
    const std::optional<std::string> link = PrivacyPolicyLink(world);
    // An absent link and an empty one are treated alike, and both fall through to the host's page.
    if (link && !link->empty()) {
        OpenLinkAfterGrownUpsCheck(world, *link);
        return;
    }
    // No page of the ads facade: the host shows the game's own, bundled one.
    if (GrownUpsCheck* check = FindGrownUpsCheck(world)) {
        check->CallHostPage(kHostPrivacyPage);
    } else {
        world.GetLog().Warning("No grown-ups' check on this screen: the privacy page stays closed");
    }
}

// Compares the object's own flag, so under an inactive parent it may be switched on and still not
// be visible. Null is ignored.
void MenuManager::EnableObject(engine::SceneObject* object) {
    if (object != nullptr && !object->ActiveSelf()) {
        object->SetActive(true);
    }
}

void MenuManager::DisableObject(engine::SceneObject* object) {
    if (object != nullptr && object->ActiveSelf()) {
        object->SetActive(false);
    }
}

// Built on the first call and shared by all managers, which works because it holds member
// pointers, not values. The process-wide statics are not listed.
const engine::FieldTable& MenuManager::Fields() const {
    static const auto table = engine::Fields<MenuManager>()
                                  .Add("disabledObjects", &MenuManager::disabledObjects)
                                  .Add("ratePopUp", &MenuManager::ratePopUp)
                                  .Add("BlockAll", &MenuManager::BlockAll)
                                  .Add("asksForRating", &MenuManager::asksForRating)
                                  .Build();
    return table;
}

// ShowPopUpMessage and ShowPopUpDialog are not registered; through this table the title operation
// is run first and then the message operation, which opens the popup.
const engine::OperationTable& MenuManager::Operations() const {
    using M = MenuManager;
    static const auto table =
        engine::Operations<M>()
            .Add("DelayStartMainScene", &M::DelayStartMainScene)
            .Add("ShowPopUpMenu", &M::ShowPopUpMenu)
            .Add("ClosePopUpMenu", &M::ClosePopUpMenu)
            .Add("ClosePopUpMenuEsc", &M::ClosePopUpMenuEsc)
            .Add("HidePopUp", &M::HidePopUp)
            .Add("LoadScene", &M::LoadScene)
            .Add("LoadSceneAsync", &M::LoadSceneAsync)
            .Add("ShowMessage", &M::ShowMessage)
            .Add("ShowPopUpMessageTitleText", &M::ShowPopUpMessageTitleText)
            .Add("ShowPopUpMessageCustomMessageText", &M::ShowPopUpMessageCustomMessageText)
            .Add("ShowPopUpDialogTitleText", &M::ShowPopUpDialogTitleText)
            .Add("ShowPopUpDialogCustomMessageText", &M::ShowPopUpDialogCustomMessageText)
            .Add("btnClicked_PlaySound", &M::btnClicked_PlaySound)
            .Add("OpenPrivacyPolicyLink", &M::OpenPrivacyPolicyLink)
            .Add("EnableObject", &M::EnableObject)
            .Add("DisableObject", &M::DisableObject)
            .Build();
    return table;
}

}  // namespace frame
