/*
 * Turns each frame's touches into play, stop or pause calls on the sound manager, as the chosen
 * mode asks. OnFrame keeps no record of the last frame and simply repeats the call for the current
 * state. The manager is looked up afresh each time; without one, no calls are made.
 */
#include "game/demo_screen_sounds.hpp"

#include "engine/core/world.hpp"
#include "game/paint_demo_scene.hpp"
#include "sound/sound_manager.hpp"

namespace game {

// Names must match exactly. An unknown one gives no value, so a caller can tell it from "no
// sound".
std::optional<SoundMode> ParseSoundMode(std::string_view name) {
    if (name == "no sound") {
        return SoundMode::NoSound;
    }
    if (name == "music") {
        return SoundMode::Music;
    }
    if (name == "effects") {
        return SoundMode::Effects;
    }
    return std::nullopt;
}

void DemoScreenSounds::OnStart() {
    // As when a sound mode is chosen: a fresh drawing sound, and the music stops until a
    // finger paints in music mode.
    if (sound::SoundManager* manager = sound::SoundManager::Instance(GetWorld())) {
        manager->ChangePaintingSound();
        manager->Stop_Music();
    }
}

void DemoScreenSounds::OnFrame() {
    sound::SoundManager* manager = sound::SoundManager::Instance(GetWorld());
    if (manager == nullptr || mode_ == SoundMode::NoSound) {
        return;
    }
    const bool paints = SomeFingerPaints();
    if (mode_ == SoundMode::Effects) {
        paints ? manager->PlayDrawingSound() : manager->StopDrawingSound();
    } else {
        paints ? manager->Play_Music() : manager->Pause_Music();
    }
}

bool DemoScreenSounds::SomeFingerPaints() const {
    const engine::Input& input = GetWorld().GetInput();
    // The canvas's share of the screen height, in pixels from the bottom: 700 of 800 units on a
    // screen 1080 high would give 945.
    const float canvasTop =
        static_cast<float>(GetWorld().GetScreen().height) * (kCanvasHeight / kScreenHeight);
    bool touched = false;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch touch = input.GetTouch(i);
        if (touch.phase == engine::TouchPhase::Ended ||
            touch.phase == engine::TouchPhase::Canceled) {
            continue;
        }
        // Set for a finger on the buttons too, so the pointer check below doesn't count while a
        // touch is down.
        touched = true;
        if (touch.position.y < canvasTop) {
            return true;
        }
    }
    return !touched && input.PointerHeld() && input.PointerPosition().y < canvasTop;
}

}  // namespace game
