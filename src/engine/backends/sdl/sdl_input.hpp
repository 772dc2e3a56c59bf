#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/application_event.hpp"
#include "engine/input/input.hpp"

union SDL_Event;

namespace engine {

// Turns SDL events into the engine's input frames.
//
// - The mouse (left button) drives the primary pointer. A frame reports at most one press of it:
//   a press and its release in the same frame are reported together (down, held and up), and
//   whatever would begin another press within that frame (a release then a new press, a second
//   click) waits, with every event after it, for the next frame. No click is lost, and a frame's
//   down and up always mean "pressed, then released".
// - Touch fingers become touches with small finger ids (0, 1, ...) given in order of arrival, the
//   smallest free one first, and freed once the finger's end has been reported. Each frame a
//   finger is Began, Moved, Stationary, Ended or Canceled; a finger that goes down and up within
//   one frame is reported Began, and Ended in the next frame, so that a quick tap still paints.
//   Losing the window's focus (or the app going to the background) cancels every finger.
// - On a touch screen the first finger (the one that goes down while no finger drives the
//   pointer) also drives the primary pointer; the mouse events SDL synthesises from touches are
//   ignored so that nothing counts twice. The primary finger follows the same one-press-a-frame
//   rule as the mouse.
// - A press is reported where it went down: a move of the mouse or of a finger after it went
//   down in the same frame is reported in the next frame.
// - Escape and the device's back key (AC Back) are Key::Escape, P is Key::P.
// - Positions are screen pixels with the origin at the bottom-left: the window pixel (x, y) from
//   the top-left becomes (x, height - 1 - y).
class SdlInputTranslator {
  public:
    SdlInputTranslator();
    ~SdlInputTranslator();
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    void SetScreenSize(int width, int height);

    void Handle(const SDL_Event& event);
    // The input of everything handled since the previous call.
    InputFrame EndFrame();

    // The window was closed (or the system asked the program to end).
    bool QuitRequested() const { return quitRequested_; }
    // The system's background and foreground moves since the last call, in order.
    std::vector<ApplicationEvent> TakeApplicationEvents() { return std::exchange(appEvents_, {}); }
    int TrackedFingerCount() const { return static_cast<int>(fingers_.size()); }
    // Events held back for the next frame (see the one-press-a-frame rule).
    int DeferredEventCount() const;
    // Something outside the input changed what the window shows (exposed, resized, restored):
    // the picture must be drawn again even if the world did not change. Reading clears it.
    bool TakeRedrawRequest();

  private:
    struct Finger {
        std::int64_t touchId = 0;
        std::int64_t sdlFingerId = 0;
        std::int32_t id = 0;
        Vec2 position{};
        bool began = false;   // went down since the last frame
        bool moved = false;   // moved since the last frame
        bool lifted = false;  // came up since the last frame
        bool canceled = false;
        bool reportedBegin = false;
    };

    void Apply(const SDL_Event& event);
    bool BeginsSecondPress(const SDL_Event& event) const;
    // A move of the mouse or a finger that went down this frame: it waits for the next frame, so
    // the press is reported where it happened and the stroke starts there.
    bool MovesAfterPress(const SDL_Event& event) const;
    Finger* FindFinger(std::int64_t touchId, std::int64_t sdlFingerId);
    Finger& AddFinger(std::int64_t touchId, std::int64_t sdlFingerId, Vec2 position);
    std::int32_t SmallestFreeId() const;
    Vec2 FromWindowPixels(float x, float y) const;
    void CancelAll();
    void HandleKey(std::int32_t keycode, bool down, bool repeat);

    int width_ = 1280;
    int height_ = 800;

    // The mouse.
    bool mouseHeld_ = false;
    bool mouseWentDown_ = false;
    bool mouseWentUp_ = false;
    Vec2 mousePosition_{};

    std::vector<Finger> fingers_;
    std::optional<std::int32_t> primaryFinger_;  // small id of the finger driving the pointer
    bool primaryWentDown_ = false;
    bool primaryWentUp_ = false;
    Vec2 primaryPosition_{};
    bool lastPointerFromTouch_ = false;

    std::vector<Key> keysHeld_;
    std::vector<Key> keysDown_;
    std::vector<Key> keysUp_;
    bool quitRequested_ = false;
    std::vector<ApplicationEvent> appEvents_;
    bool redrawRequested_ = true;  // nothing has been drawn yet

    std::vector<SDL_Event> deferred_;
};

}  // namespace engine
