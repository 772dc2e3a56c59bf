#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace sound {

// What a screen asks of the music, declared in its scene file and read by the sound manager
// after each scene load (a screen without one leaves the music as it is):
//
//   {"type": "SceneMusic", "music": "play", "resumesCutShortFade": true}
//
// `music`: "keep" (the default: the music carries on as it was), "play" (starts, or carries on
// without a restart) or "stop" (fades out). `resumesCutShortFade`: on this screen the music
// follows the painting fingers, so a timed fade that was cut short is ended by the next
// Play_Music, which pauses the music and resumes it at its scene volume.
class SceneMusic : public engine::Component {
  public:
    std::string music = "keep";
    bool resumesCutShortFade = false;

    const engine::FieldTable& Fields() const override;
};

}  // namespace sound
