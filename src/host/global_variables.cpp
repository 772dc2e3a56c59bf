/*
 * Start-up work for the game-wide values: the object is kept first, then two static fields are
 * filled.
 */
#include "host/global_variables.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace host {

void GlobalVariables::OnCreate() {
    GetWorld().MarkSurvivesSceneChange(Object());
    applicationID = "com.Test.Package.Name";
    currentLvl = GetWorld().GetRandom().Range(0, 19);
}

}  // namespace host
