#pragma once

#include "engine/graphics/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// A widget that shows a whole texture stretched over its WidgetRect, tinted by `color`. Shown
// while the component is enabled (Component::SetEnabled) and its object active; an unset texture
// draws the tint alone, as a plain coloured rectangle.
class RawImage : public Graphic {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    TextureHandle texture;
};

}  // namespace engine
