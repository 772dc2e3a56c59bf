#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace engine {
class WidgetRect;
}

namespace paint {
class Tiskora;
}

namespace painting {

// On the canvas object of the painting screen (the paint engine with createCanvasMesh). The
// picture keeps the size it was painted or saved at, whatever the window does: its rectangle is
// fitted whole into the rectangle of its parent, centred and with its own shape, and the canvas
// quad is built again under it, so the picture is shown fitted and fingers paint where they touch
// it. Its pixels are never scaled, so any number of resizes and turns leaves them as they were.
// A picture opened at another size (a saved one) is fitted the same way.
//
// Its frame hook runs after the root canvases have laid out the new size and before the paint
// engine paints (kHookOrder).
class KeepPictureOnResize : public engine::Component {
  public:
    static constexpr int kHookOrder = -1900;
    int HookOrder() const override { return kHookOrder; }

    void OnFrame() override;

    // The size of a picture of `picture` pixels fitted whole into `room` with its own shape.
    static engine::Vec2 FittedSize(engine::Vec2 picture, engine::Vec2 room);

  private:
    void FitRect(engine::WidgetRect& rect, const paint::Tiskora& engine) const;

    bool seen_ = false;
    std::array<engine::Vec3, 4> corners_{};
};

}  // namespace painting
