/*
 * Collects SDL events into input state and cuts that state into one frame at a time. Handle either
 * applies an event at once or queues it; Apply changes the fingers, the mouse, the keys and the
 * request flags; EndFrame turns that state into an InputFrame, clears what lasts one frame and
 * then replays the queue through Handle. Held states live on from frame to frame, while the
 * went-down and went-up flags last for a single frame. Finger positions are scaled with the size
 * known at the moment of the event, so SetScreenSize has to come before the events it should
 * affect.
 */
#include "engine/backends/sdl/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// A keycode without an engine key gives an empty result, which HandleKey drops. Both back codes
// share one Key and therefore one entry in the key lists.
std::optional<Key> KeyOf(std::int32_t keycode) {
    switch (keycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_p:
            return Key::P;
        default:
            return std::nullopt;
    }
}

// Keeps a key at most once per list, so press, release and press again within a frame is reported
// as one down and one up.
void AddOnce(std::vector<Key>& keys, Key key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        keys.push_back(key);
    }
}

}  // namespace

SdlInputTranslator::SdlInputTranslator() = default;
SdlInputTranslator::~SdlInputTranslator() = default;

int SdlInputTranslator::DeferredEventCount() const {
    return static_cast<int>(deferred_.size());
}

bool SdlInputTranslator::TakeRedrawRequest() {
    const bool requested = redrawRequested_;
    redrawRequested_ = false;
    return requested;
}

// The lower bound of 1 keeps a minimised or unknown window from giving a negative height - 1.
// Positions already stored are not converted again.
void SdlInputTranslator::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// With a height of 800, window y 0 becomes 799 and window y 799 becomes 0.
Vec2 SdlInputTranslator::FromWindowPixels(float x, float y) const {
    return {x, static_cast<float>(height_ - 1) - y};
}

// The pointer leads into fingers_, so it holds only until the vector grows or EndFrame replaces
// it.
SdlInputTranslator::Finger* SdlInputTranslator::FindFinger(std::int64_t touchId,
                                                           std::int64_t sdlFingerId) {
    for (Finger& f : fingers_) {
        // A finger whose lift is already known is done; the same SDL id may come down again.
        if (f.touchId == touchId && f.sdlFingerId == sdlFingerId && !f.lifted && !f.canceled) {
            return &f;
        }
    }
    return nullptr;
}

// With ids 0 and 2 in use this returns 1. A lifted finger still occupies its id until EndFrame has
// reported its end, so two touches of one frame cannot share an id.
std::int32_t SdlInputTranslator::SmallestFreeId() const {
    for (std::int32_t id = 0;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const Finger& f) { return f.id == id; });
        if (!used) {
            return id;
        }
    }
}

SdlInputTranslator::Finger& SdlInputTranslator::AddFinger(std::int64_t touchId,
                                                          std::int64_t sdlFingerId, Vec2 position) {
    Finger finger;
    finger.touchId = touchId;
    finger.sdlFingerId = sdlFingerId;
    finger.id = SmallestFreeId();
    finger.position = position;
    finger.began = true;
    fingers_.push_back(finger);
    // The pointer remembers the finger by its small id, not by address, because push_back may move
    // the fingers in memory.
    if (!primaryFinger_) {
        primaryFinger_ = finger.id;
        primaryWentDown_ = true;
        primaryPosition_ = position;
        lastPointerFromTouch_ = true;
    }
    return fingers_.back();
}

// Fingers are marked and not erased, since EndFrame still has to report them as Canceled. The
// pointer gets its release here, without waiting for the device; a lift that arrives later matches
// no tracked finger and is dropped. Keys are left as they are.
void SdlInputTranslator::CancelAll() {
    for (Finger& f : fingers_) {
        f.canceled = true;
    }
    if (primaryFinger_) {
        primaryWentUp_ = true;
        primaryFinger_.reset();
    }
    if (mouseHeld_) {
        mouseHeld_ = false;
        mouseWentUp_ = true;
    }
}

// Auto-repeat is dropped, so a down means a fresh press. A key pressed and released within one
// frame appears in the down and up lists but not among the held ones, unlike the pointer.
void SdlInputTranslator::HandleKey(std::int32_t keycode, bool down, bool repeat) {
    const auto key = KeyOf(keycode);
    if (!key || repeat) {
        return;
    }
    if (down) {
        AddOnce(keysDown_, *key);
        AddOnce(keysHeld_, *key);
    } else {
        AddOnce(keysUp_, *key);
        keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), *key), keysHeld_.end());
    }
}

bool SdlInputTranslator::BeginsSecondPress(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A release alone is enough to make the next press wait: up followed by down in one
            // frame would otherwise read as a click that began and ended there.
            return event.button.which != SDL_TOUCH_MOUSEID &&
                   event.button.button == SDL_BUTTON_LEFT && !mouseHeld_ &&
                   (mouseWentDown_ || mouseWentUp_);
        case SDL_FINGERDOWN:
            // Only a finger that would take the pointer starts a pointer press.
            return event.tfinger.touchId != SDL_MOUSE_TOUCHID && !primaryFinger_ &&
                   (primaryWentDown_ || primaryWentUp_);
        default:
            return false;
    }
}

// A press at x 10 followed by a motion to x 50 in the same frame gives a frame with the press at
// 10 and a next frame at 50. Applied at once, the motion would overwrite the position and the
// press would seem to happen at 50.
bool SdlInputTranslator::MovesAfterPress(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return event.motion.which != SDL_TOUCH_MOUSEID && mouseWentDown_;
        case SDL_FINGERMOTION:
            return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
                return f.touchId == event.tfinger.touchId &&
                       f.sdlFingerId == event.tfinger.fingerId && !f.reportedBegin;
            });
        default:
            return false;
    }
}

void SdlInputTranslator::Handle(const SDL_Event& event) {
    // Once one event waits, all later ones wait behind it, so the order is kept.
    if (!deferred_.empty() || BeginsSecondPress(event) || MovesAfterPress(event)) {
        // While the queue is not empty this takes events of all types, so a quit or a loss of
        // focus also waits until EndFrame replays it.
        deferred_.push_back(event);
        return;
    }
    Apply(event);
}

void SdlInputTranslator::Apply(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quitRequested_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            appEvents_.push_back(ApplicationEvent::EnterBackground);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            appEvents_.push_back(ApplicationEvent::EnterForeground);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    CancelAll();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    redrawRequested_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            mousePosition_ = FromWindowPixels(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y));
            lastPointerFromTouch_ = false;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (!mouseHeld_) {
                    mouseWentDown_ = true;
                }
                mouseHeld_ = true;
            } else if (mouseHeld_) {
                // Only a held button reports a release: after CancelAll has ended the press, the
                // real button-up adds no second one.
                mouseHeld_ = false;
                mouseWentUp_ = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            mousePosition_ = FromWindowPixels(static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y));
            // The device heard last supplies the pointer's position, while EndFrame joins the
            // presses of both.
            lastPointerFromTouch_ = false;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& t = event.tfinger;
            if (t.touchId == SDL_MOUSE_TOUCHID) {
                break;  // touches SDL made up from the mouse
            }
            // SDL gives fingers as fractions: y 0.25 of a height of 800 is window pixel 200, which
            // becomes 599 from the bottom.
            const Vec2 position = FromWindowPixels(t.x * static_cast<float>(width_),
                                                   t.y * static_cast<float>(height_));
            Finger* finger = FindFinger(t.touchId, t.fingerId);
            // A motion without a tracked finger, as after CancelAll, starts a new finger where it
            // is now.
            if (event.type == SDL_FINGERDOWN || finger == nullptr) {
                if (event.type == SDL_FINGERUP && finger == nullptr) {
                    break;  // the lift of a finger we never saw
                }
                finger = &AddFinger(t.touchId, t.fingerId, position);
            }
            if (event.type == SDL_FINGERMOTION) {
                // Must run before the position is overwritten below. An event that repeats the old
                // position leaves the finger Stationary.
                finger->moved = finger->moved || finger->position != position;
            }
            finger->position = position;
            if (event.type == SDL_FINGERUP) {
                finger->lifted = true;
            }
            // Once the primary finger lifts, the others still down do not inherit the pointer; the
            // next finger added takes it.
            if (primaryFinger_ == finger->id) {
                primaryPosition_ = position;
                lastPointerFromTouch_ = true;
                if (finger->lifted) {
                    primaryWentUp_ = true;
                    primaryFinger_.reset();
                }
            }
            break;
        }
        default:
            break;
    }
}

InputFrame SdlInputTranslator::EndFrame() {
    InputFrame frame;
    std::vector<Finger> remaining;
    for (Finger& f : fingers_) {
        Touch touch;
        touch.fingerId = f.id;
        touch.position = f.position;
        bool done = false;
        if (!f.reportedBegin) {
            touch.phase = TouchPhase::Began;
            f.reportedBegin = true;
        } else if (f.canceled) {
            touch.phase = TouchPhase::Canceled;
            done = true;
        } else if (f.lifted) {
            touch.phase = TouchPhase::Ended;
            done = true;
        } else {
            touch.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        frame.touches.push_back(touch);
        // lifted and canceled are not cleared here: a finger that came and went within this frame
        // stays in the list, and its end is reported by the next call.
        f.began = false;
        f.moved = false;
        if (!done) {
            remaining.push_back(f);
        }
    }
    fingers_ = std::move(remaining);

    PointerState& p = frame.pointer;
    const bool fingerHeld = primaryFinger_.has_value();
    p.down = mouseWentDown_ || primaryWentDown_;
    p.up = mouseWentUp_ || primaryWentUp_;
    // A press that begins and ends within one frame still counts as held for that frame.
    p.held = mouseHeld_ || fingerHeld || mouseWentDown_ || primaryWentDown_;
    p.position = lastPointerFromTouch_ ? primaryPosition_ : mousePosition_;

    frame.keysDown = std::move(keysDown_);
    frame.keysUp = std::move(keysUp_);
    frame.keysHeld = keysHeld_;
    keysDown_.clear();
    keysUp_.clear();
    // These must be cleared before the replay below, or the waiting events would be held back
    // again because of a press already reported.
    mouseWentDown_ = mouseWentUp_ = false;
    primaryWentDown_ = primaryWentUp_ = false;

    // What waited for this frame to end opens the next one.
    std::vector<SDL_Event> waiting = std::move(deferred_);
    // Handle queues everything while deferred_ has entries, so it must be empty before the replay.
    // Events can be held back again: three quick clicks in one frame come out as one click in each
    // of three frames.
    deferred_.clear();
    for (const SDL_Event& event : waiting) {
        Handle(event);
    }
    return frame;
}

}  // namespace engine
