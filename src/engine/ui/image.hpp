#pragma once

#include <optional>

#include "engine/graphics/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

enum class ImageType { Simple, Filled };
// Which edge a horizontal fill grows from.
enum class FillOrigin { Left, Right };
// How the sprite meets a rectangle of another shape: stretched to it, or covering it at its own
// shape with what overhangs cut off equally on both sides (a background on any screen).
enum class ImageScaleMode { Stretch, Cover };

// What a renderer draws for an image: a part of the widget rectangle (local canvas units) and the
// matching part of the texture (0..1 coordinates, v up).
struct ImageQuad {
    LocalRect rect;
    LocalRect uv;
};

// A widget that shows a sprite texture tinted by `color`. Shown while enabled and active. A
// Filled image shows only the fraction `FillAmount()` of its width, cut horizontally.
class Image : public Graphic {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    TextureHandle sprite;
    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;
    ImageScaleMode scaleMode = ImageScaleMode::Stretch;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN counts as 0.
    void SetFillAmount(float amount);

    // The quad to draw, or nothing when the fill leaves nothing to show. Needs a WidgetRect on the
    // object (without one there is nothing to draw).
    std::optional<ImageQuad> Quad() const;

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
