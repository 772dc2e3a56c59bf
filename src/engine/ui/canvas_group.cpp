/*
 * Walks from an object up through its parents and folds every enabled canvas group into one state:
 * alphas multiply, so 0.5 inside 0.5 gives 0.25, and the flags combine by AND. With no group the
 * result is the default state.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

GroupState GroupStateOf(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) {
                continue;
            }
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            // Only noted here, so that the other groups on this same object still count before the
            // walk ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return state;
}

}  // namespace engine
