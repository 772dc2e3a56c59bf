#pragma once

#include <cstdint>
#include <string>

namespace engine {

class SdlInputTranslator;

// SDL's event queue for code that has no window: tests and headless runs. Starts the events
// subsystem for as long as it lives.
class SdlEventQueue {
  public:
    SdlEventQueue();
    ~SdlEventQueue();
    SdlEventQueue(const SdlEventQueue&) = delete;
    SdlEventQueue& operator=(const SdlEventQueue&) = delete;

    bool IsReady() const { return ready_; }
    const std::string& Error() const { return error_; }

  private:
    bool ready_ = false;
    std::string error_;
};

// Hands every waiting SDL event to the translator; returns how many there were.
int PumpSdlEvents(SdlInputTranslator& translator);

// Synthetic events, as a device would send them (for tests and tools). Finger positions are
// 0..1 of the window from its top-left, as SDL reports them. False when SDL refused the event.
enum class FingerAction { Down, Motion, Up };
bool PushFingerEvent(FingerAction action, std::int64_t touchId, std::int64_t fingerId, float x,
                     float y);
// Mouse events in window pixels from the top-left; `fromTouch` marks them as SDL's own
// synthesised mouse events of a touch screen.
bool PushMouseButtonEvent(bool down, int x, int y, bool fromTouch = false);
bool PushMouseMotionEvent(int x, int y, bool fromTouch = false);
enum class DeviceKey { Escape, AndroidBack, P };
bool PushKeyEvent(DeviceKey key, bool down);
bool PushQuitEvent();

}  // namespace engine
