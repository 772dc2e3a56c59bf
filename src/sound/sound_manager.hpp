#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/sound_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/process_values.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class World;
}

namespace sound {

// The game's one sound service: music with its fades, the button click, the popup sounds and the
// drawing sounds, gated by the two process-wide switches. Its object survives scene changes, so
// the music carries on from screen to screen. Every source sits on a direct child of the
// manager's object (muting walks the direct children).
class SoundManager : public engine::Component {
  public:
    // The switches for the whole process: effects and music act only while theirs equals 1. The
    // start hook overwrites them from the settings store.
    static inline std::int32_t& soundOn = engine::ProcessValues::Shared().sound.soundOn;
    static inline std::int32_t& musicOn = engine::ProcessValues::Shared().sound.musicOn;

    // The manager of this run: the cached one while it lives (in `world`), else the first one
    // among the loaded objects, else null. Callers without a manager skip their call.
    static SoundManager* Instance(engine::World& world);

    // Set by the scene.
    engine::Ref<engine::SoundSource> gameplayMusic;
    engine::Ref<engine::SoundSource> ButtonClick;
    engine::Ref<engine::SoundSource> PopUpShow;
    engine::Ref<engine::SoundSource> PopUpHide;
    std::vector<engine::Ref<engine::SoundSource>> DrawingSounds;

    // The current drawing sound, one of DrawingSounds; none until ChangePaintingSound chooses.
    engine::Ref<engine::SoundSource> soundDrawing;
    // The volume the scene gave the music, read by the start hook.
    float OriginalMusicVolume = 0.0f;
    // True from the start of a timed fade until it ends normally, or until Play_Music on a
    // screen whose music follows the painting fingers (SceneMusic) clears it.
    bool bFade = false;

    void OnStart() override;
    // Reads the music the new screen declares (SceneMusic).
    void OnSceneLoaded() override;
    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    // Switches the effects on or off and stores the choice (the store saves it later).
    void SetSound(bool bEnabled);

    void Play_ButtonClick();

    void Play_Music();
    void Stop_Music();
    void Pause_Music();
    void Pause_Music2();

    // Play the popup sound after `time` seconds; the music operations leave it waiting.
    void Play_PopUpShow(float time);
    void Play_PopUpHide(float time);

    // Built and returned without being started; the manager starts them itself.
    engine::Routine PlayClip(engine::Ref<engine::SoundSource> Clip, float time);
    engine::Routine FadeOut(engine::Ref<engine::SoundSource> sound, float time);
    engine::Routine FadeOutAndPause(engine::Ref<engine::SoundSource> sound, float time);
    engine::Routine FadeOutAndPause2(engine::Ref<engine::SoundSource> sound, float time);

    void MuteAllSounds();
    void UnmuteAllSounds();

    void Play_Sound(engine::SoundSource* sound);
    void Stop_Sound(engine::SoundSource* sound);

    void ChangePaintingSound();
    void PlayDrawingSound();
    void StopDrawingSound();

  private:
    enum class FadeEnd { Stop, Pause };

    engine::Routine StepFade(engine::Ref<engine::SoundSource> sound, float step, FadeEnd end);
    float VolumeToRestore(const engine::SoundSource& sound) const;
    void SetMuteOfChildren(bool mute);
    // The music's fade, the one routine the music operations stop: the popup sounds waiting out
    // their delay are left to play, however often the painting screen calls the music.
    void StopMusicRoutine();
    void StartMusicRoutine(engine::Routine routine);
    // Named-message forms of Play_Sound and Stop_Sound: the source on the given object.
    void PlaySoundOn(engine::SceneObject* object);
    void StopSoundOn(engine::SceneObject* object);

    static engine::Ref<SoundManager> instance;
    engine::RoutineHandle musicRoutine_;
    bool resumesCutShortFade_ = false;
};

}  // namespace sound
