#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace engine {

class World;
class WidgetRect;

// The root of a widget tree: it maps canvas units to screen pixels.
//
// The canvas designs for a reference resolution (1280 × 800) and scales to the screen by
//   s = exp(lerp(log(screenW / refW), log(screenH / refH), match))
// so match 0 follows the width, 1 the height, 0.5 a geometric mean of both. The root object sits at
// the world origin with scale (s, s, 1); its WidgetRect has pivot and anchors (0, 0) and size
// screen / s canvas units, so it covers the screen exactly:
//
//   screen pixel (x, y) = world (x, y) = canvas units (x / s, y / s)
//
// origin bottom-left, y up. Every widget below uses canvas units; WidgetRect::GetWorldCorners
// gives screen pixels. The screen size is the World's (World::SetScreen); the canvas lays itself
// out again in the first frame after it changes.
class RootCanvas : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    // Creates a root object of that name with a WidgetRect and a RootCanvas, laid out at once.
    static RootCanvas& Create(World& world, std::string name = "Canvas");

    // Before the widgets handle this frame's pointers, so that a new screen size is already laid
    // out.
    static constexpr int kHookOrder = -2000;
    int HookOrder() const override { return kHookOrder; }

    void OnCreate() override;
    void OnFrame() override;

    // Of several root canvases, a higher order is drawn (and hit) on top; equal orders stack in
    // creation order, the later on top.
    int sortingOrder = 0;

    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution);
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1
    // The World's screen, in pixels.
    Vec2 ScreenSize() const;

    // Screen pixels per canvas unit; 1 when a size is not positive.
    float ScaleFactor() const;
    Vec2 ScreenToCanvas(Vec2 screenPixels) const;
    Vec2 CanvasToScreen(Vec2 canvasUnits) const;

    // Re-lays the root object: position, scale and its rectangle (children keep their anchored
    // positions). The setters call it; call it after moving the object by hand.
    void Apply();

  private:
    Vec2 referenceResolution_{1280.0f, 800.0f};
    Vec2 laidOutFor_{};  // the screen size of the last Apply
    float match_ = 0.5f;
};

}  // namespace engine
