/*
 * Runs a game world: it owns the scene objects, calls their components' hooks and switches scenes.
 * Step drives one frame through host messages, starts, fixed steps, frame hooks, routines, a
 * requested scene switch and rendering. Per-frame hooks go out through ForEachLive over hooked_,
 * which is sorted by hook order and then by age, and Guarded turns an exception in a hook into a
 * log line. Destroyed objects and components leave the live lists but stay allocated until Step
 * ends or DestroyAll clears them. The flag inFrame_ makes LoadScene wait for its point in the
 * frame, and building_ holds back OnCreate while a scene is built.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <span>
#include <utility>

#include "engine/engine_components.hpp"
#include "engine/scene/scene_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/storage/memory_picture_store.hpp"

namespace engine {

// Memory-backed stores and headless services are in place from the start, so the pointers are
// never null. The clip loader calls Audio() when a clip is loaded, not during construction.
World::World()
    : settings_(std::make_unique<MemorySettingsStore>()),
      pictures_(std::make_unique<MemoryPictureStore>()),
      platform_(std::make_unique<HeadlessPlatformServices>()),
      assets_(log_, [this](const std::filesystem::path& file) { return Audio().LoadClip(file); }),
      routines_(time_, log_) {
    log_.AddSink(stderrSink_);
    assets_.SetRoot(FindAssetRoot());
    RegisterEngineComponents(components_);
}

World::~World() {
    routines_.StopEverything();
    DestroyAll();
    // The OnDestroy hooks run by DestroyAll may have started routines of their own, hence the
    // second stop.
    routines_.StopEverything();
    log_.RemoveSink(stderrSink_);
}

void World::SetLogToStderr(bool enabled) {
    // Without this test, enabling twice would add the same sink twice.
    if (enabled == logToStderr_) {
        return;
    }
    logToStderr_ = enabled;
    if (enabled) {
        log_.AddSink(stderrSink_);
    } else {
        log_.RemoveSink(stderrSink_);
    }
}

void World::SetSettings(std::unique_ptr<SettingsStore> settings) {
    // A null store is ignored, because Step and NotifyApplication use these pointers unchecked.
    // Replacing a store destroys the old one, so references to it end here; this call does not ask
    // it to save first.
    if (settings) {
        settings_ = std::move(settings);
    }
}

void World::SetPictures(std::unique_ptr<PictureStore> pictures) {
    if (pictures) {
        pictures_ = std::move(pictures);
    }
}

void World::SetPlatform(std::unique_ptr<PlatformServices> platform) {
    if (platform) {
        platform_ = std::move(platform);
    }
}

// ---- objects -------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    // The list takes ownership before SetParent runs. With a null or destroyed parent the object
    // simply stays a root.
    objects_.push_back(std::move(object));
    if (parent != nullptr && !parent->IsDestroyed()) {
        ref.SetParent(parent);
    }
    return ref;
}

namespace {

// Appends a parent before its children, so OnDestroy reaches an object's components before those
// of its descendants. Recursion goes as deep as the tree.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (SceneObject* child : root.Children()) {
        CollectSubtree(*child, out);
    }
}

}  // namespace

void World::Destroy(SceneObject& object) {
    SceneObject* roots[] = {&object};
    DestroyTrees(roots);
}

// Each tree in turn runs its destroy hooks and is marked destroyed (a later tree's hooks see the
// earlier ones gone); the lists are swept once at the end, so that a scene change costs in
// proportion to its objects rather than to their square.
void World::DestroyTrees(std::span<SceneObject* const> roots) {
    bool any = false;
    std::vector<SceneObject*> subtree;
    for (SceneObject* root : roots) {
        // If the list names an object and also one of its descendants, the second is already
        // marked by the first and is skipped here.
        if (root == nullptr || root->IsDestroyed()) {
            continue;
        }
        any = true;
        subtree.clear();
        CollectSubtree(*root, subtree);
        // The destroy hooks see the objects still whole; afterwards every handle reads as gone.
        for (SceneObject* o : subtree) {
            // Iterates over a copy because an OnDestroy hook may add or destroy components on this
            // same object, which changes components_. The copied pointers also keep each component
            // alive through its call.
            for (const auto& c : std::vector(o->components_)) {
                // OnDestroy pairs with OnCreate: a component that was never created, for instance
                // on an object that was never active, gets neither.
                if (c->created_ && !c->destroyed_) {
                    Guarded(*c, "OnDestroy", [](Component& live) { live.OnDestroy(); });
                }
            }
        }
        for (SceneObject* o : subtree) {
            o->destroyed_ = true;
            for (const auto& c : o->components_) {
                c->destroyed_ = true;
            }
        }
        // Only the root is cut from its parent; the links inside the destroyed tree stay as they
        // were.
        if (SceneObject* parent = root->parent_; parent != nullptr) {
            parent->DetachChild(root);
            root->parent_ = nullptr;
        }
    }
    if (!any) {
        return;
    }
    routines_.StopDestroyedOwners();
    std::erase_if(hooked_, [](const std::shared_ptr<Component>& c) { return c->destroyed_; });
    // The stable partition keeps the survivors in creation order, which decides the object that
    // FindObject returns among equal names. With A, B, C, D and B and D destroyed, objects_
    // becomes A, C, while B and D move to destroyedObjects_, so raw pointers to them stay valid
    // for the rest of the frame.
    const auto kept =
        std::stable_partition(objects_.begin(), objects_.end(),
                              [](const std::shared_ptr<SceneObject>& o) { return !o->destroyed_; });
    std::move(kept, objects_.end(), std::back_inserter(destroyedObjects_));
    objects_.erase(kept, objects_.end());
}

void World::Destroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    if (component.created_) {
        Guarded(component, "OnDestroy", [](Component& live) { live.OnDestroy(); });
    }
    component.destroyed_ = true;
    routines_.StopAll(component);
    // The two erasures below may drop the last owners while `component` is still in use, so this
    // pointer holds it until destroyedComponents_ takes over. It needs a component owned by a
    // shared_ptr, as AddComponent makes them.
    std::shared_ptr<Component> keep = component.shared_from_this();
    std::erase(hooked_, keep);
    std::erase(component.object_->components_, keep);
    destroyedComponents_.push_back(std::move(keep));
}

void World::MarkSurvivesSceneChange(SceneObject& object) {
    // The mark goes on the root because SwitchScene tests only roots; marking a child therefore
    // keeps its whole tree.
    object.Root()->survivesSceneChange_ = true;
}

SceneObject* World::FindObject(std::string_view name) const {
    for (const auto& object : objects_) {
        // An inactive object of the right name does not end the search; a later active one can
        // still match. ActiveInHierarchy depends on the ancestors, so it is asked last.
        if (object->Name() == name && !object->IsDestroyed() && object->ActiveInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

SceneObject* World::FindObjectIncludingInactive(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->Name() == name && !object->IsDestroyed()) {
            return object.get();
        }
    }
    return nullptr;
}

SceneObject* World::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // For "Canvas/Buttons/Undo" this is "Canvas", and FindChild gets "Buttons/Undo". Without a
    // slash, npos makes it the whole path.
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr && !object->IsDestroyed() && object->Name() == rootName) {
            if (slash == std::string_view::npos) {
                return object.get();
            }
            // Several roots may share a name, so a root without the rest of the path does not end
            // the search.
            if (SceneObject* found = object->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr && !object->IsDestroyed()) {
            out.push_back(object.get());
        }
    }
    return out;
}

std::vector<SceneObject*> World::Objects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (const auto& object : objects_) {
        if (!object->IsDestroyed()) {
            out.push_back(object.get());
        }
    }
    return out;
}

// ---- components ----------------------------------------------------------------------------

int World::HookOrderOf(const Component& component) const {
    // Looks up the component's exact runtime class: an order set for a base class does not reach
    // classes derived from it, which fall back to their own HookOrder().
    const auto it = hookOrders_.find(std::type_index(typeid(component)));
    return it == hookOrders_.end() ? component.HookOrder() : it->second;
}

void World::SetHookOrder(std::type_index type, int order) {
    if (const auto it = hookOrders_.find(type); it != hookOrders_.end() && it->second == order) {
        return;  // declared again: nothing moves
    }
    hookOrders_[type] = order;
    // The order is cached in each component, so the cached values must be refreshed before
    // sorting. A ForEachLive pass already under way keeps its old snapshot and order.
    for (const auto& c : hooked_) {
        c->hookOrder_ = HookOrderOf(*c);
    }
    std::stable_sort(hooked_.begin(), hooked_.end(), [](const auto& a, const auto& b) {
        return a->hookOrder_ != b->hookOrder_ ? a->hookOrder_ < b->hookOrder_
                                              : a->sequence_ < b->sequence_;
    });
}

void World::Register(const std::shared_ptr<Component>& component) {
    component->sequence_ = nextSequence_++;
    component->hookOrder_ = HookOrderOf(*component);
    // Relies on hooked_ being sorted by the same comparison. The new sequence number is the
    // highest so far, so the component lands behind those of equal order: with orders 0, 0, 5, a
    // new 0 goes in at index 2.
    const auto at = std::upper_bound(
        hooked_.begin(), hooked_.end(), component, [](const auto& a, const auto& b) {
            return a->hookOrder_ != b->hookOrder_ ? a->hookOrder_ < b->hookOrder_
                                                  : a->sequence_ < b->sequence_;
        });
    hooked_.insert(at, component);
    // While a scene is being built, or while the object is inactive, OnCreate is left to a later
    // CreatePending.
    if (!building_ && component->object_->ActiveInHierarchy()) {
        Create(*component);
    }
}

void World::Create(Component& component) {
    if (component.created_ || component.destroyed_) {
        return;
    }
    // Set before the hook runs, so that a nested call from inside OnCreate cannot run it twice. A
    // component whose OnCreate throws still counts as created and goes on to get its later hooks.
    component.created_ = true;
    Guarded(component, "OnCreate", [](Component& live) { live.OnCreate(); });
}

void World::CreatePending(SceneObject& root) {
    // Stopping at an inactive object is enough for its whole subtree, since the descendants are
    // then inactive in the hierarchy too.
    if (building_ || root.IsDestroyed() || !root.ActiveInHierarchy()) {
        return;
    }
    // Both lists are copied because OnCreate may add or remove components and children. A child
    // destroyed meanwhile is caught by the IsDestroyed test at the top of its own call.
    for (const auto& c : std::vector(root.components_)) {
        Create(*c);
    }
    for (SceneObject* child : std::vector(root.children_)) {
        CreatePending(*child);
    }
}

void World::StopRoutinesBelow(SceneObject& root) {
    // Descends regardless of active flags, so components on inactive descendants are covered as
    // well.
    for (const auto& c : root.components_) {
        routines_.StopAll(*c);
    }
    for (SceneObject* child : root.children_) {
        StopRoutinesBelow(*child);
    }
}

template <class Hook>
void World::Guarded(Component& component, const char* hookName, Hook hook) {
    // Only the failing hook is cut short; the caller's loop continues with the next component.
    // Describe() is read afterwards, so the caller must keep the component alive across the hook.
    try {
        hook(component);
    } catch (const std::exception& e) {
        log_.Error(std::string("Exception in ") + hookName + " of " + component.Describe() + ": " +
                   e.what());
    } catch (...) {
        log_.Error(std::string("Exception in ") + hookName + " of " + component.Describe());
    }
}

template <class Hook>
void World::ForEachLive(const char* hookName, Hook hook) {
    // A copy: hooks may add or destroy components.
    const std::vector<std::shared_ptr<Component>> snapshot = hooked_;
    for (const auto& c : snapshot) {
        // Tested right before each call, so a component that an earlier hook in this pass
        // destroyed or disabled is passed over. One added during the pass is not in the snapshot
        // and waits for the next.
        if (c->created_ && !c->destroyed_ && c->IsActiveAndEnabled()) {
            Guarded(*c, hookName, hook);
        }
    }
}

void World::RunPendingStarts() {
    // A start hook may add components that must start in the same frame; bounded for safety.
    for (int round = 0; round < 16; ++round) {
        // If A's OnStart adds B, round one starts A, round two starts B, and round three finds
        // nothing and returns. Whatever is left after 16 rounds waits for the next call.
        bool any = false;
        ForEachLive("OnStart", [&any](Component& c) {
            if (!c.started_) {
                // Both flags are set before the hook, so an OnStart that throws is not repeated
                // and its round still counts as having started something.
                c.started_ = true;
                any = true;
                c.OnStart();
            }
        });
        if (!any) {
            return;
        }
    }
}

// ---- frame loop ----------------------------------------------------------------------------

void World::RunFixedSteps() {
    // A step of zero would never shrink the accumulator and the loop below would not end.
    if (time_.fixedDeltaTime <= 0.0f) {
        return;
    }
    fixedAccumulator_ += time_.deltaTime;
    // A tiny tolerance so that 0.02-second frames give one step each despite float rounding.
    const double step = time_.fixedDeltaTime;
    // With a delta of 0.05 and a step of 0.02, two steps run and about 0.01 is carried into the
    // next frame.
    while (fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        // Inside a step, hooks and routines that read deltaTime must see the fixed length. The
        // frame's own value is put back before OnFrame needs it.
        const float frameDelta = time_.deltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        ++time_.fixedStepCount;
        ForEachLive("OnFixedStep", [](Component& c) {
            if (c.started_) {
                c.OnFixedStep();
            }
        });
        routines_.ResumeAfterFixedStep();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // The tolerance can let the last step take slightly more than was there, leaving a tiny
    // negative remainder.
    fixedAccumulator_ = std::max(fixedAccumulator_, 0.0);
}

void World::Step(float frameSeconds) {
    inFrame_ = true;  // from here a scene load waits for its point of the frame
    // Cleared at the start, so a request made during this frame still counts when
    // SecondsUntilNextWork is asked afterwards.
    frameRequested_ = false;
    pictures_->DeliverResults();
    DeliverHostMessages();
    // The comparison is false for NaN, so both NaN and negative durations become zero.
    const float measured = frameSeconds > 0.0f ? frameSeconds : 0.0f;
    // The cap bounds how many fixed steps a long pause can cause. For 2 seconds measured, a
    // maximum of 0.1 and a time scale of 0.5, deltaTime is 0.05 while unscaledDeltaTime stays 2.
    const float capped = std::min(measured, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = measured;
    time_.deltaTime = capped * std::max(time_.timeScale, 0.0f);
    time_.time += time_.deltaTime;
    time_.unscaledTime += measured;
    ++time_.frameCount;

    RunPendingStarts();
    RunFixedSteps();
    // Components added during the fixed steps start here, so they take part in this frame's
    // OnFrame.
    RunPendingStarts();
    ForEachLive("OnFrame", [](Component& c) {
        if (c.started_) {
            c.OnFrame();
        }
    });
    routines_.ResumeAfterFrameHooks();
    // Comes after the frame hooks, so none of them sees the scene change midway. The new scene has
    // had OnCreate and may be rendered this frame, but its OnStart waits for the next Step.
    RunRequestedSceneLoad();
    AdvanceBackgroundLoads();
    if (renderHook) {
        renderHook(*this);
    }
    routines_.ResumeAtEndOfFrame();
    inFrame_ = false;
    // Raw pointers to anything destroyed before this point of the frame stop being valid here.
    destroyedObjects_.clear();
    destroyedComponents_.clear();
}

double World::SecondsUntilNextWork() const {
    // A switch waiting for its files is not work: their arrival is an event of its own.
    if (frameRequested_ || (!requestedScene_.empty() && !IsSceneHeld(requestedScene_)) ||
        (!backgroundLoads_.empty() && !IsSceneHeld(backgroundLoads_.front()->SceneName()))) {
        return 0.0;
    }
    // A component still waiting for OnStart needs a frame right away.
    for (const auto& c : hooked_) {
        if (c->created_ && !c->destroyed_ && !c->started_ && c->IsActiveAndEnabled()) {
            return 0.0;
        }
    }
    const double wake = routines_.EarliestWake();
    if (wake <= time_.time) {
        return 0.0;
    }
    // At a time scale of zero, game time stands still and no wake time is ever reached; the test
    // also guards the division below.
    if (std::isinf(wake) || time_.timeScale <= 0.0f) {
        return std::numeric_limits<double>::infinity();
    }
    // Converts game time to real time: a wake at 10 with the time at 9 and a scale of 0.5 is 2
    // seconds away.
    return (wake - time_.time) / static_cast<double>(time_.timeScale);
}

// The host's messages, each to the active object of its name. One that fails is logged and the
// rest still arrive.
void World::DeliverHostMessages() {
    for (HostMessage& message : hostMessages_.TakeAll()) {
        // The host's own lifecycle (sent to the background and back) is the application's, not a
        // scene object's: the game saves as it does for the platform's own event.
        if (message.objectName == kHostApplicationObject) {
            if (message.operation == "Pause") {
                NotifyApplication(ApplicationEvent::EnterBackground);
            } else if (message.operation == "Resume") {
                NotifyApplication(ApplicationEvent::EnterForeground);
            } else {
                log_.Warning("Host message '" + message.operation + "' to '" +
                             std::string(kHostApplicationObject) +
                             "': only \"Pause\" and \"Resume\" are known");
            }
            continue;
        }
        SceneObject* target = FindObject(message.objectName);
        if (target == nullptr) {
            log_.Warning("Host message '" + message.operation + "': no active object named '" +
                         message.objectName + "'");
            continue;
        }
        try {
            // The argument is moved out, so the handler below names only the operation and the
            // object. The returned count is not looked at: an object without such an operation
            // ignores the message quietly.
            target->SendMessage(message.operation, Argument(std::move(message.argument)));
        } catch (const std::exception& e) {
            log_.Error("Host message '" + message.operation + "' to '" + message.objectName +
                       "' failed: " + e.what());
        }
    }
}

// ---- scenes --------------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder build, ScenePreparer prepare) {
    // Registering a name again replaces its entry, even while that scene is being prepared or
    // built, which is why those calls work on copies.
    scenes_[std::move(name)] = SceneEntry{std::move(build), std::move(prepare)};
}

bool World::HasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, unused] : scenes_) {
        names.push_back(name);
    }
    for (std::string& file : SceneFileNames(*this)) {
        // FindScene adds file scenes to scenes_ on first use; without this test they would be
        // listed twice.
        if (!HasScene(file)) {
            names.push_back(std::move(file));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool World::FindScene(std::string_view name) {
    return HasScene(name) || RegisterSceneFile(*this, std::string(name));
}

namespace {

std::string UnknownSceneMessage(std::string_view name, const std::vector<std::string>& known) {
    std::string message = "Scene '" + std::string(name) +
                          "' is neither built in code nor a file scenes/" + std::string(name) +
                          ".json; the scenes are:";
    if (known.empty()) {
        message += " (none)";
    }
    for (std::size_t i = 0; i < known.size(); ++i) {
        message += (i == 0 ? " " : ", ") + known[i];
    }
    return message;
}

}  // namespace

SceneLoadStatus World::LoadScene(std::string_view name) {
    if (!FindScene(name)) {
        return {false, UnknownSceneMessage(name, SceneNames())};
    }
    const bool held = IsSceneHeld(name);
    if (inFrame_ || held) {
        // Read and checked now, so that the caller hears of a broken scene; built at the frame's
        // switching point. A held scene is read when its files have come (what it names may
        // not be there yet): a fault in it is logged at its switch.
        if (!held) {
            // Runs before the request is stored, so a scene that fails here leaves an earlier
            // request of the same frame in place.
            if (const SceneLoadStatus prepared = Prepare(std::string(name)); !prepared) {
                return prepared;
            }
        }
        if (!requestedScene_.empty() && requestedScene_ != name) {
            log_.Info("Scene '" + std::string(name) + "' asked for after '" + requestedScene_ +
                      "' in the same frame: it is the one that loads");
        }
        requestedScene_ = std::string(name);
        // False for a held scene, which makes SwitchScene run the preparer at the switch.
        requestedScenePrepared_ = !held;
        if (held) {
            log_.Info("Scene '" + requestedScene_ + "' waits for its files");
        }
        // Success here means that the request was accepted; the scene is not loaded yet.
        return {};
    }
    return SwitchScene(std::string(name));
}

SceneLoadStatus World::Prepare(const std::string& name) {
    const ScenePreparer prepare = scenes_.at(name).prepare;  // a copy: it may register scenes
    if (!prepare) {
        return {};
    }
    try {
        return prepare(*this);
    } catch (const std::exception& e) {
        return {false, "Scene '" + name + "' could not be prepared: " + e.what()};
    }
}

void World::HoldScenes(std::vector<std::string> names) {
    // Replaces the whole list rather than adding to it.
    heldScenes_ = std::move(names);
}

void World::ReleaseHeldScenes() {
    // Nothing loads in this call; the next Step picks up the waiting request or background load.
    heldScenes_.clear();
}

bool World::IsSceneHeld(std::string_view name) const {
    return std::find(heldScenes_.begin(), heldScenes_.end(), name) != heldScenes_.end();
}

void World::RunRequestedSceneLoad() {
    if (requestedScene_.empty() || IsSceneHeld(requestedScene_)) {
        return;
    }
    // The request is cleared before the switch, so that a LoadScene called from a hook during the
    // switch is kept for the next frame instead of being wiped.
    const std::string name = std::exchange(requestedScene_, std::string());
    if (const SceneLoadStatus status = SwitchScene(name, requestedScenePrepared_); !status) {
        log_.Error(status.error);
    }
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>(std::string(name));
    if (!FindScene(name)) {
        // An unknown scene gives a load that is already done and carries its error, so a caller
        // that waits for the end does not hang.
        load->error_ = UnknownSceneMessage(name, SceneNames());
        load->done_ = true;
        return load;
    }
    backgroundLoads_.push_back(load);
    return load;
}

void World::AdvanceBackgroundLoads() {
    if (backgroundLoads_.empty()) {
        return;
    }
    // One load at a time, in the order they were asked for.
    const std::shared_ptr<SceneLoad> load = backgroundLoads_.front();
    const int frames = std::max(backgroundLoadFrames, 1);
    const bool held = IsSceneHeld(load->SceneName());
    // A held load waits one frame short of its switch.
    if (!held || load->framesElapsed_ + 1 < frames) {
        ++load->framesElapsed_;
    }
    load->progress_ =
        std::min(1.0f, static_cast<float>(load->framesElapsed_) / static_cast<float>(frames));
    if (!held && load->framesElapsed_ >= frames) {
        // Taken off the queue first, since hooks run by the switch may append further loads;
        // `load` keeps this one alive.
        backgroundLoads_.erase(backgroundLoads_.begin());
        if (const SceneLoadStatus status = SwitchScene(load->SceneName()); !status) {
            load->error_ = status.error;
            log_.Error(status.error);
        }
        load->progress_ = 1.0f;
        // Set after a failure too, so done alone does not mean that the scene was loaded.
        load->done_ = true;
    }
}

SceneLoadStatus World::SwitchScene(const std::string& name, bool prepared) {
    if (!prepared) {
        if (const SceneLoadStatus status = Prepare(name); !status) {
            // Returns before anything is destroyed: a scene that cannot be prepared leaves the
            // current one running.
            return status;
        }
    }
    // A copy: the builder may register scenes.
    const SceneEntry entry = scenes_.at(name);
    std::vector<SceneObject*> leaving;
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->Parent() == nullptr &&
            !object->survivesSceneChange_) {
            leaving.push_back(object.get());
        }
    }
    // The old scene's OnDestroy hooks finish before the builder creates its first object.
    DestroyTrees(leaving);
    building_ = true;
    try {
        entry.build(*this);
    } catch (const std::exception& e) {
        // The part built so far is kept and goes on through the steps below; the caller still gets
        // success, and only the log tells of the fault.
        log_.Error("Scene '" + name + "' stopped building: " + e.what());
    } catch (...) {
        log_.Error("Scene '" + name + "' stopped building");
    }
    building_ = false;
    lastLoadedScene_ = name;
    // A copy, as OnCreate may create objects and so grow objects_. Surviving trees are visited
    // too, but Create skips components that already had their hook.
    for (const auto& object : std::vector(objects_)) {
        if (object->Parent() == nullptr) {
            CreatePending(*object);
        }
    }
    // Reaches survivors as well as new components, and comes before the new ones get OnStart.
    ForEachLive("OnSceneLoaded", [](Component& c) { c.OnSceneLoaded(); });
    return {};
}

void World::DestroyAll() {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (!object->IsDestroyed() && object->Parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    DestroyTrees(roots);
    // Here the memory goes at once instead of at the end of a frame, so no pointer to an object
    // may be used after this call.
    destroyedObjects_.clear();
    destroyedComponents_.clear();
}

bool World::NotifyApplication(ApplicationEvent event) {
    switch (event) {
        case ApplicationEvent::EnterBackground:
            ForEachLive("OnApplicationPause", [](Component& c) { c.OnApplicationPause(true); });
            break;
        case ApplicationEvent::EnterForeground:
            ForEachLive("OnApplicationPause", [](Component& c) { c.OnApplicationPause(false); });
            // Returning to the foreground saves nothing; the other two events go on to the saving
            // below, after their hooks, so that what the hooks changed is included.
            return true;
        case ApplicationEvent::Quit:
            // The hooks run once however often Quit arrives, while the saving is attempted each
            // time.
            if (!quitNotified_) {
                quitNotified_ = true;
                ForEachLive("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
            }
            break;
    }
    bool saved = pictures_->Flush();
    if (!saved) {
        log_.Error("Pictures could not be saved");
    }
    // Tried even when the pictures failed; the result is true only if neither save failed.
    if (settings_->HasUnsavedChanges() && !settings_->SaveIfChanged()) {
        log_.Error("Settings could not be saved");
        saved = false;
    }
    return saved;
}

bool World::Shutdown() {
    // Saving happens here, before the OnDestroy hooks run, so state meant to be stored has to be
    // written by OnApplicationQuit at the latest.
    const bool saved = NotifyApplication(ApplicationEvent::Quit);
    routines_.StopEverything();
    DestroyAll();
    return saved;
}

}  // namespace engine
