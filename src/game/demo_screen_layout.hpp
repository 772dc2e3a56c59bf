#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"

namespace engine {
class Camera;
class WidgetRect;
}  // namespace engine

namespace game {

// Where the demo screen's parts go on a screen of a given size. The buttons keep their size in
// canvas units (the root canvas follows the screen height) and wrap into as many rows as the
// width needs, centred at the top; the canvas picture is as large as fits below them, centred.
// On the 1280 × 800 reference this is one row above a canvas that fills the rest.
struct DemoLayout {
    int columns = 0;
    int rows = 0;
    float barHeight = 0.0f;                   // canvas units from the top edge
    std::vector<engine::Vec2> buttonCentres;  // canvas units from the top-centre of the screen
    float cameraOrthographicSize = 0.0f;
    engine::Vec3 cameraPosition{};
};

DemoLayout ComputeDemoLayout(int screenWidth, int screenHeight, int buttonCount);

// Lays the demo screen out again whenever the screen changes size (a window resized, a tablet
// turned).
class DemoScreenLayout : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    std::vector<engine::Ref<engine::WidgetRect>> buttons;  // in the order of their operations

    void OnStart() override;
    void OnFrame() override;
    const engine::FieldTable& Fields() const override;

  private:
    void Apply();
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
};

}  // namespace game
