/*
 * Works out the button rows and the camera for a screen size and writes them into the scene.
 * ComputeDemoLayout is plain arithmetic without side effects, in canvas units for the buttons and
 * world units for the camera. Apply records the screen size, runs that arithmetic and copies the
 * results to the widgets and the camera; OnFrame calls it again only when the screen differs from
 * the recorded size.
 */
#include "game/demo_screen_layout.hpp"

#include "engine/core/fields.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/ui/widget_rect.hpp"
#include "game/paint_demo_scene.hpp"

namespace game {

DemoLayout ComputeDemoLayout(int screenWidth, int screenHeight, int buttonCount) {
    DemoLayout layout;
    // Raising sizes and count to at least 1 keeps the divisions below defined.
    const float width = static_cast<float>(std::max(screenWidth, 1));
    const float height = static_cast<float>(std::max(screenHeight, 1));
    const int count = std::max(buttonCount, 1);
    // The root canvas follows the height: the screen is kScreenHeight canvas units high.
    const float unitsPerPixel = kScreenHeight / height;
    const float unitsWide = width * unitsPerPixel;

    const float pitch = kDemoButtonWidth + kDemoButtonGap;
    // A row of n buttons has n - 1 gaps, so one gap is taken off n pitches.
    const auto fits = [&](int columns) {
        return static_cast<float>(columns) * pitch - kDemoButtonGap +
                   2.0f * kDemoButtonSideMargin <=
               unitsWide;
    };
    // Starts with one row and drops a column at a time; a single column is accepted even if it's
    // too wide.
    int columns = count;
    while (columns > 1 && !fits(columns)) {
        --columns;
    }
    // Division rounded up: 7 buttons in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    layout.columns = columns;
    layout.rows = rows;
    layout.barHeight = static_cast<float>(rows) * (kDemoButtonHeight + kDemoButtonGap) -
                       kDemoButtonGap + 2.0f * kDemoButtonMargin;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        // A last row that is not full is centred too.
        const int inRow = std::min(columns, count - row * columns);
        const float rowWidth = static_cast<float>(inRow) * pitch - kDemoButtonGap;
        // Three buttons in a row get their centres at -pitch, 0 and +pitch.
        const float x =
            -rowWidth / 2.0f + kDemoButtonWidth / 2.0f + static_cast<float>(column) * pitch;
        const float y = -(kDemoButtonMargin + kDemoButtonHeight / 2.0f +
                          static_cast<float>(row) * (kDemoButtonHeight + kDemoButtonGap));
        layout.buttonCentres.push_back({x, y});
    }

    // The picture fits the screen below the buttons: world units per pixel so that the whole
    // canvas (kScreenWidth × kCanvasHeight world units) shows, centred in that space.
    const float barPixels = layout.barHeight / unitsPerPixel;
    // At least one pixel, in case the buttons fill the whole height.
    const float spaceHeight = std::max(height - barPixels, 1.0f);
    // The larger ratio shows the canvas whole in both directions; the other direction has room to
    // spare.
    const float worldPerPixel = std::max(kScreenWidth / width, kCanvasHeight / spaceHeight);
    layout.cameraOrthographicSize = worldPerPixel * height / 2.0f;
    const float canvasCentreY = kCanvasHeight / 2.0f;
    // Raising the camera moves the picture down, clear of the buttons. With a height of 800 and
    // 700 left below the bar, it rises by 50 pixels' worth of world units.
    layout.cameraPosition = {kScreenWidth / 2.0f,
                             canvasCentreY + (height - spaceHeight) / 2.0f * worldPerPixel, -10.0f};
    return layout;
}

const engine::FieldTable& DemoScreenLayout::Fields() const {
    static const auto table = engine::Fields<DemoScreenLayout>()
                                  .Add("camera", &DemoScreenLayout::camera)
                                  .Add("buttons", &DemoScreenLayout::buttons)
                                  .Build();
    return table;
}

void DemoScreenLayout::OnStart() {
    Apply();
}

void DemoScreenLayout::OnFrame() {
    const engine::Screen& screen = GetWorld().GetScreen();
    if (screen.width != laidOutWidth_ || screen.height != laidOutHeight_) {
        Apply();
    }
}

void DemoScreenLayout::Apply() {
    const engine::Screen& screen = GetWorld().GetScreen();
    laidOutWidth_ = screen.width;
    laidOutHeight_ = screen.height;
    const DemoLayout layout =
        ComputeDemoLayout(screen.width, screen.height, static_cast<int>(buttons.size()));
    // There is at least one centre per button, so the index is valid. A button that no longer
    // exists is skipped but keeps its place in the row.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (engine::WidgetRect* rect = buttons[i].Get()) {
            rect->SetAnchoredPosition(layout.buttonCentres[i]);
        }
    }
    if (engine::Camera* cam = camera.Get()) {
        cam->orthographicSize = layout.cameraOrthographicSize;
        cam->Object().localPosition = layout.cameraPosition;
    }
}

}  // namespace game
