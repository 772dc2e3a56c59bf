#pragma once

#include <algorithm>

#include "engine/core/frame_rest.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace engine {

// Steps a World with a fixed frame time and no window: the loop of tests and tools.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(World& world, float frameSeconds = 1.0f / 60.0f)
        : world_(world), frameSeconds_(frameSeconds) {}

    // One frame with this input (none by default).
    void Step(InputFrame input = {}) {
        world_.GetInput().SetFrame(std::move(input));
        world_.Step(frameSeconds_);
        nextSeconds_ = frameSeconds_;
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
        }
    }
    // Frames of no input until at least `seconds` of game time have passed.
    void StepSeconds(double seconds) {
        const double until = world_.Time().time + seconds;
        while (world_.Time().time < until && frameSeconds_ > 0.0f && world_.Time().timeScale > 0) {
            Step();
        }
    }

    // Like StepSeconds, as the desktop loop runs when it sleeps at rest: after a frame with
    // nothing to do it waits (here: lets game time pass) until the next routine is due or
    // kLongestRestSeconds, and the next frame gets that time. Nothing is drawn here, so only
    // the world's own work keeps it awake. Ends exactly `seconds` of game time later when the
    // last frame is a rest.
    void StepSecondsResting(double seconds) {
        const double until = world_.Time().time + seconds;
        while (world_.Time().time < until && frameSeconds_ > 0.0f && world_.Time().timeScale > 0) {
            StepResting(until);
        }
    }
    // One frame of that loop without input, not beyond game time `until`.
    void StepResting(double until) {
        const double left = (until - world_.Time().time) / world_.Time().timeScale;
        world_.GetInput().SetFrame({});
        world_.Step(static_cast<float>(std::min(nextSeconds_, std::max(left, 1e-6))));
        const double rest = RestSeconds(world_, false);
        nextSeconds_ = rest > frameSeconds_ ? rest : frameSeconds_;
    }

    World& GetWorld() { return world_; }
    float FrameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(float seconds) { frameSeconds_ = seconds; }

  private:
    World& world_;
    float frameSeconds_;
    double nextSeconds_ = frameSeconds_;  // of the next resting frame
};

}  // namespace engine
