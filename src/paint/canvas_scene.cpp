/*
 * Assembles a camera and a paintable canvas in a world and returns pointers to what it made. The
 * canvas gets its material and renderer first, then one of two sets of geometry components, and
 * the painting component last, configured to match the options. The objects are created in the
 * world; the returned record only points at them, while it shares the material with the renderer.
 */
#include "paint/canvas_scene.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/canvas_quad.hpp"
#include "paint/tiskora.hpp"

namespace paint {

CanvasScene BuildCanvasScene(engine::World& world, const CanvasSceneOptions& options) {
    const float width = static_cast<float>(options.width);
    const float height = static_cast<float>(options.height);
    CanvasScene scene;

    // One world unit per screen pixel, world origin at the screen's bottom-left corner.
    scene.cameraObject = &world.CreateObject("Main Camera");
    scene.cameraObject->tag = "MainCamera";
    scene.cameraObject->localPosition = {width * 0.5f, height * 0.5f, -10.0f};
    scene.camera = &scene.cameraObject->AddComponent<engine::Camera>();
    // Half the view height: for height 48 the size is 24 and the camera sits at y = 24, so the
    // view spans 0 to 48.
    scene.camera->orthographicSize = height * 0.5f;
    world.SetScreen({options.width, options.height});

    scene.canvas = &world.CreateObject("DrawingCanvas");
    scene.canvas->layer = options.canvasLayer;
    scene.material =
        std::make_shared<engine::Material>(options.materialName, options.shaderProperties);
    if (options.materialPicture) {
        scene.material->SetTexture("_MainTex", options.materialPicture);
    }
    scene.canvas->AddComponent<engine::MeshRenderer>(scene.material);

    if (options.createCanvasMesh) {
        auto& rect = scene.canvas->AddComponent<engine::WidgetRect>();
        // Pivot and position at zero put the rectangle's bottom-left corner on the world origin,
        // matching the ready-made quad of the other branch.
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSize({width, height});
        scene.canvas->localPosition = {0.0f, 0.0f, 0.0f};
        auto& image = scene.canvas->AddComponent<engine::RawImage>();
        image.SetEnabled(false);
        scene.canvas->AddComponent<engine::MeshFilter>(engine::MakeMesh());
    } else {
        // The filter and the collider share one mesh, so what is drawn and what is hit have the
        // same shape.
        auto mesh = MakeCanvasQuad(width, height);
        scene.canvas->AddComponent<engine::MeshFilter>(mesh);
        scene.canvas->AddComponent<engine::MeshCollider>(mesh);
    }

    scene.tiskora = &scene.canvas->AddComponent<Tiskora>();
    // Must name the layer given to the canvas object above, or the paint mask would not include
    // the canvas.
    scene.tiskora->paintLayerMask = engine::LayerMask::OfLayer(options.canvasLayer);
    scene.tiskora->createCanvasMesh = options.createCanvasMesh;
    if (options.textureOnCanvas) {
        scene.tiskora->tex = engine::MakeTexture(options.width, options.height);
    }
    return scene;
}

}  // namespace paint
