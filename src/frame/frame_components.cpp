/*
 * Binds the frame's component classes to the type names under which scene files ask for them.
 */
#include "frame/frame_components.hpp"

#include "engine/core/component_registry.hpp"
#include "frame/animation_events.hpp"
#include "frame/back_button_seed.hpp"
#include "frame/block_clicks.hpp"
#include "frame/button_controll.hpp"
#include "frame/escape_button_manager.hpp"
#include "frame/gallery_strip.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/home_scene.hpp"
#include "frame/intro_loading.hpp"
#include "frame/menu.hpp"
#include "frame/menu_manager.hpp"
#include "frame/rate.hpp"
#include "frame/splash_scene.hpp"

namespace frame {

// The strings are the contract with scene files, as in {"type": "BackButtonSeed"}. They are
// written out separately from the class names, so a renamed class must keep its string, or scene
// files with the old name no longer match. A new component needs a line here before a scene file
// can name it.
void RegisterFrameComponents(engine::ComponentRegistry& registry) {
    registry.Register<AnimationEvents>("AnimationEvents");
    registry.Register<BackButtonSeed>("BackButtonSeed");
    registry.Register<BlockClicks>("BlockClicks");
    registry.Register<ButtonControll>("ButtonControll");
    registry.Register<EscapeButtonManager>("EscapeButtonManager");
    registry.Register<GrownUpsCheck>("GrownUpsCheck");
    registry.Register<GrownUpsHoldRing>("GrownUpsHoldRing");
    registry.Register<GalleryStrip>("GalleryStrip");
    registry.Register<HomeScene>("HomeScene");
    registry.Register<IntroLoading>("IntroLoading");
    registry.Register<Menu>("Menu");
    registry.Register<MenuManager>("MenuManager");
    registry.Register<Rate>("Rate");
    registry.Register<SplashScene>("SplashScene");
}

}  // namespace frame
