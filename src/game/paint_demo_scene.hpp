#pragma once

#include <array>
#include <string_view>

#include "engine/core/types.hpp"
#include "game/demo_assets.hpp"

namespace engine {
class World;
}

namespace game {

// The paint engine's demo screen, designed for a 1280 × 800 screen: the canvas fills the screen
// below a row of buttons, one per demo operation. On narrower screens the buttons wrap into more
// rows and the canvas shrinks to fit below them (DemoScreenLayout). The buttons call their
// operation by name on the object "DemoController".
inline constexpr std::string_view kPaintDemoSceneName = "PaintDemo";
inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 800.0f;
inline constexpr float kCanvasHeight = 720.0f;  // world units = reference pixels
// The buttons, in canvas units: their size, the gap between two, the margin above and below
// them all and the least margin at the sides.
inline constexpr float kDemoButtonWidth = 108.0f;
inline constexpr float kDemoButtonHeight = 60.0f;
inline constexpr float kDemoButtonGap = 8.0f;
inline constexpr float kDemoButtonMargin = 10.0f;
inline constexpr float kDemoButtonSideMargin = 4.0f;

struct DemoButtonSpec {
    std::string_view operation;
    std::string_view label;
    engine::ColorF color;
};

inline constexpr std::array<DemoButtonSpec, 11> kDemoButtons{{
    {"SetUpBitmapBrushType1", "Soft brush", {1.0f, 0.72f, 0.42f, 1.0f}},
    {"SetUpBitmapBrushType2", "Dot brush", {1.0f, 0.66f, 0.36f, 1.0f}},
    {"SetUpBitmapBrushType3", "Heart brush", {1.0f, 0.60f, 0.30f, 1.0f}},
    {"SetUpVectorBrushType", "Circle", {0.78f, 0.64f, 1.0f, 1.0f}},
    {"SetUpVectorBrushType2", "Rainbow", {0.70f, 0.56f, 1.0f, 1.0f}},
    {"SetUppFlooodFillBrush", "Fill", {0.55f, 0.88f, 0.55f, 1.0f}},
    {"ToogleLockMask", "Lock mask", {0.45f, 0.85f, 0.85f, 1.0f}},
    {"ToogleMultitouch", "Multi-touch", {0.55f, 0.75f, 1.0f, 1.0f}},
    {"DoUndo", "Undo", {0.85f, 0.85f, 0.85f, 1.0f}},
    {"DoRedo", "Redo", {0.85f, 0.85f, 0.85f, 1.0f}},
    {"DoReset", "Reset", {1.0f, 0.55f, 0.55f, 1.0f}},
}};

// The centre of button `index` in screen pixels of the reference screen (origin bottom-left).
engine::Vec2 DemoButtonCentre(int index);

// Builds the demo screen into `world` (a scene builder).
void BuildPaintDemoScene(engine::World& world, const DemoAssets& assets);

}  // namespace game
