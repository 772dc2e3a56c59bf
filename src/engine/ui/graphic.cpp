/*
 * Computes the final draw colour on each call, so changes to tints or canvas groups need no
 * notification.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

ColorF Graphic::DrawColor() const {
    return {color.r * transitionTint.r, color.g * transitionTint.g, color.b * transitionTint.b,
            color.a * transitionTint.a * GroupStateOf(Object()).alpha};
}

}  // namespace engine
