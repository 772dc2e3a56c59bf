#pragma once

// Ten fingers on a tablet-sized canvas, as the painting frame benchmarks move them: down in a
// diagonal row, then each 40 px a frame to the side, turning back every 20 frames so that they
// stay on the canvas.
#include <utility>
#include <vector>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/input/input.hpp"

class TenFingers {
  public:
    static constexpr int kFingers = 10;
    static constexpr float kStep = 40.0f;

    // The frame the fingers go down in.
    void Begin(engine::HeadlessRunner& runner) {
        touches_.clear();
        for (int i = 0; i < kFingers; ++i) {
            touches_.push_back({i,
                                engine::TouchPhase::Began,
                                {300.0f + 200.0f * static_cast<float>(i),
                                 500.0f + 80.0f * static_cast<float>(i)}});
        }
        Step(runner);
        frame_ = 0;
        direction_ = 1.0f;
    }
    // One frame of all of them moving.
    void Move(engine::HeadlessRunner& runner) {
        if (++frame_ % 20 == 0) {
            direction_ = -direction_;
        }
        for (engine::Touch& touch : touches_) {
            touch.phase = engine::TouchPhase::Moved;
            touch.position.x += direction_ * kStep;
        }
        Step(runner);
    }
    // The frame they are lifted in.
    void End(engine::HeadlessRunner& runner) {
        for (engine::Touch& touch : touches_) {
            touch.phase = engine::TouchPhase::Ended;
        }
        Step(runner);
    }

  private:
    void Step(engine::HeadlessRunner& runner) {
        engine::InputFrame input;
        input.touches = touches_;
        runner.Step(std::move(input));
    }

    std::vector<engine::Touch> touches_;
    int frame_ = 0;
    float direction_ = 1.0f;
};
