/*
 * Derives the camera's view and each canvas's scaling mode from the screen size, once on creation
 * and again in a frame where the size differs from fittedFor_.
 */
#include "painting/screen_fit.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"

namespace painting {

namespace {
constexpr float kCameraDistance = 10.0f;
}  // namespace

void ScreenFit::OnCreate() {
    Fit();
}

void ScreenFit::OnFrame() {
    if (GetWorld().GetScreen() != fittedFor_) {
        Fit();
    }
}

void ScreenFit::Fit() {
    const engine::Screen screen = GetWorld().GetScreen();
    // Stored before the size test, so a screen of zero size is not fitted again every frame; the
    // next real size differs and brings a new fit.
    fittedFor_ = screen;
    if (screen.width <= 0 || screen.height <= 0) {
        return;
    }
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    if (auto* camera = Object().GetComponent<engine::Camera>()) {
        // The orthographic size is half the view's height: 1920 by 1080 gives 540, with the camera
        // at (960, 540, -10).
        camera->orthographicSize = height * 0.5f;
        Object().SetPosition({width * 0.5f, height * 0.5f, -kCameraDistance});
    }
    for (const engine::Ref<engine::RootCanvas>& ref : canvases) {
        engine::RootCanvas* canvas = ref.Get();
        if (canvas == nullptr) {
            continue;
        }
        const engine::Vec2 reference = canvas->ReferenceResolution();
        if (reference.x <= 0.0f || reference.y <= 0.0f) {
            continue;
        }
        // Relatively narrower than the reference: follow the width (0), else the height (1).
        const bool narrower = width / reference.x < height / reference.y;
        // A 1080 by 1920 reference on a 1000 by 2000 screen compares about 0.93 with 1.04 and
        // follows the width.
        canvas->SetMatchWidthOrHeight(narrower ? 0.0f : 1.0f);
    }
}

const engine::FieldTable& ScreenFit::Fields() const {
    static const auto table =
        engine::Fields<ScreenFit>().Add("canvases", &ScreenFit::canvases).Build();
    return table;
}

}  // namespace painting
