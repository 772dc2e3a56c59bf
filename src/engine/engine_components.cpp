/*
 * Fills a registry with the engine's component types, pairing each type with the text name it goes
 * by. Most entries need only the type and its name; the sound source also passes a function that
 * produces the component for a given object. The names are written by hand beside the types, so
 * renaming a class here leaves its registered name as it was.
 */
#include "engine/engine_components.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/particle_emitter.hpp"
#include "engine/audio/headless_sound_source.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<WidgetRect>("WidgetRect");
    registry.Register<RootCanvas>("RootCanvas");
    registry.Register<WidgetEventSystem>("WidgetEventSystem");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<GridLayout>("GridLayout");
    registry.Register<ScrollView>("ScrollView");
    registry.Register<RectMask>("RectMask");
    registry.Register<Image>("Image");
    registry.Register<RawImage>("RawImage");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshCollider>("MeshCollider");
    // The backend in use makes the sources (with or without a sound device).
    registry.Register<SoundSource, HeadlessSoundSource>(
        "SoundSource", [](SceneObject& object) -> Component& {
            // Sources come from the audio system of the object's own world, so the object must
            // already belong to one. The lambda captures nothing, so it stays usable after this
            // function has returned.
            return object.GetWorld().Audio().AddSoundSource(object);
        });
}

}  // namespace engine
