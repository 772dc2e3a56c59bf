#pragma once

#include <cstdint>

namespace engine {

// Game time as the frame loop advances it. Scaled values follow timeScale.
struct FrameTime {
    float deltaTime = 0.0f;          // last frame's duration, scaled
    float unscaledDeltaTime = 0.0f;  // last frame's duration as measured
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;    // interval of the fixed step
    float maximumDeltaTime = 0.25f;  // a longer frame is cut to this, so fixed steps cannot pile up
    double fixedTime = 0.0;          // scaled time of the last fixed step
    std::int64_t frameCount = 0;     // frames started so far
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
