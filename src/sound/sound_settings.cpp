/*
 * Connects the two toggle buttons to the process-wide switches in SoundManager, the settings store
 * and the "off" markers. At start the stored values flow into the switches and on to the markers;
 * a press changes one switch, tells the manager, sets the marker and saves. No copy of the state
 * is kept here, so the statics decide what a press does.
 */
#include "sound/sound_settings.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "sound/sound_manager.hpp"

namespace sound {

namespace {

constexpr const char* kSoundOnKey = "SoundOn";
constexpr const char* kMusicOnKey = "MusicOn";
constexpr const char* kSoundMarker = "SoundOnOff";
constexpr const char* kMusicMarker = "MusicOnOff";

}  // namespace

const engine::OperationTable& SoundSettings::Operations() const {
    static const auto table =
        engine::Operations<SoundSettings>()
            .Add("InitialiseSoundSettings", &SoundSettings::InitialiseSoundSettings)
            .Add("SoundOnOff", &SoundSettings::SoundOnOff)
            .Add("MusicOnOff", &SoundSettings::MusicOnOff)
            .Build();
    return table;
}

void SoundSettings::InitialiseSoundSettings() {
    const engine::SettingsStore& settings = GetWorld().Settings();
    // A key not yet stored reads as 1, so both switches begin on.
    SoundManager::musicOn = settings.GetInt(kMusicOnKey, 1);
    SoundManager::soundOn = settings.GetInt(kSoundOnKey, 1);
    ShowMarker(kSoundMarker, SoundManager::soundOn == 0);
    ShowMarker(kMusicMarker, SoundManager::musicOn == 0);
}

void SoundSettings::SoundOnOff() {
    // Without a manager the switch, the marker and the save still go ahead.
    SoundManager* manager = SoundManager::Instance(GetWorld());
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        if (manager != nullptr) {
            manager->MuteAllSounds();
        }
        ShowMarker(kSoundMarker, true);
    } else {
        // Raised before the calls below, since the manager plays effects only while the switch
        // equals 1; otherwise the click would stay silent.
        SoundManager::soundOn = 1;
        if (manager != nullptr) {
            manager->UnmuteAllSounds();
            manager->Play_ButtonClick();
        }
        ShowMarker(kSoundMarker, false);
    }
    SaveSwitches();
}

void SoundSettings::MusicOnOff() {
    SoundManager* manager = SoundManager::Instance(GetWorld());
    if (manager != nullptr) {
        manager->Play_ButtonClick();
    }
    if (SoundManager::musicOn == 1) {
        // Stop while the switch still allows it, so that the music fades out.
        if (manager != nullptr) {
            manager->Stop_Music();
        }
        SoundManager::musicOn = 0;
        ShowMarker(kMusicMarker, true);
    } else {
        // The opposite order to switching off: Play_Music acts only while the switch is 1, so it
        // has to be raised first.
        SoundManager::musicOn = 1;
        if (manager != nullptr) {
            manager->Play_Music();
        }
        ShowMarker(kMusicMarker, false);
    }
    SaveSwitches();
}

void SoundSettings::ShowMarker(std::string_view objectName, bool shown) {
    engine::SceneObject* object = GetWorld().FindObjectIncludingInactive(objectName);
    engine::Image* marker = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
    if (marker == nullptr) {
        // A missing marker does not stop the caller, so the switch still changes.
        GetWorld().GetLog().Warning("SoundSettings: no image on an object named '" +
                                    std::string(objectName) + "'");
        return;
    }
    marker->SetEnabled(shown);
}

void SoundSettings::SaveSwitches() {
    engine::SettingsStore& settings = GetWorld().Settings();
    settings.SetInt(kSoundOnKey, SoundManager::soundOn);
    settings.SetInt(kMusicOnKey, SoundManager::musicOn);
    // The switches keep their new values for this run even when the write fails.
    if (!settings.Save()) {
        GetWorld().GetLog().Warning("SoundSettings: the sound switches could not be saved");
    }
}

}  // namespace sound
