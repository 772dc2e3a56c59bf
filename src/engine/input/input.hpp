#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/types.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
    std::int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    friend bool operator==(const Touch&, const Touch&) = default;
};

enum class Key { Escape, P };

// The primary pointer: the mouse, or on a touch screen the first finger. A frame holds at most
// one press: down and up together mean it went down and then up within the frame (held is then
// true as well); backends carry anything more (a release and a new press) over to the next frame.
struct PointerState {
    bool down = false;  // went down this frame
    bool held = false;  // is down this frame
    bool up = false;    // was released this frame
    Vec2 position{};
};

// More simultaneous touches than any screen reports; readers of recorded or scripted input refuse
// frames with more, and Input passes on only the first ones.
inline constexpr std::size_t kMaxTouchesPerFrame = 64;

// Everything a backend (or a test) reports for one frame.
struct InputFrame {
    PointerState pointer;
    std::vector<Touch> touches;
    std::vector<Key> keysDown;  // pressed this frame
    std::vector<Key> keysHeld;
    std::vector<Key> keysUp;  // released this frame
};

// The input of the current frame, as the components read it.
class Input {
  public:
    // With multi-touch off at most one touch (the first) is reported.
    int TouchCount() const;
    // Touch `index` of this frame; an index outside 0..TouchCount()-1 gives an empty record.
    Touch GetTouch(int index) const;

    bool PointerDown() const { return frame_.pointer.down; }
    bool PointerHeld() const { return frame_.pointer.held; }
    bool PointerUp() const { return frame_.pointer.up; }
    Vec2 PointerPosition() const { return frame_.pointer.position; }

    bool KeyDown(Key key) const;
    bool KeyHeld(Key key) const;
    bool KeyUp(Key key) const;

    bool MultiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

    // Fingers claimed by something other than the picture (a touch that began on a button):
    // painting skips them. The owner of the claims installs the query; none claims nothing.
    using FingerClaimQuery = std::function<bool(std::int32_t fingerId)>;
    void SetFingerClaimQuery(FingerClaimQuery query) { fingerClaimQuery_ = std::move(query); }
    bool IsFingerClaimed(std::int32_t fingerId) const {
        return fingerClaimQuery_ && fingerClaimQuery_(fingerId);
    }

    // Called by the backend before each frame; touches beyond kMaxTouchesPerFrame are dropped.
    void SetFrame(InputFrame frame);
    const InputFrame& Frame() const { return frame_; }

  private:
    InputFrame frame_;
    bool multiTouchEnabled_ = true;
    FingerClaimQuery fingerClaimQuery_;
};

}  // namespace engine
