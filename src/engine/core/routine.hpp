#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/coroutine_support.hpp"

namespace engine {

class Component;
class RoutineScheduler;
class SceneLoad;
struct RoutineState;

// A resumable routine of a component, written as a C++20 coroutine:
//
//   engine::Routine Blink::Flash(float seconds) {
//       SetLit(true);
//       co_await engine::WaitSeconds{seconds};
//       SetLit(false);
//   }
//
// It does nothing until a component starts it (Component::StartRoutine); it then runs at once up
// to its first wait. It ends with its component and never resumes on a destroyed one.
class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // `co_await Child()` inside a routine starts the child for the same component and waits
    // until it has finished.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

  private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, FixedStep, SceneLoad, Routine };

// What the scheduler keeps of one started routine.
struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    std::weak_ptr<Component> owner;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;
    std::int64_t issuedFrame = 0;
    std::int64_t issuedFixedStep = 0;
    std::shared_ptr<SceneLoad> load;
    std::weak_ptr<RoutineState> awaited;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

// A handle to a started routine: tells whether it still runs and can stop it.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    void Stop() const;
    const std::weak_ptr<RoutineState>& State() const { return state_; }

  private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Records a wait on the routine whose coroutine is suspending.
void BeginWait(Routine::Handle handle, WaitKind kind, double seconds,
               std::shared_ptr<SceneLoad> load = nullptr);
}  // namespace detail

// Waits this many seconds of scaled game time (at least until the next frame).
//
// Every awaiter has a constructor on purpose: g++ 12 destroys the members of an aggregate-
// initialised temporary in a co_await expression twice, which corrupts shared handles.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame, after that frame's frame hooks.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::NextFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Waits until the current frame has been rendered.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::EndOfFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Waits until after the next fixed step.
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::FixedStep, 0.0); }
    void await_resume() const noexcept {}
};

// Waits until a background scene load has completed (resumes in the frame after the switch).
struct WaitSceneLoad {
    explicit WaitSceneLoad(std::shared_ptr<SceneLoad> l) : load(std::move(l)) {}
    std::shared_ptr<SceneLoad> load;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h, WaitKind::SceneLoad, 0.0, load);
    }
    void await_resume() const noexcept {}
};

// Waits until another started routine has finished or was stopped.
struct WaitRoutine {
    explicit WaitRoutine(RoutineHandle r) : routine(std::move(r)) {}
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine.IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
    explicit ChildAwaiter(Routine&& c) : child(std::move(c)) {}
    Routine child;
    RoutineHandle started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter(std::move(*this));
}

}  // namespace engine
