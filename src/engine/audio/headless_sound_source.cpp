/*
 * Runs a PlaybackClock on the world's unscaled frame time, and leaves it alone while no clip is
 * assigned.
 */
#include "engine/audio/headless_sound_source.hpp"

#include "engine/core/world.hpp"

namespace engine {

void HeadlessSoundSource::Play() {
    if (!HasClip()) {
        return;
    }
    clock_.Play();
    ++playCount_;
}

void HeadlessSoundSource::OnFrame() {
    if (HasClip()) {
        clock_.Advance(GetWorld().Time().unscaledDeltaTime, Clip()->Length(), Loop());
    }
}

}  // namespace engine
