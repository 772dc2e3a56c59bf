/*
 * Puts the demo screen together in code: the camera, the paintable canvas, the object that runs
 * the demo operations and the row of buttons. A press travels from a button by operation name to
 * the controller, which works on the paint engine and the undo manager. The canvas is made before
 * the controller because the controller refers to its components, and the controller is held back
 * until the paint engine is initialised. The camera and the buttons are finally handed to the
 * layout component.
 */
#include "game/paint_demo_scene.hpp"

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/material.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "engine/ui/widget_rect.hpp"
#include "game/demo_screen_layout.hpp"
#include "game/quit_on_escape.hpp"
#include "game/start_when_painting_ready.hpp"
#include "paint/canvas_quad.hpp"
#include "paint/paint_demo_controller.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"

namespace game {

namespace {

// Used both as the canvas object's layer and in the paint engine's layer mask; the two must agree,
// or the mask would leave the canvas out.
constexpr int kCanvasLayer = 8;
constexpr float kLabelFontSize = 16.0f;

// Makes the button for one entry of kDemoButtons and returns its rectangle for the layout. The
// index is not checked and must lie in 0..10.
engine::WidgetRect& AddButton(engine::World& world, engine::SceneObject& parent,
                              engine::SceneObject& demo, int index) {
    const DemoButtonSpec& spec = kDemoButtons[static_cast<std::size_t>(index)];
    engine::SceneObject& object = world.CreateObject(std::string(spec.label), &parent);
    object.tag = "BUTTON";
    auto& rect = object.AddComponent<engine::WidgetRect>();
    // Both anchors are the same point, the top centre of the parent, so the size delta is the full
    // size of the button.
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetSizeDelta({kDemoButtonWidth, kDemoButtonHeight});
    const engine::Vec2 centre = DemoButtonCentre(index);
    // Turns a position from the bottom-left corner into an offset from the top centre. Button 0
    // has its centre at (60, 760), which gives (60 - 640, 760 - 800) = (-580, -40).
    rect.SetAnchoredPosition({centre.x - kScreenWidth / 2.0f, centre.y - kScreenHeight});
    auto& image = object.AddComponent<engine::Image>();
    image.color = spec.color;
    auto& button = object.AddComponent<engine::Button>();
    // By name: whichever component on the demo object offers the operation runs it.
    button.AddBinding(demo, std::string(spec.operation));

    engine::SceneObject& label = world.CreateObject("Label", &object);
    auto& labelRect = label.AddComponent<engine::WidgetRect>();
    // Anchored to all four corners with no size delta, the label keeps the button's size even when
    // the layout changes it.
    labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect.SetSizeDelta({0.0f, 0.0f});
    labelRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& text = label.AddComponent<engine::Text>();
    text.text = std::string(spec.label);
    text.fontSize = kLabelFontSize;
    text.alignment = engine::TextAlignment::MiddleCenter;
    text.color = {0.12f, 0.12f, 0.16f, 1.0f};
    // The label covers the whole button, so it must let presses through to the button's image.
    text.raycastTarget = false;
    return rect;
}

}  // namespace

// Centres the row across the screen: 11 × 108 + 10 × 8 = 1268 wide leaves 6 at each side. Button 0
// is centred at x = 6 + 54 = 60 and each next one is 116 further, up to 1220 for button 10; y is
// halfway between 720 and 800.
engine::Vec2 DemoButtonCentre(int index) {
    const float count = static_cast<float>(kDemoButtons.size());
    const float rowWidth = count * kDemoButtonWidth + (count - 1.0f) * kDemoButtonGap;
    const float left = (kScreenWidth - rowWidth) / 2.0f;
    return {left + kDemoButtonWidth / 2.0f +
                static_cast<float>(index) * (kDemoButtonWidth + kDemoButtonGap),
            (kCanvasHeight + kScreenHeight) / 2.0f};
}

// The colouring page must be set, since its size is read here.
void BuildPaintDemoScene(engine::World& world, const DemoAssets& assets) {
    // The camera shows world x 0..1280 and y 0..800 on the reference screen, and keeps the height
    // on any other screen; the canvas fills the part below the buttons.
    engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.localPosition = {kScreenWidth / 2.0f, kScreenHeight / 2.0f, -10.0f};
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half of the visible height: with the camera at y = 400, 400 up and 400 down give 0..800.
    camera.orthographicSize = kScreenHeight / 2.0f;
    cameraObject.AddComponent<QuitOnEscape>();

    engine::SceneObject& canvas = world.CreateObject("DrawingCanvas");
    canvas.layer = kCanvasLayer;
    auto material = std::make_shared<engine::Material>(
        "CanvasMaterial", std::vector<std::string>{"_MainTex", "_MaskTex"});
    canvas.AddComponent<engine::MeshRenderer>(material);
    // One mesh serves both drawing and hit testing, so a finger meets the canvas exactly where it
    // is seen.
    auto mesh = paint::MakeCanvasQuad(kScreenWidth, kCanvasHeight);
    canvas.AddComponent<engine::MeshFilter>(mesh);
    canvas.AddComponent<engine::MeshCollider>(mesh);
    auto& tiskora = canvas.AddComponent<paint::Tiskora>();
    tiskora.paintLayerMask = engine::LayerMask::OfLayer(kCanvasLayer);
    tiskora.tex =
        engine::MakeTexture(assets.colouringPage->Width(), assets.colouringPage->Height());
    tiskora.customBrush = assets.brush;
    auto& undo = canvas.AddComponent<paint::PaintUndoManager>();

    engine::SceneObject& demo = world.CreateObject("DemoController");
    auto& controller = demo.AddComponent<paint::PaintDemoController>();
    controller.paintEngine = tiskora;
    controller.undoManager = undo;
    controller.paintSurface = assets.colouringPage;
    controller.maskTexture = assets.colouringMask;
    controller.brushExample1 = assets.brush;
    controller.patternExample1 = assets.rainbowStripes;
    controller.patternSprite = assets.polkaDots;
    controller.patternSprite2 = assets.hearts;
    // Takes the controller as a plain component, and so has to be added after it.
    demo.AddComponent<StartWhenPaintingReady>(engine::Ref<paint::Tiskora>(tiskora),
                                              engine::Ref<engine::Component>(controller));

    world.CreateObject("EventSystem").AddComponent<engine::WidgetEventSystem>();
    engine::RootCanvas& root = engine::RootCanvas::Create(world, "Canvas");
    root.SetMatchWidthOrHeight(1.0f);
    engine::SceneObject& bar = world.CreateObject("Buttons", &root.Object());
    auto& barRect = bar.AddComponent<engine::WidgetRect>();
    // The bar covers the whole root canvas, which makes the buttons' top-centre anchor the top
    // centre of the screen.
    barRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    barRect.SetSizeDelta({0.0f, 0.0f});
    barRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& layout = bar.AddComponent<DemoScreenLayout>();
    layout.camera = camera;
    // Added in table order, so that layout.buttons[i] belongs to kDemoButtons[i].
    for (int i = 0; i < static_cast<int>(kDemoButtons.size()); ++i) {
        layout.buttons.emplace_back(AddButton(world, bar, demo, i));
    }
}

}  // namespace game
