#include "painting/painting_components.hpp"

#include "engine/core/component_registry.hpp"
#include "painting/gameplay.hpp"
#include "painting/keep_picture_on_resize.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/mouse_as_finger.hpp"
#include "painting/picture_keeper.hpp"
#include "painting/screen_fit.hpp"
#include "painting/tools/page_picker.hpp"
#include "painting/tools/tool_tray.hpp"

namespace painting {

void RegisterPaintingComponents(engine::ComponentRegistry& registry) {
    registry.Register<Gameplay>("Gameplay");
    registry.Register<KeepPictureOnResize>("KeepPictureOnResize");
    registry.Register<MiniGamePainting>("MiniGamePainting");
    registry.Register<MouseAsFinger>("MouseAsFinger");
    registry.Register<PictureKeeper>("PictureKeeper");
    registry.Register<ScreenFit>("ScreenFit");
    registry.Register<tools::PagePicker>("PagePicker");
    registry.Register<tools::ToolTray>("ToolTray");
    // The engine tools of the tray join the tool table now, before a saved history naming their
    // steps is read.
    tools::ToolTray::Tools();
}

}  // namespace painting
