#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace paint {
class Tiskora;
}

namespace painting {

// On the canvas object of the painting screen (the paint engine with createCanvasMesh). When the
// window changes size or turns, the canvas quad is built again under the new widget rectangle, so
// fingers keep painting where they touch, and the picture is kept: the surface takes the new size
// of "Canvas" (as the board sized it at the start) and the old picture is scaled down to fit it
// whole, centred on white, with the texture scaler. Fitting rather than cropping means nothing the
// child painted is cut off, and nothing is stretched out of shape; a picture already smaller than
// the new surface keeps its size.
//
// Its frame hook runs after the root canvases have laid out the new size and before the paint
// engine paints (kHookOrder).
class KeepPictureOnResize : public engine::Component {
  public:
    static constexpr int kHookOrder = -1900;
    int HookOrder() const override { return kHookOrder; }

    void OnFrame() override;

  private:
    void FitPicture(paint::Tiskora& engine, int width, int height);

    bool seen_ = false;
    std::array<engine::Vec3, 4> corners_{};
};

}  // namespace painting
