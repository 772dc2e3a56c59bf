/*
 * Fills the caller's component registry in one pass: six module functions add their types, then
 * three types of this namespace follow under explicit names. The program's main runs it before
 * loading the first scene.
 */
#include "game/game_components.hpp"

#include "engine/core/component_registry.hpp"
#include "frame/frame_components.hpp"
#include "game/demo_screen_layout.hpp"
#include "game/quit_on_escape.hpp"
#include "game/start_when_painting_ready.hpp"
#include "host/host_components.hpp"
#include "paint/paint_components.hpp"
#include "painting/painting_components.hpp"
#include "sound/sound_components.hpp"
#include "widgets/widgets_components.hpp"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    paint::RegisterPaintComponents(registry);
    sound::RegisterSoundComponents(registry);
    host::RegisterHostComponents(registry);
    widgets::RegisterWidgetComponents(registry);
    frame::RegisterFrameComponents(registry);
    painting::RegisterPaintingComponents(registry);
    // The string is given apart from the C++ type, so renaming the class does not change it.
    // DemoScreenSounds is not listed here: its constructor needs a SoundMode, and main adds it in
    // code.
    registry.Register<DemoScreenLayout>("DemoScreenLayout");
    registry.Register<QuitOnEscape>("QuitOnEscape");
    registry.Register<StartWhenPaintingReady>("StartWhenPaintingReady");
}

}  // namespace game
