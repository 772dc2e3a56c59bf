#pragma once

#include <filesystem>

namespace engine {
class AudioSystem;
class World;
}  // namespace engine

namespace sound {

class SoundManager;

// The names of the sound files under assets/sounds/, made by tools/make-sounds.sh.
inline constexpr const char* kMusicFile = "music.ogg";
inline constexpr const char* kClickFile = "click.ogg";
inline constexpr const char* kPopUpShowFile = "popup_open.ogg";
inline constexpr const char* kPopUpHideFile = "popup_close.ogg";
inline constexpr const char* kDrawingSoundFiles[] = {"draw_brush.ogg", "draw_crayon.ogg",
                                                     "draw_bubbles.ogg", "draw_sparkles.ogg"};
// The volume the scene gives the music, so that it sits under the effects.
inline constexpr float kMusicSceneVolume = 0.6f;

// Builds the object "SoundManager" as the game's scenes hold it: the manager on it and each
// source on a direct child ("Music", "ButtonClick", "PopUpShow", "PopUpHide", "DrawBrush",
// "DrawCrayon", "DrawBubbles", "DrawSparkles"), with its clip read from `soundFolder`. The music
// and the drawing sounds loop. A file that cannot be read is logged by the audio system and
// leaves its source without a sound. The manager starts with the next frame.
SoundManager& BuildSoundManagerObject(engine::World& world, engine::AudioSystem& audio,
                                      const std::filesystem::path& soundFolder);

}  // namespace sound
