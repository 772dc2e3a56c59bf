/*
 * Fits the rectangle around the paint engine's picture on each frame and has the canvas quad
 * rebuilt when the result has moved. OnFrame hands both components to FitRect, which takes the
 * size from FittedSize. The world corners are read after that, so they already show the fit, and
 * comparing them with the corners of the last rebuild decides whether there is more to do.
 */
#include "painting/keep_picture_on_resize.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/tiskora.hpp"

namespace painting {

engine::Vec2 KeepPictureOnResize::FittedSize(engine::Vec2 picture, engine::Vec2 room) {
    // A picture or room without area gets the room back unchanged, which also keeps zero out of
    // the divisions below.
    if (picture.x <= 0.0f || picture.y <= 0.0f || room.x <= 0.0f || room.y <= 0.0f) {
        return room;
    }
    // The smaller ratio lets both sides fit: 1000 by 500 in a room of 500 by 500 gives min(0.5,
    // 1), so 500 by 250.
    const float scale = std::min(room.x / picture.x, room.y / picture.y);
    return {std::min(room.x, picture.x * scale), std::min(room.y, picture.y * scale)};
}

void KeepPictureOnResize::FitRect(engine::WidgetRect& rect, const paint::Tiskora& engine) const {
    const engine::Vec2 room = rect.ParentRect().Size();
    const engine::Vec2 fitted = FittedSize(
        {static_cast<float>(engine.TexWidth()), static_cast<float>(engine.TexHeight())}, room);
    const engine::Vec2 centre{0.5f, 0.5f};
    if (rect.AnchorMin() != centre || rect.AnchorMax() != centre) {
        rect.SetAnchors(centre, centre);
    }
    if (rect.Pivot() != centre) {
        rect.SetPivot(centre);
    }
    if (rect.SizeDelta() != fitted) {
        rect.SetSizeDelta(fitted);
    }
    if (rect.AnchoredPosition() != engine::Vec2{0.0f, 0.0f}) {
        rect.SetAnchoredPosition({0.0f, 0.0f});
    }
}

void KeepPictureOnResize::OnFrame() {
    paint::Tiskora* engine = Object().GetComponent<paint::Tiskora>();
    engine::WidgetRect* rect = Object().GetComponent<engine::WidgetRect>();
    if (engine == nullptr || rect == nullptr || !engine->IsInitialized() || !engine->tex ||
        engine->TexWidth() < 1 || engine->TexHeight() < 1) {
        return;
    }
    FitRect(*rect, *engine);
    const std::array<engine::Vec3, 4> corners = rect->GetWorldCorners();
    // seen_ lets the first pass through, when corners_ still holds its initial zeros.
    if (seen_ && corners == corners_) {
        return;
    }
    seen_ = true;
    corners_ = corners;
    engine->RebuildCanvasQuad();
    // Strokes in progress start again under the new layout rather than joining across it.
    engine->ClearPixelUVs();
}

}  // namespace painting
