/*
 * Lists the two settings a scene file can give a SceneMusic, in a table built once on first use.
 */
#include "sound/scene_music.hpp"

namespace sound {

const engine::FieldTable& SceneMusic::Fields() const {
    static const auto table = engine::Fields<SceneMusic>()
                                  .Add("music", &SceneMusic::music)
                                  .Add("resumesCutShortFade", &SceneMusic::resumesCutShortFade)
                                  .Build();
    return table;
}

}  // namespace sound
