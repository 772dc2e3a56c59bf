#pragma once

#include <optional>
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

// What the demo screen plays while a finger paints, named as the painting screen's sound
// modes: "no sound", "music" (the music plays while painting, fades out and pauses after) or
// "effects" (the drawing sound plays while painting and is paused or stopped after). The music
// pauses with the per-frame fade: the timed fade, repeated every frame, hands the music back at
// its scene volume only on the painting screen.
enum class SoundMode { NoSound, Music, Effects };

std::optional<SoundMode> ParseSoundMode(std::string_view name);

// Drives the sound manager from the painting fingers of the demo screen, every frame. A finger
// paints when it is down on the canvas (below the button row); the mouse counts as a finger
// when no touch is down. The manager must start before this component.
class DemoScreenSounds : public engine::Component {
  public:
    explicit DemoScreenSounds(SoundMode mode) : mode_(mode) {}

    void OnStart() override;
    void OnFrame() override;

  private:
    bool SomeFingerPaints() const;

    SoundMode mode_;
};

}  // namespace game
