#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace sound {

// The pair of toggle buttons for effects and music. Each switch shows an "off" marker (the image
// on "SoundOnOff" or "MusicOnOff") while it is 0; a press flips one switch, applies it to the
// sound manager at once and saves both.
class SoundSettings : public engine::Component {
  public:
    void OnStart() override { InitialiseSoundSettings(); }
    const engine::OperationTable& Operations() const override;

    // Reads both switches from the settings store and sets the markers.
    void InitialiseSoundSettings();
    // Handler of the effects button.
    void SoundOnOff();
    // Handler of the music button.
    void MusicOnOff();

  private:
    void ShowMarker(std::string_view objectName, bool shown);
    void SaveSwitches();
};

}  // namespace sound
