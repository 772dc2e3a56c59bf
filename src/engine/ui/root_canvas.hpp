#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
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
//
// Fitting, on a screen that says how big its pixels are (Screen::pixelsPerMillimetre > 0, a
// phone's browser): the reference turns with the screen (800 × 1280 on a portrait screen), s is at
// most what shows the whole reference rectangle, and at least what makes the smallest button
// (fixed size) below the canvas kMinimumButtonMillimetres across, the canvas giving up room for it.
// Then every widget whose parents up to the root fill the whole canvas, and whose rectangle with
// everything below it would reach past the canvas's edge, is shrunk about its pivot until it fits
// (a popup's panel on a narrow screen), and the buttons in it that would come out smaller than the
// smallest button grow back to its size, in their rectangle (their press animations own their
// scale); a row of equal buttons (the colours) that would have to shrink below the smallest
// button's size breaks into centred rows instead, stacked upwards. A later layout starts again from
// the widgets' own places, scales and sizes. A screen of unknown size keeps the plain scaling
// above: the desktop and the tests lay out as the reference does.
class RootCanvas : public Component {
  public:
    static constexpr float kMinimumButtonMillimetres = 9.0f;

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
    bool Fits() const;
    // The smallest side of a fixed-size button below the canvas, in canvas units; 0 when none.
    float SmallestButtonUnits() const;
    void FitContent();
    void RestoreFitted();

    Vec2 referenceResolution_{1280.0f, 800.0f};
    Vec2 laidOutFor_{};  // the screen size of the last Apply
    float laidOutDensity_ = 0.0f;
    bool firstFrame_ = true;
    float match_ = 0.5f;
    float smallestButtonUnits_ = 0.0f;
    // Widgets moved, shrunk or grown to fit, with the place, scale and size they had.
    struct Fitted {
        Ref<SceneObject> object;
        Vec3 position;
        Vec3 scale;
        std::optional<Vec2> sizeDelta;  // set for a button grown back
    };
    bool WrapRow(SceneObject& row, float width);
    // Buttons below a widget shrunk by `factor` grow back to the smallest button's size. They grow
    // in size, not in scale: their press animations own their scale.
    void GrowButtonsBack(SceneObject& shrunk, float factor);
    std::vector<Fitted> fitted_;
};

}  // namespace engine
