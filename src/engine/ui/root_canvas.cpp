/*
 * Scales the root object and sizes its rectangle inversely, so that the rectangle covers the
 * screen whatever the resolution. Creation, the setters and a screen size change noticed in
 * OnFrame all lead to Apply, which derives the whole layout afresh from the World's screen, the
 * reference resolution and the match.
 */
#include "engine/ui/root_canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

RootCanvas& RootCanvas::Create(World& world, std::string name) {
    SceneObject& object = world.CreateObject(std::move(name));
    // Added before the canvas, because Apply looks the WidgetRect up on the same object.
    object.AddComponent<WidgetRect>();
    RootCanvas& canvas = object.AddComponent<RootCanvas>();
    canvas.Apply();
    return canvas;
}

void RootCanvas::SetReferenceResolution(Vec2 resolution) {
    referenceResolution_ = resolution;
    Apply();
}

void RootCanvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    Apply();
}

void RootCanvas::OnCreate() {
    Apply();
}

void RootCanvas::OnFrame() {
    if (ScreenSize() != laidOutFor_) {
        Apply();
    }
}

Vec2 RootCanvas::ScreenSize() const {
    const Screen& screen = GetWorld().GetScreen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float RootCanvas::ScaleFactor() const {
    const Vec2 screen = ScreenSize();
    if (!(referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f && screen.x > 0.0f &&
          screen.y > 0.0f)) {
        return 1.0f;
    }
    // A 2560 × 800 screen with match 0.5 gives logs of 0.693 and 0, so the factor is exp(0.347),
    // about 1.41.
    const float logWidth = std::log(screen.x / referenceResolution_.x);
    const float logHeight = std::log(screen.y / referenceResolution_.y);
    return std::exp(logWidth + (logHeight - logWidth) * match_);
}

Vec2 RootCanvas::ScreenToCanvas(Vec2 screenPixels) const {
    return screenPixels * (1.0f / ScaleFactor());
}

Vec2 RootCanvas::CanvasToScreen(Vec2 canvasUnits) const {
    return canvasUnits * ScaleFactor();
}

void RootCanvas::Apply() {
    SceneObject& object = Object();
    const Vec2 screenSize = ScreenSize();
    // Recorded before the WidgetRect check, so a missing one is not warned about again each frame.
    laidOutFor_ = screenSize;
    const float s = ScaleFactor();
    object.localScale = {s, s, 1.0f};
    object.localPosition = {0.0f, 0.0f, object.localPosition.z};
    WidgetRect* rect = object.GetComponent<WidgetRect>();
    if (rect == nullptr) {
        GetWorld().GetLog().Warning("RootCanvas on '" + object.Name() + "' has no WidgetRect");
        return;
    }
    // Both anchors share one point, so the size delta alone sets the size.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta(screenSize * (1.0f / s));
}

}  // namespace engine
