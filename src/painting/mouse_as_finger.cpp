#include "painting/mouse_as_finger.hpp"

#include "engine/core/world.hpp"

namespace painting {

void MouseAsFinger::OnFrame() {
    engine::Input& input = GetWorld().GetInput();
    const engine::InputFrame& current = input.Frame();
    const engine::PointerState& pointer = current.pointer;
    const auto report = [&](engine::TouchPhase phase, engine::Vec2 position) {
        engine::InputFrame frame = current;
        frame.touches.push_back({kFingerId, phase, position});
        input.SetFrame(std::move(frame));
        lastPosition_ = position;
    };

    if (!current.touches.empty()) {
        // A real touch screen: its fingers are the input; the mouse finger gives way.
        if (live_ || endPending_) {
            report(engine::TouchPhase::Ended, lastPosition_);
        }
        live_ = false;
        endPending_ = false;
        return;
    }
    if (endPending_) {
        endPending_ = false;
        report(engine::TouchPhase::Ended, lastPosition_);
        return;
    }
    if (!live_) {
        // Only a press seen going down starts the finger; one held since before this screen
        // started (the home screen's play button) is not taken up.
        if (pointer.down) {
            report(engine::TouchPhase::Began, pointer.position);
            live_ = pointer.held || !pointer.up;
            endPending_ = !live_;
        }
        return;
    }
    if (pointer.held && !pointer.up) {
        const bool moved =
            pointer.position.x != lastPosition_.x || pointer.position.y != lastPosition_.y;
        report(moved ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary,
               pointer.position);
        return;
    }
    // Released, or the release was never reported: the finger lifts where the pointer is.
    live_ = false;
    report(engine::TouchPhase::Ended, pointer.position);
}

}  // namespace painting
