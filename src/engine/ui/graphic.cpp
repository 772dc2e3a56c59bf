#include "engine/ui/graphic.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

ColorF Graphic::DrawColor() const {
    ColorF c = color;
    c.a *= GroupStateOf(Object()).alpha;
    return c;
}

}  // namespace engine
