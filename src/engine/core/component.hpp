#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/argument.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/operations.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class SceneObject;
class World;

// The base of everything attached to a scene object. The frame loop calls the hooks on every
// component whose object is active in the hierarchy and which is enabled:
//   OnCreate      once, when added to an active object or when its object first becomes active
//   OnStart       once, before the component's first frame or fixed step (start a Routine here
//                 for a start that waits)
//   OnFixedStep   once per fixed step
//   OnFrame       once per frame
//   OnSceneLoaded after every scene load, once the new scene's objects exist
//   OnDestroy     when the component or its object is destroyed (if it was created)
// and, when the application is about to leave the screen or end (World::NotifyApplication):
//   OnApplicationPause(true) before it goes to the background, (false) when it is back
//   OnApplicationQuit        once, before it ends (by the player, the system or a signal)
// Both are the moment to hand what must not be lost to the stores: the process may be stopped
// right after them.
class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnSceneLoaded() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Where this type's frame and fixed-step hooks run among the others: lower first, equal ones
    // in creation order. Declared once per type by overriding; World::SetHookOrder overrides it.
    virtual int HookOrder() const { return 0; }

    // The operations callable by name on this component type.
    virtual const OperationTable& Operations() const;
    // The fields a scene file may set on this component type.
    virtual const FieldTable& Fields() const;

    SceneObject& Object() const { return *object_; }
    // The type's name for messages: "engine::Button".
    std::string TypeName() const;
    // "engine::Button on 'Canvas/Buttons/Undo'", for messages.
    std::string Describe() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    bool IsCreated() const { return created_; }
    bool IsStarted() const { return started_; }

    // Routines of this component. They end with the component (or when its object is
    // deactivated) and never resume on a destroyed one.
    RoutineHandle StartRoutine(Routine routine);
    // Starts the routine operation `name` of this component with at most one argument; logs an
    // error and returns an empty handle when there is no such routine or the argument does not fit.
    RoutineHandle StartRoutine(std::string_view name, const Argument& argument = {});
    void StopAllRoutines();
    void StopRoutine(const RoutineHandle& routine) { routine.Stop(); }
    int RunningRoutineCount() const;

    // Runs the operation `name` of this component; false when it has none of that name.
    bool Invoke(std::string_view name, const Argument& argument = {});

    template <class T>
    T* GetComponent() const;

  private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, the tie-break of hook order
    int hookOrder_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
