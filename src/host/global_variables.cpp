/*
 * Each creation overwrites two process-wide values, whatever they held before.
 */
#include "host/global_variables.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "host/game_links.hpp"

namespace host {

void GlobalVariables::OnCreate() {
    GetWorld().MarkSurvivesSceneChange(Object());
    applicationID = ApplicationId();
    // The upper bound 19 is exclusive.
    currentLvl = GetWorld().GetRandom().Range(0, 19);
}

}  // namespace host
