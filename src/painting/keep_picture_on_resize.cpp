/*
 * Watches the widget's world corners frame by frame; when they move, it rebuilds the canvas quad
 * and, if the whole-pixel size of "Canvas" differs from the texture's, moves the picture into a
 * surface of the new size. FitPicture copies the old pixels out first, shrinks the copy if needed,
 * replaces the surface and then writes the copy into its middle. That order matters, because the
 * old size and pixels are read from the same engine that is about to be resized.
 */
#include "painting/keep_picture_on_resize.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/texture_scale.hpp"
#include "paint/tiskora.hpp"

namespace painting {

void KeepPictureOnResize::OnFrame() {
    paint::Tiskora* engine = Object().GetComponent<paint::Tiskora>();
    const engine::WidgetRect* rect = Object().GetComponent<engine::WidgetRect>();
    if (engine == nullptr || rect == nullptr || !engine->IsInitialized() || !engine->tex) {
        return;
    }
    const std::array<engine::Vec3, 4> corners = rect->GetWorldCorners();
    // The first frame only records the corners, so the opening layout does not count as a resize.
    if (!seen_) {
        seen_ = true;
        corners_ = corners;
        return;
    }
    if (corners == corners_) {
        return;
    }
    corners_ = corners;
    engine->RebuildCanvasQuad();
    // Strokes in progress start again under the new layout rather than joining across it.
    engine->ClearPixelUVs();

    const engine::SceneObject* canvasObject = GetWorld().FindObject("Canvas");
    const engine::WidgetRect* canvasRect =
        canvasObject != nullptr ? canvasObject->GetComponent<engine::WidgetRect>() : nullptr;
    if (canvasRect == nullptr) {
        return;
    }
    // The casts drop the fraction, so 1079.6 becomes 1079. A side below one pixel leaves the
    // surface alone.
    const engine::Vec2 size = canvasRect->RectSize();
    const auto width = static_cast<int>(size.x);
    const auto height = static_cast<int>(size.y);
    if (width >= 1 && height >= 1 &&
        (width != engine->TexWidth() || height != engine->TexHeight())) {
        FitPicture(*engine, width, height);
    }
}

void KeepPictureOnResize::FitPicture(paint::Tiskora& engine, int width, int height) {
    const int oldWidth = engine.TexWidth();
    const int oldHeight = engine.TexHeight();
    auto picture = engine::MakeTexture(oldWidth, oldHeight);
    if (oldWidth < 1 || oldHeight < 1 || !picture->LoadRawTextureData(engine.pixels)) {
        GetWorld().GetLog().Warning(
            "KeepPictureOnResize: the picture could not be read; the "
            "surface keeps its size");
        return;
    }
    // The 1.0 stops enlargement. A 1000 by 500 picture going to 600 by 900 gives min(1, 0.6, 1.8)
    // = 0.6, so it becomes 600 by 300 with left 0 and bottom 300.
    const double scale = std::min(
        {1.0, static_cast<double>(width) / oldWidth, static_cast<double>(height) / oldHeight});
    // The clamp keeps a very thin picture at least one pixel wide and stops rounding from passing
    // the new surface, which the row copy below depends on.
    const int fitWidth = std::clamp(static_cast<int>(std::lround(oldWidth * scale)), 1, width);
    const int fitHeight = std::clamp(static_cast<int>(std::lround(oldHeight * scale)), 1, height);
    if (fitWidth != oldWidth || fitHeight != oldHeight) {
        const bool scaled =
            oldWidth >= 2 && oldHeight >= 2
                ? paint::TextureScale::Bilinear(picture, fitWidth, fitHeight, GetWorld().GetLog())
                : paint::TextureScale::Point(picture, fitWidth, fitHeight, GetWorld().GetLog());
        if (!scaled) {
            return;
        }
    }
    if (!engine.SetNewDrawingTexture(width, height)) {
        return;
    }
    const int left = (width - fitWidth) / 2;
    const int bottom = (height - fitHeight) / 2;
    const std::span<const std::uint8_t> source = picture->RawData();
    const auto rowBytes = static_cast<std::size_t>(fitWidth) * 4;
    for (int y = 0; y < fitHeight; ++y) {
        // Byte offset at four bytes per pixel. Since left + fitWidth never exceeds width, a copied
        // row cannot run into the next one.
        const std::size_t to =
            (static_cast<std::size_t>(y + bottom) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(left)) *
            4;
        std::memcpy(engine.pixels.data() + to,
                    source.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    // Shown at once, even while painting is off behind a popup.
    engine.tex->LoadRawTextureData(engine.pixels);
    engine.tex->Apply();
}

}  // namespace painting
