/*
 * Plays, fades and silences the game's sounds through one component that is found through a static
 * cache and lives on across scenes. OnStart loads both switches from the settings store, and
 * OnSceneLoaded applies what a new scene declares about music. Starting an effect needs soundOn at
 * 1, starting music needs musicOn at 1. The music fades run as routines over many frames and share
 * a single handle, so a music call first halts the fade in progress; bFade and OriginalMusicVolume
 * then tell it what a cut-short timed fade left behind.
 */
#include "sound/sound_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/world.hpp"
#include "sound/scene_music.hpp"

namespace sound {

namespace {

// Keys in the settings store. Renaming one would orphan the saved choice, and that switch would
// come up as on again.
constexpr const char* kSoundOnKey = "SoundOn";
constexpr const char* kMusicOnKey = "MusicOn";

// Volume step per frame of the stop and pause fades, and the length of the timed fade.
constexpr float kFadeStep = 0.1f;
constexpr float kTimedFadeSeconds = 0.6f;
// A per-frame fade ends once the volume is this low.
constexpr float kFadeFloor = 0.05f;

// A source whose file could not be read still exists but has no clip, so both are checked.
bool HasSound(const engine::Ref<engine::SoundSource>& source) {
    const engine::SoundSource* s = source.Get();
    return s != nullptr && s->HasClip();
}

}  // namespace

engine::Ref<SoundManager> SoundManager::instance;

SoundManager* SoundManager::Instance(engine::World& world) {
    SoundManager* cached = instance.Get();
    // The cache is static and can outlast a world, so a manager that belongs to another world is
    // looked up afresh. A failed search caches null, which makes the next call search again.
    if (cached == nullptr || cached->Object().IsDestroyed() || &cached->GetWorld() != &world) {
        instance = world.FindComponent<SoundManager>();
        cached = instance.Get();
    }
    return cached;
}

const engine::FieldTable& SoundManager::Fields() const {
    // Built at the first call and shared by all managers. Scene data has to match the strings, so
    // renaming a member alone leaves existing scenes valid.
    static const auto table = engine::Fields<SoundManager>()
                                  .Add("gameplayMusic", &SoundManager::gameplayMusic)
                                  .Add("ButtonClick", &SoundManager::ButtonClick)
                                  .Add("PopUpShow", &SoundManager::PopUpShow)
                                  .Add("PopUpHide", &SoundManager::PopUpHide)
                                  .Add("DrawingSounds", &SoundManager::DrawingSounds)
                                  .Build();
    return table;
}

const engine::OperationTable& SoundManager::Operations() const {
    // Play_Sound and Stop_Sound are bound to the forms that take a scene object, not to the
    // methods of the same name, which take a source.
    static const auto table = engine::Operations<SoundManager>()
                                  .Add("SetSound", &SoundManager::SetSound)
                                  .Add("Play_ButtonClick", &SoundManager::Play_ButtonClick)
                                  .Add("Play_Music", &SoundManager::Play_Music)
                                  .Add("Stop_Music", &SoundManager::Stop_Music)
                                  .Add("Pause_Music", &SoundManager::Pause_Music)
                                  .Add("Pause_Music2", &SoundManager::Pause_Music2)
                                  .Add("Play_PopUpShow", &SoundManager::Play_PopUpShow)
                                  .Add("Play_PopUpHide", &SoundManager::Play_PopUpHide)
                                  .Add("MuteAllSounds", &SoundManager::MuteAllSounds)
                                  .Add("UnmuteAllSounds", &SoundManager::UnmuteAllSounds)
                                  .Add("Play_Sound", &SoundManager::PlaySoundOn)
                                  .Add("Stop_Sound", &SoundManager::StopSoundOn)
                                  .Add("ChangePaintingSound", &SoundManager::ChangePaintingSound)
                                  .Add("PlayDrawingSound", &SoundManager::PlayDrawingSound)
                                  .Add("StopDrawingSound", &SoundManager::StopDrawingSound)
                                  .Build();
    return table;
}

void SoundManager::OnStart() {
    engine::World& world = GetWorld();
    // Read before Play_Music below, which sets the music to this volume: left at 0, the music
    // would start silent.
    if (engine::SoundSource* music = gameplayMusic.Get()) {
        OriginalMusicVolume = music->Volume();
    }
    world.MarkSurvivesSceneChange(Object());

    engine::SettingsStore& settings = world.Settings();
    if (settings.HasKey(kSoundOnKey)) {
        soundOn = settings.GetInt(kSoundOnKey, 1);
        if (soundOn != 0) {
            UnmuteAllSounds();
        } else {
            MuteAllSounds();
        }
    } else {
        // With no stored choice the effects start switched on, and SetSound writes that 1 so that
        // the key exists from now on.
        SetSound(true);
    }

    musicOn = settings.GetInt(kMusicOnKey, 1);
    if (musicOn == 1) {
        Play_Music();
    } else {
        Stop_Music();
    }

    world.Platform().SetKeepScreenAwake(true);
}

void SoundManager::OnSceneLoaded() {
    const SceneMusic* declared = GetWorld().FindComponent<SceneMusic>();
    // Set before the early return and before Play_Music, which reads it. A scene without a
    // SceneMusic resets it to false, so the previous screen's choice does not linger.
    resumesCutShortFade_ = declared != nullptr && declared->resumesCutShortFade;
    if (declared == nullptr || declared->music == "keep") {
        return;
    }
    if (declared->music == "play") {
        Play_Music();
    } else if (declared->music == "stop") {
        Stop_Music();
    } else {
        GetWorld().GetLog().Warning("SceneMusic: unknown music \"" + declared->music +
                                    "\" (keep, play or stop); the music stays as it is");
    }
}

void SoundManager::SetSound(bool bEnabled) {
    engine::SettingsStore& settings = GetWorld().Settings();
    if (bEnabled) {
        settings.SetInt(kSoundOnKey, 1);
        UnmuteAllSounds();
    } else {
        settings.SetInt(kSoundOnKey, 0);
        MuteAllSounds();
    }
    // Read back from the store, so the process-wide switch and the stored value agree.
    soundOn = settings.GetInt(kSoundOnKey, 0);
}

void SoundManager::MuteAllSounds() {
    SetMuteOfChildren(true);
}

void SoundManager::UnmuteAllSounds() {
    SetMuteOfChildren(false);
}

void SoundManager::SetMuteOfChildren(bool mute) {
    for (engine::SceneObject* child : Object().Children()) {
        if (auto* source = child->GetComponent<engine::SoundSource>()) {
            source->SetMute(mute);
        }
    }
}

// Calls Play even while the last click still sounds, unlike Play_Sound, which leaves a playing
// source alone.
void SoundManager::Play_ButtonClick() {
    if (HasSound(ButtonClick) && soundOn == 1) {
        ButtonClick->Play();
    }
}

void SoundManager::StopMusicRoutine() {
    musicRoutine_.Stop();
    musicRoutine_ = {};
}

// Stops the old fade first: two fades at once would both lower the volume, and only the newer one
// could still be stopped through the handle.
void SoundManager::StartMusicRoutine(engine::Routine routine) {
    StopMusicRoutine();
    musicRoutine_ = StartRoutine(std::move(routine));
}

void SoundManager::Play_Music() {
    StopMusicRoutine();
    engine::SoundSource* music = gameplayMusic.Get();
    // The timed fade clears bFade when it completes, so a true value here means that it was cut
    // short with the volume still lowered.
    if (bFade && resumesCutShortFade_) {
        bFade = false;
        if (music != nullptr) {
            // Makes the check below see music that is not playing. Otherwise it would skip the
            // branch and leave the volume where the fade broke off.
            music->Pause();
        }
    }
    if (music != nullptr && music->HasClip() && musicOn == 1 && !music->IsPlaying()) {
        music->SetVolume(OriginalMusicVolume);
        music->Play();
    }
}

// Halts a running fade whatever the switch says, but starts a new one only while musicOn is 1.
// Code that turns music off must therefore call this before it writes 0, or the source is left as
// it is.
void SoundManager::Stop_Music() {
    StopMusicRoutine();
    if (HasSound(gameplayMusic) && musicOn == 1) {
        StartMusicRoutine(FadeOut(gameplayMusic, kFadeStep));
    }
}

void SoundManager::Pause_Music() {
    StopMusicRoutine();
    if (HasSound(gameplayMusic) && musicOn == 1) {
        StartMusicRoutine(FadeOutAndPause(gameplayMusic, kFadeStep));
    }
}

// Unlike the per-frame fades, this one raises bFade, which lets a later Play_Music notice that it
// was interrupted.
void SoundManager::Pause_Music2() {
    StopMusicRoutine();
    if (HasSound(gameplayMusic) && musicOn == 1) {
        StartMusicRoutine(FadeOutAndPause2(gameplayMusic, kTimedFadeSeconds));
    }
}

void SoundManager::Play_PopUpShow(float time) {
    if (HasSound(PopUpShow) && soundOn == 1) {
        // The switch is checked now and not again after the delay. If the effects are turned off
        // meanwhile, the clip still starts and the mute on its source keeps it quiet.
        StartRoutine(PlayClip(PopUpShow, time));
    }
}

void SoundManager::Play_PopUpHide(float time) {
    if (HasSound(PopUpHide) && soundOn == 1) {
        StartRoutine(PlayClip(PopUpHide, time));
    }
}

// A fade may begin while the music is still lowered by an earlier one, so its current volume
// cannot be trusted as the value to return to. The music is recognised by its object's name; other
// sources get back the volume they have now.
float SoundManager::VolumeToRestore(const engine::SoundSource& sound) const {
    const engine::SoundSource* music = gameplayMusic.Get();
    if (music != nullptr && sound.Object().Name() == music->Object().Name()) {
        return OriginalMusicVolume;
    }
    return sound.Volume();
}

engine::Routine SoundManager::PlayClip(engine::Ref<engine::SoundSource> Clip, float time) {
    co_await engine::WaitSeconds{time};
    // Looked up only after the wait, because the source may have gone in the meantime.
    if (engine::SoundSource* source = Clip.Get()) {
        source->Play();
    }
}

// Here `time` is the volume taken off per frame, not a duration: Stop_Music passes 0.1.
engine::Routine SoundManager::FadeOut(engine::Ref<engine::SoundSource> sound, float time) {
    return StepFade(std::move(sound), time, FadeEnd::Stop);
}

engine::Routine SoundManager::FadeOutAndPause(engine::Ref<engine::SoundSource> sound, float time) {
    return StepFade(std::move(sound), time, FadeEnd::Pause);
}

// Lowers the volume once per frame, so its length depends on the frame rate. From 0.6 with a step
// of 0.1 it passes 0.5, 0.4, 0.3, 0.2 and 0.1, which is still above the floor, and ends at 0 after
// six frames. The reference is taken by value because the routine outlives the call that made it.
engine::Routine SoundManager::StepFade(engine::Ref<engine::SoundSource> sound, float step,
                                       FadeEnd end) {
    engine::SoundSource* source = sound.Get();
    if (source == nullptr) {
        co_return;
    }
    const float restore = VolumeToRestore(*source);
    while (source->Volume() > kFadeFloor) {
        source->SetVolume(std::max(0.0f, source->Volume() - step));
        co_await engine::WaitNextFrame{};
        // The source can disappear while the routine is suspended, so the old pointer must not be
        // used after a wait.
        source = sound.Get();
        if (source == nullptr) {
            co_return;
        }
    }
    if (end == FadeEnd::Stop) {
        source->Stop();
    } else {
        source->Pause();
    }
    // Restored only after the source has gone quiet; earlier, the music would jump back to full
    // volume for a moment.
    source->SetVolume(restore);
}

// With 0.1 s frames, a `time` of 0.6 and a volume of 0.6, the first passes give 0.6 * 0.5 / 0.6 =
// 0.5, then 0.5 * 0.4 / 0.6 = 0.33, then 0.17, where a straight line would be at 0.3. The last
// pass may overshoot `time`, and the clamp turns the negative factor into 0. A `time` of 0 skips
// the loop, and with it the division, and pauses at once.
engine::Routine SoundManager::FadeOutAndPause2(engine::Ref<engine::SoundSource> sound, float time) {
    engine::SoundSource* source = sound.Get();
    if (source == nullptr) {
        co_return;
    }
    bFade = true;
    const float restore = VolumeToRestore(*source);
    float elapsed = 0.0f;
    while (elapsed < time) {
        elapsed += GetWorld().Time().deltaTime;
        // The factor applies to the already lowered volume, so the fade compounds.
        source->SetVolume(std::max(0.0f, source->Volume() * (time - elapsed) / time));
        co_await engine::WaitEndOfFrame{};
        source = sound.Get();
        if (source == nullptr) {
            co_return;
        }
    }
    source->Pause();
    source->SetVolume(restore);
    bFade = false;
}

void SoundManager::Play_Sound(engine::SoundSource* sound) {
    if (sound != nullptr && !sound->IsPlaying() && soundOn == 1) {
        sound->Play();
    }
}

// Does not ask for soundOn, so a source can still be stopped after the effects were switched off.
void SoundManager::Stop_Sound(engine::SoundSource* sound) {
    if (sound != nullptr && sound->IsPlaying()) {
        sound->Stop();
    }
}

void SoundManager::PlaySoundOn(engine::SceneObject* object) {
    Play_Sound(object != nullptr ? object->GetComponent<engine::SoundSource>() : nullptr);
}

void SoundManager::StopSoundOn(engine::SceneObject* object) {
    Stop_Sound(object != nullptr ? object->GetComponent<engine::SoundSource>() : nullptr);
}

void SoundManager::ChangePaintingSound() {
    // Stops the old sound before the reference moves on, since StopDrawingSound reaches only the
    // current one.
    if (engine::SoundSource* current = soundDrawing.Get();
        current != nullptr && current->IsPlaying() && soundOn == 1) {
        current->Stop();
    }
    if (DrawingSounds.empty()) {
        GetWorld().GetLog().Warning("SoundManager has no drawing sounds to choose from");
        soundDrawing = nullptr;
        return;
    }
    const auto count = static_cast<std::int32_t>(DrawingSounds.size());
    // The upper bound is exclusive: four sounds give an index from 0 to 3. The same sound may be
    // drawn twice running.
    soundDrawing = DrawingSounds[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, count))];
}

void SoundManager::PlayDrawingSound() {
    engine::SoundSource* current = soundDrawing.Get();
    if (current != nullptr && !current->IsPlaying() && soundOn == 1) {
        current->Play();
    }
}

void SoundManager::StopDrawingSound() {
    engine::SoundSource* current = soundDrawing.Get();
    if (current != nullptr && current->IsPlaying() && soundOn == 1) {
        // Paused two times in three: the next stroke mostly carries on where this one left off.
        if (GetWorld().GetRandom().Range(0, 9) < 6) {
            current->Pause();
        } else {
            current->Stop();
        }
    }
}

}  // namespace sound
