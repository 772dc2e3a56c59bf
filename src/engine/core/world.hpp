#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/asset_registry.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application_event.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/frame_time.hpp"
#include "engine/core/log.hpp"
#include "engine/core/platform_services.hpp"
#include "engine/core/process_values.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene_load.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/host/host_bridge.hpp"
#include "engine/host/host_message_queue.hpp"
#include "engine/input/input.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/storage/picture_store.hpp"

namespace engine {

using SceneBuilder = std::function<void(World&)>;

struct SceneLoadStatus {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

// Readies a scene before the one in play is torn down (a scene file is read and checked here);
// a failure leaves the scene in play as it was.
using ScenePreparer = std::function<SceneLoadStatus(World&)>;

// The running game: the loaded scene objects, the frame loop, time, input, routines, scenes and
// the platform services. One per process in the game; tests make as many as they like.
//
// One frame (Step):
//   1. advance time (the frame's duration, capped, times timeScale)
//   2. start hooks of components not yet started
//   3. each fixed step due: fixed-step hooks, then routines waiting for a fixed step
//   4. start hooks of components created during the fixed steps
//   5. frame hooks, in hook order
//   6. routines waiting for the next frame, for seconds, for a scene load or another routine
//   7. background scene loads advance; a finished one switches the scene
//   8. render (the backend's hook)
//   9. routines waiting for the end of the frame
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& GetLog() { return log_; }
    // Whether log lines also go to stderr (on by default; tests may turn it off).
    void SetLogToStderr(bool enabled);
    Random& GetRandom() { return random_; }
    // The game's process-wide values: one record for the whole process, shared by every World.
    ProcessValues& Values() { return ProcessValues::Shared(); }
    FrameTime& Time() { return time_; }
    const FrameTime& Time() const { return time_; }
    Input& GetInput() { return input_; }
    const Input& GetInput() const { return input_; }
    RoutineScheduler& Routines() { return routines_; }
    SettingsStore& Settings() { return *settings_; }
    void SetSettings(std::unique_ptr<SettingsStore> settings);
    // The player's saved pictures; an in-memory store until a backend sets its own.
    PictureStore& Pictures() { return *pictures_; }
    void SetPictures(std::unique_ptr<PictureStore> pictures);
    PlatformServices& Platform() { return *platform_; }
    // The display size in pixels, which cameras and root canvases map screen points with.
    const Screen& GetScreen() const { return screen_; }
    void SetScreen(Screen screen) { screen_ = screen; }
    void SetPlatform(std::unique_ptr<PlatformServices> platform);
    // The sources and clips of the backend in use; headless ones until a backend sets its own.
    // The backend keeps ownership and resets it (null) before it goes.
    AudioSystem& Audio() { return audio_ != nullptr ? *audio_ : headlessAudio_; }
    void SetAudio(AudioSystem* audio) { audio_ = audio; }
    // The assets by name (textures, sprites, clips, fonts, animator controllers), loaded once.
    AssetRegistry& Assets() { return assets_; }
    const AssetRegistry& Assets() const { return assets_; }
    // The component types that scene files may name; the engine's own are registered from the
    // start, a game adds its modules' (game::RegisterGameComponents).
    ComponentRegistry& Components() { return components_; }
    const ComponentRegistry& Components() const { return components_; }

    // The application that hosts the game (none until set), and its messages back to scene
    // objects, which each Step delivers first.
    void SetHost(std::unique_ptr<HostBridge> host) { host_ = std::move(host); }
    HostBridge* Host() { return host_.get(); }
    HostMessageQueue& HostMessages() { return hostMessages_; }

    // Scene objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Keeps the object's root (and so the object) alive across scene changes.
    void MarkSurvivesSceneChange(SceneObject& object);

    // The first loaded object of that name that is active in the hierarchy.
    SceneObject* FindObject(std::string_view name) const;
    SceneObject* FindObjectIncludingInactive(std::string_view name) const;
    // "Canvas/BlockAll": a root object's name, then child names.
    SceneObject* FindPath(std::string_view path) const;
    std::vector<SceneObject*> Roots() const;
    std::vector<SceneObject*> Objects() const;
    // The first component of type T on an active loaded object, in creation order.
    template <class T>
    T* FindComponent() const {
        for (const auto& object : objects_) {
            if (!object->IsDestroyed() && object->ActiveInHierarchy()) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    // Hook order: lower runs first; components of equal order run in creation order.
    template <class T>
    void SetHookOrder(int order) {
        SetHookOrder(std::type_index(typeid(T)), order);
    }
    void SetHookOrder(std::type_index type, int order);

    // The frame loop.
    void Step(float frameSeconds);
    std::function<void(World&)> renderHook;

    // Resting between frames. A loop that sleeps while nothing happens asks, after a frame that
    // drew nothing and saw no input, how long the world can wait for input: 0 when the next
    // frame is due at once (a routine waits for a frame, a fixed step or a load, a component
    // asked for the frame, something is to start or switch), else the real seconds until the
    // earliest routine wakes (infinity when none waits). Fixed steps that change nothing on the
    // screen are not waited for: they run when the loop wakes, as long as it wakes within
    // maximumDeltaTime.
    double SecondsUntilNextWork() const;
    // A component whose work goes on in the next frames without drawing (a clip before its
    // events, a transition to take) asks for the next frame from its hook.
    void RequestFrame() { frameRequested_ = true; }

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder build, ScenePreparer prepare = {});
    // Whether a builder is registered under the name (scene files register at their first load).
    bool HasScene(std::string_view name) const;
    // The registered scene names and those of the scene files in the asset folder, sorted.
    std::vector<std::string> SceneNames() const;
    // Outside a frame the switch happens at once. Asked for from inside a frame (a hook, a click
    // handler, a routine), it happens at one point of that frame: after the frame hooks and the
    // routines waiting on them, before background loads advance; the last request of a frame
    // wins. A scene file is read and checked at once either way (a held scene's excepted, see
    // HoldScenes): a broken one is an error here, and the scene in play stays as it was.
    SceneLoadStatus LoadScene(std::string_view name);
    // The scene asked for from inside this frame, if any.
    const std::string& RequestedScene() const { return requestedScene_; }
    // A load in the background; an unknown name gives a load that is done and Failed().
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    const std::string& LastLoadedSceneName() const { return lastLoadedScene_; }
    int backgroundLoadFrames = 5;  // frames a background load takes before the switch

    // Scenes whose files are still on their way (a page fetches what later screens need once
    // the first screen shows). A switch to a held scene, at once, asked for in a frame or in the
    // background, waits while the scene in play goes on, and happens at the first frame's
    // switching point after ReleaseHeldScenes; a background load's progress stops short of
    // done meanwhile. A held scene's file is read when its files are in (it may name some
    // of them): a fault in it is logged at the switch rather than returned.
    void HoldScenes(std::vector<std::string> names);
    void ReleaseHeldScenes();
    bool IsSceneHeld(std::string_view name) const;

    // Ending the application.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Takes a request back (a platform with nothing to quit to goes on instead).
    void CancelQuit() { quitRequested_ = false; }

    // The one entry point for "the application is about to go to the background / end: save
    // now". Backends call it (the desktop for the system's will-enter-background event, a closed
    // window, a quit and the terminating signals; the browser page when it is hidden; the host
    // bridge's pause). It runs the components' OnApplicationPause / OnApplicationQuit hooks,
    // then, for the background and the end, waits for the queued picture saves and saves the
    // settings that changed. Quit runs its hooks once; later calls only save again. True when
    // everything was saved.
    bool NotifyApplication(ApplicationEvent event);

    // The normal end: NotifyApplication(Quit) unless that already ran (it then saves what changed
    // since), then destroys every object. True when the pictures and the settings were saved.
    bool Shutdown();

  private:
    friend class SceneObject;
    friend class Component;

    void Register(const std::shared_ptr<Component>& component);
    void Create(Component& component);
    void CreatePending(SceneObject& root);
    void StopRoutinesBelow(SceneObject& root);
    void RunPendingStarts();
    void RunFixedSteps();
    template <class Hook>
    void ForEachLive(const char* hookName, Hook hook);
    // Runs one hook of a component; an escaping exception is logged and the frame goes on.
    template <class Hook>
    void Guarded(Component& component, const char* hookName, Hook hook);
    void RunRequestedSceneLoad();
    // Registered, or a scene file of that name found and registered.
    bool FindScene(std::string_view name);
    void AdvanceBackgroundLoads();
    void DeliverHostMessages();
    // Reads and checks the scene (a scene file); a failure leaves everything as it was.
    SceneLoadStatus Prepare(const std::string& name);
    // `prepared`: Prepare already ran for this switch.
    SceneLoadStatus SwitchScene(const std::string& name, bool prepared = false);
    void DestroyAll();
    void DestroyTrees(std::span<SceneObject* const> roots);
    int HookOrderOf(const Component& component) const;

    Log log_;
    StderrLogSink stderrSink_;
    Random random_;
    FrameTime time_;
    Input input_;
    Screen screen_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<PictureStore> pictures_;
    std::unique_ptr<PlatformServices> platform_;
    HeadlessAudioSystem headlessAudio_;
    AudioSystem* audio_ = nullptr;
    AssetRegistry assets_;
    ComponentRegistry components_;
    RoutineScheduler routines_;
    HostMessageQueue hostMessages_;  // before host_, which may post until it is gone
    std::unique_ptr<HostBridge> host_;

    std::vector<std::shared_ptr<SceneObject>> objects_;           // creation order
    std::vector<std::shared_ptr<Component>> hooked_;              // hook order
    std::vector<std::shared_ptr<SceneObject>> destroyedObjects_;  // freed at the end of the frame
    std::vector<std::shared_ptr<Component>> destroyedComponents_;
    std::map<std::type_index, int> hookOrders_;
    std::uint64_t nextSequence_ = 1;
    double fixedAccumulator_ = 0.0;
    bool building_ = false;  // creation hooks wait until the whole scene is built

    struct SceneEntry {
        SceneBuilder build;
        ScenePreparer prepare;
    };
    std::map<std::string, SceneEntry, std::less<>> scenes_;
    std::string requestedScene_;
    bool requestedScenePrepared_ = true;
    std::vector<std::string> heldScenes_;
    bool inFrame_ = false;
    std::vector<std::shared_ptr<SceneLoad>> backgroundLoads_;
    std::string lastLoadedScene_;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool logToStderr_ = true;
    bool frameRequested_ = false;
};

}  // namespace engine
