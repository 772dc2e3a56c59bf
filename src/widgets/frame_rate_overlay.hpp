#pragma once

namespace engine {
class World;
}

namespace widgets {

class FPS_Counter;

// A frame-rate counter in the top-left corner, above every other widget, kept across scenes:
// a root canvas "FrameRate" with the text and the counter on its child "FPS".
FPS_Counter& ShowFrameRate(engine::World& world);

}  // namespace widgets
