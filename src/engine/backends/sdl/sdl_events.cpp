/*
 * Drains SDL's event queue into the input translator, and can fill the same queue with synthetic
 * finger, mouse, key and quit events. Each of the public push functions zeroes an event, sets the
 * fields it needs and passes it to Push, which stamps the time and queues it; PumpSdlEvents later
 * takes it out like a real one. SdlEventQueue has to be alive and ready meanwhile if nothing else
 * has started SDL's events.
 */
#include "engine/backends/sdl/sdl_events.hpp"

#include <SDL.h>

#include "engine/backends/sdl/sdl_input.hpp"

namespace engine {

namespace {

bool Push(SDL_Event& event) {
    event.common.timestamp = SDL_GetTicks();
    // SDL returns 1 for a queued event, 0 for one dropped by an event filter and a negative number
    // on error, so only 1 is success.
    return SDL_PushEvent(&event) == 1;
}

}  // namespace

SdlEventQueue::SdlEventQueue() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL events: ") + SDL_GetError();
        return;
    }
    ready_ = true;
}

SdlEventQueue::~SdlEventQueue() {
    // SDL counts the starts of a subsystem, so a quit without a successful start could end it for
    // another user.
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

int PumpSdlEvents(SdlInputTranslator& translator) {
    int count = 0;
    SDL_Event event;
    // Runs until the queue is empty, so events that arrive during the loop are handled and counted
    // too.
    while (SDL_PollEvent(&event) != 0) {
        translator.Handle(event);
        ++count;
    }
    return count;
}

bool PushFingerEvent(FingerAction action, std::int64_t touchId, std::int64_t fingerId, float x,
                     float y) {
    SDL_Event event{};
    event.type = action == FingerAction::Down     ? SDL_FINGERDOWN
                 : action == FingerAction::Motion ? SDL_FINGERMOTION
                                                  : SDL_FINGERUP;
    event.tfinger.touchId = touchId;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = action == FingerAction::Up ? 0.0f : 1.0f;
    return Push(event);
}

bool PushMouseButtonEvent(bool down, int x, int y, bool fromTouch) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // SDL puts this id on the mouse events it makes from touches, which lets a reader tell them
    // from a real mouse.
    event.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

bool PushMouseMotionEvent(int x, int y, bool fromTouch) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.motion.x = x;
    event.motion.y = y;
    return Push(event);
}

bool PushKeyEvent(DeviceKey key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Key code and scancode are both filled in, as a real key press carries both and a reader may
    // look at either.
    switch (key) {
        case DeviceKey::Escape:
            event.key.keysym.sym = SDLK_ESCAPE;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            break;
        case DeviceKey::AndroidBack:
            event.key.keysym.sym = SDLK_AC_BACK;
            event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
            break;
        case DeviceKey::P:
            event.key.keysym.sym = SDLK_p;
            event.key.keysym.scancode = SDL_SCANCODE_P;
            break;
    }
    return Push(event);
}

bool PushQuitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return Push(event);
}

}  // namespace engine
