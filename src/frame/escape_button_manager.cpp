#include "frame/escape_button_manager.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "frame/back_button_seed.hpp"
#include "frame/menu.hpp"
#include "frame/scene_lookup.hpp"

namespace frame {

namespace {

constexpr float kLockSeconds = 2.0f;

void SendToMainCamera(engine::World& world, std::string_view operation,
                      const engine::Argument& argument = {}) {
    if (engine::SceneObject* camera = MainCameraObject(world)) {
        camera->SendMessage(operation, argument);
    }
}

void SendToCanvas(engine::World& world, std::string_view operation,
                  const engine::Argument& argument) {
    if (engine::SceneObject* canvas = world.FindObject("Canvas")) {
        canvas->SendMessage(operation, argument);
    }
}

// A popup whose Menu names a `backOperation` is closed by that operation of the screen's
// controller (the sound-mode popup goes on with the chosen mode); true when someone answered.
bool CloseThroughScreen(engine::World& world, const std::string& popupName) {
    engine::SceneObject* popup = FindNamed(world, popupName);
    const Menu* menu = popup != nullptr ? popup->GetComponent<Menu>() : nullptr;
    if (menu == nullptr || menu->backOperation.empty()) {
        return false;
    }
    engine::SceneObject* camera = MainCameraObject(world);
    return camera != nullptr && camera->SendMessage(menu->backOperation) > 0;
}

}  // namespace

// Builds the text that Dispatch splits again: "ClosePopUpMenuEsc" with "PopUpShop" becomes
// "ClosePopUpMenuEsc*PopUpShop". An empty parameter adds no star, which sends the entry down the
// plain branch there. A function name must not contain a star itself, or it would be cut at that
// point.
void EscapeButtonManager::AddEscapeButonFunction(std::string_view functionName,
                                                 std::string_view functionParam) {
    std::string entry(functionName);
    if (!functionParam.empty()) {
        entry += '*';
        entry += functionParam;
    }
    EscapeButonFunctionStack.Push(std::move(entry));
}

void EscapeButtonManager::OnCreate() {
    for (engine::SceneObject* object : GetWorld().Objects()) {
        for (EscapeButtonManager* other : object->GetComponents<EscapeButtonManager>()) {
            if (other != this && other->IsCreated()) {
                GetWorld().GetLog().Warning(
                    "A second EscapeButtonManager on '" + Object().Name() +
                    "' removes itself: the one of the run is already there");
                GetWorld().Destroy(*this);
                // Leaves before the marking below, so this path does not ask for the duplicate's
                // object to be kept.
                return;
            }
        }
    }
    // Marked here already (and again at start, where it belongs) so that a scene switched before
    // the first frame cannot take it away.
    GetWorld().MarkSurvivesSceneChange(Object());
}

void EscapeButtonManager::OnStart() {
    GetWorld().MarkSurvivesSceneChange(Object());
}

void EscapeButtonManager::OnSceneLoaded() {
    EscapeButonFunctionStack.Clear();
    bDisableEsc = false;
    // The screen says what back does on it: home quits, painting goes home (their scene files).
    if (const auto* seed = GetWorld().FindComponent<BackButtonSeed>();
        seed != nullptr && !seed->entry.empty()) {
        EscapeButonFunctionStack.Push(seed->entry);
    }
}

void EscapeButtonManager::OnFrame() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    BackButtonStack& stack = EscapeButonFunctionStack;
    // Logs the top entry without running it, and does so even while Escape is locked.
    if (input.KeyDown(engine::Key::P) && !stack.Empty()) {
        world.GetLog().Info(std::string(stack.Top()));
    }
    if (bDisableEsc || !input.KeyDown(engine::Key::Escape)) {
        return;
    }
    if (!stack.Empty()) {
        world.GetLog().Info(std::to_string(stack.Count()) + "    " + std::string(stack.Top()));
        // Set before dispatching, so further Escape presses are ignored until DisableEsc or a
        // scene load clears it.
        bDisableEsc = true;
        Dispatch();
    }
    StartRoutine(DisableEsc());
}

void EscapeButtonManager::Dispatch() {
    engine::World& world = GetWorld();
    BackButtonStack& stack = EscapeButonFunctionStack;
    // A copy: the receivers push and pop.
    const std::string entry(stack.Top());
    const std::size_t star = entry.find('*');
    if (star != std::string::npos) {
        const std::string name = entry.substr(0, star);
        const std::size_t end = entry.find('*', star + 1);
        const std::string parameter =
            entry.substr(star + 1, end == std::string::npos ? std::string::npos : end - star - 1);
        if (name != "ClosePopUpMenuEsc") {
            SendToMainCamera(world, name, parameter);
            stack.Pop();
        } else if (CloseThroughScreen(world, parameter)) {
            // The screen's controller closes it with its own steps, which pop the entry.
        } else if (parameter != "PopUpOptions") {
            // The popup manager pops the entry when it closes the popup.
            SendToCanvas(world, name, parameter);
        } else {
            // The painting screen's controller closes its options popup itself; on a screen
            // without it (nobody on the main camera answers) the popup manager does.
            engine::SceneObject* camera = MainCameraObject(world);
            if (camera == nullptr || camera->SendMessage("ButtonCloseOptionsPopUp") == 0) {
                SendToCanvas(world, name, parameter);
            }
        }
        return;
    }
    if (stack.Count() == 1 && entry == "btnPauseClick") {
        SendToMainCamera(world, entry);
        return;
    }
    stack.Pop();
    SendToMainCamera(world, entry);
}

engine::Routine EscapeButtonManager::DisableEsc() {
    co_await engine::WaitSeconds{kLockSeconds};
    bDisableEsc = false;
}

const engine::FieldTable& EscapeButtonManager::Fields() const {
    static const auto table = engine::Fields<EscapeButtonManager>()
                                  .Add("bDisableEsc", &EscapeButtonManager::bDisableEsc)
                                  .Build();
    return table;
}

const engine::OperationTable& EscapeButtonManager::Operations() const {
    static const auto table = engine::Operations<EscapeButtonManager>()
                                  .Add("DisableEsc", &EscapeButtonManager::DisableEsc)
                                  .Build();
    return table;
}

}  // namespace frame
