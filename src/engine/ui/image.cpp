/*
 * Works out which rectangle an image covers and which part of its picture goes there, trimming
 * both for a horizontally filled image.
 */
#include "engine/ui/image.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN fails the first comparison and becomes 0.
    fillAmount_ = amount > 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;
}

std::optional<ImageQuad> Image::Quad() const {
    const WidgetRect* widget = Object().GetComponent<WidgetRect>();
    if (widget == nullptr) {
        return std::nullopt;
    }
    ImageQuad quad{widget->Rect(), LocalRect{{0.0f, 0.0f}, {1.0f, 1.0f}}};
    if (type != ImageType::Filled) {
        return quad;
    }
    if (fillAmount_ <= 0.0f) {
        return std::nullopt;
    }
    // Rectangle and picture are cut by the same share, so the picture is not squeezed: at 0.25 a
    // 200 wide image keeps 50, with u from 0 to 0.25 at the left or 0.75 to 1 at the right.
    const float width = quad.rect.Size().x * fillAmount_;
    if (fillOrigin == FillOrigin::Left) {
        quad.rect.max.x = quad.rect.min.x + width;
        quad.uv.max.x = fillAmount_;
    } else {
        quad.rect.min.x = quad.rect.max.x - width;
        quad.uv.min.x = 1.0f - fillAmount_;
    }
    return quad;
}

}  // namespace engine
