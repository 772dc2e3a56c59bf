#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace widgets {

// Shows the mean of the per-frame rates of each measuring period in the text widget of its own
// object ("60.00 FPS"), green when smooth, yellow below 25, red below 15. The rates follow the
// time scale (a paused game shows 0.00); a frame that took no time is not counted.
class FPS_Counter : public engine::Component {
  public:
    float updateInterval = 0.5f;  // seconds of one measuring period
    float accum = 0.0f;
    std::int32_t frames = 0;
    float timeleft = 0.0f;
    engine::Ref<engine::Text> FPS_Text;

    const engine::FieldTable& Fields() const override;

    void OnStart() override;
    void OnFrame() override;

    // The text and colour for a rate.
    static std::string TextFor(float rate);
    static engine::ColorF ColorFor(float rate);
};

}  // namespace widgets
