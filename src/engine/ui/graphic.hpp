#pragma once

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace engine {

// What every drawn widget shares: a tint colour (multiplied with its picture; its alpha is the
// widget's own opacity) and whether pointer hit tests see it. A disabled graphic is neither drawn
// nor hit. Canvas groups above it multiply their alpha into what the renderer draws.
class Graphic : public Component {
  public:
    ColorF color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // The colour a renderer draws with: the tint, its alpha times every canvas group's alpha above.
    ColorF DrawColor() const;
};

}  // namespace engine
