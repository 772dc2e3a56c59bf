/*
 * Averages frame rates over a period and writes the result to a text widget. OnStart must run
 * first, as it sets the countdown and finds the widget. OnFrame then adds one rate per counted
 * frame until the countdown runs out, shows the mean and starts afresh.
 */
#include "widgets/fps_counter.hpp"

#include <cstdio>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace widgets {

const engine::FieldTable& FPS_Counter::Fields() const {
    static const auto table =
        engine::Fields<FPS_Counter>().Add("updateInterval", &FPS_Counter::updateInterval).Build();
    return table;
}

void FPS_Counter::OnStart() {
    timeleft = updateInterval;
    FPS_Text = GetComponent<engine::Text>();
    if (FPS_Text.IsGone()) {
        GetWorld().GetLog().Warning("FPS_Counter on " + Object().Name() +
                                    " has no text widget to show the rate in");
    }
}

void FPS_Counter::OnFrame() {
    const engine::FrameTime& time = GetWorld().Time();
    const float frameSeconds = time.unscaledDeltaTime;
    // Real time: the rate is scaled by the time scale once, below. A frame of no time would make
    // the rate infinite.
    if (!(frameSeconds > 0.0f)) {
        return;
    }
    timeleft -= frameSeconds;
    // Summing rates gives the mean of the rates, not frames over elapsed time: frames of 0.01 s
    // and 0.04 s at time scale 1 give (100 + 25) / 2 = 62.5, where 2 / 0.05 would be 40.
    accum += time.timeScale / frameSeconds;
    ++frames;
    if (timeleft <= 0.0f) {
        const float rate = accum / static_cast<float>(frames);
        if (engine::Text* text = FPS_Text.Get()) {
            text->text = TextFor(rate);
            text->color = ColorFor(rate);
        }
        accum = 0.0f;
        frames = 0;
        timeleft = updateInterval;
    }
}

std::string FPS_Counter::TextFor(float rate) {
    char buffer[48];
    // The buffer holds even the largest float: 39 digits, 7 characters for decimals and unit, and
    // the terminator make 47.
    std::snprintf(buffer, sizeof buffer, "%.2f FPS", static_cast<double>(rate));
    return buffer;
}

engine::ColorF FPS_Counter::ColorFor(float rate) {
    // Both limits are exclusive: exactly 15 is yellow and exactly 25 is green.
    if (rate < 15.0f) {
        return {1.0f, 0.0f, 0.0f, 1.0f};  // red
    }
    if (rate < 25.0f) {
        return {1.0f, 0.92f, 0.016f, 1.0f};  // yellow
    }
    return {0.0f, 1.0f, 0.0f, 1.0f};  // green
}

}  // namespace widgets
