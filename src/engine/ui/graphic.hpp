#pragma once

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace engine {

// What every drawn widget shares: a tint colour (multiplied with its picture; its alpha is the
// widget's own opacity) and whether pointer hit tests see it. A disabled graphic is neither drawn
// nor hit; a fully transparent one is still hit (an invisible overlay catches input).
class Graphic : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    ColorF color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    // A second tint that buttons set for their normal / pressed / disabled look, kept apart from
    // `color` so that game code tinting an image and a button reacting to a press never overwrite
    // each other.
    ColorF transitionTint{1.0f, 1.0f, 1.0f, 1.0f};

    // The colour a renderer draws with: color × transitionTint, the alpha also times the alpha of
    // every canvas group above.
    ColorF DrawColor() const;
};

}  // namespace engine
