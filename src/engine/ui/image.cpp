/*
 * Works out which part of a widget's rectangle, and which part of its texture, an image draws.
 * Quad() starts from the whole of both, narrows the texture coordinates for Cover, then cuts
 * rectangle and coordinates by the fill amount, so a fill acts on the already cropped picture.
 */
#include "engine/ui/image.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN fails the first comparison and so ends as 0.
    fillAmount_ = amount > 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;
}

std::optional<ImageQuad> Image::Quad() const {
    const WidgetRect* widget = Object().GetComponent<WidgetRect>();
    if (widget == nullptr) {
        return std::nullopt;
    }
    ImageQuad quad{widget->Rect(), LocalRect{{0.0f, 0.0f}, {1.0f, 1.0f}}};
    if (scaleMode == ImageScaleMode::Cover && sprite && sprite->Width() > 0 &&
        sprite->Height() > 0) {
        const Vec2 size = quad.rect.Size();
        const float spriteAspect =
            static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        if (size.x > 0.0f && size.y > 0.0f) {
            const float rectAspect = size.x / size.y;
            // The share of the sprite's width (or height) that the rectangle shows.
            if (rectAspect < spriteAspect) {
                // A 200 x 100 sprite (aspect 2) in a square rectangle shows half its width: u runs
                // from 0.25 to 0.75.
                const float shown = rectAspect / spriteAspect;
                quad.uv.min.x = (1.0f - shown) * 0.5f;
                quad.uv.max.x = 1.0f - quad.uv.min.x;
            } else {
                const float shown = spriteAspect / rectAspect;
                quad.uv.min.y = (1.0f - shown) * 0.5f;
                quad.uv.max.y = 1.0f - quad.uv.min.y;
            }
        }
    }
    if (type != ImageType::Filled) {
        return quad;
    }
    if (fillAmount_ <= 0.0f) {
        return std::nullopt;
    }
    const float width = quad.rect.Size().x * fillAmount_;
    // Rectangle and coordinates lose the same fraction, so the picture is cut off, not squeezed.
    const float uvWidth = (quad.uv.max.x - quad.uv.min.x) * fillAmount_;
    if (fillOrigin == FillOrigin::Left) {
        quad.rect.max.x = quad.rect.min.x + width;
        quad.uv.max.x = quad.uv.min.x + uvWidth;
    } else {
        quad.rect.min.x = quad.rect.max.x - width;
        quad.uv.min.x = quad.uv.max.x - uvWidth;
    }
    return quad;
}

}  // namespace engine
