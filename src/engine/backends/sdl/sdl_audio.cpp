/*
 * Opens the sound device, decodes clips for it and lends out its mixing channels, with a silent
 * mode that holds no device. Open or Silent settles the mode once, and loading, channel handling
 * and shutdown follow it. Each SdlAudioClip shares ownership of the SdlAudio that loaded it, so
 * the mixer closes only after the last clip is gone. LoadClip uses shared_from_this, so the
 * SdlAudio has to be held by a shared_ptr, as both factories arrange.
 */
#include "engine/backends/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "engine/audio/ogg_vorbis_length.hpp"
#include "engine/backends/sdl/sdl_sound_source.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

namespace {

// A small mixing buffer, so that a finger that lands is heard at once: 512 frames are 11.6 ms at
// 44.1 kHz (the device may round it).
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 512;

// The sample layout the device was opened with, to turn a chunk's byte count into seconds.
double ChunkSeconds(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
        return 0.0;
    }
    // The mixer converts clips to the device's format on loading, so the device's layout applies
    // and not the file's. For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, and 176400 bytes at
    // 44100 Hz last one second.
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (bytesPerFrame <= 0) {
        return 0.0;
    }
    return static_cast<double>(chunk.alen) / bytesPerFrame / frequency;
}

// Without a device a WAV file still tells its length, so a silent run keeps the same states.
double WavSeconds(const std::filesystem::path& path) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length) == nullptr) {
        return 0.0;
    }
    // Only the length and the layout are needed, and both are already in local variables, so the
    // samples can go at once.
    SDL_FreeWAV(buffer);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (bytesPerFrame <= 0 || spec.freq <= 0) {
        return 0.0;
    }
    return static_cast<double>(length) / bytesPerFrame / spec.freq;
}

}  // namespace

SdlAudio::SdlAudio(Token, Log& log, bool silent) : log_(log), silent_(silent) {
    // A silent instance gets an empty list: AcquireChannel then finds nothing to lend, and
    // ReleaseChannel returns before it touches the mixer.
    channelInUse_.assign(silent ? 0 : kChannelCount, false);
}

std::shared_ptr<SdlAudio> SdlAudio::Open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("cannot start the audio system, running silent: ") +
                    SDL_GetError());
        return std::make_shared<SdlAudio>(Token{}, log, true);
    }
    Mix_Init(MIX_INIT_OGG);
    // On failure the steps taken so far are undone here, because the destructor shuts nothing down
    // for a silent instance.
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log.Warning(std::string("cannot open the audio device, running silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_shared<SdlAudio>(Token{}, log, true);
    }
    Mix_AllocateChannels(kChannelCount);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Asks for the values in effect, as the device may run at another rate or channel count than
    // requested.
    Mix_QuerySpec(&frequency, &format, &channels);
    log.Info("sound device open: " + std::to_string(frequency) + " Hz, " +
             std::to_string(channels) + " channels, mixing " + std::to_string(kBufferFrames) +
             " frames at a time");
    return std::make_shared<SdlAudio>(Token{}, log, false);
}

std::shared_ptr<SdlAudio> SdlAudio::Silent(Log& log) {
    return std::make_shared<SdlAudio>(Token{}, log, true);
}

SdlAudio::~SdlAudio() {
    if (!silent_) {
        // Undoes Open in reverse order; -1 halts all channels before the device closes.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Lends the lowest free channel, which stays taken until ReleaseChannel is called with the same
// number.
int SdlAudio::AcquireChannel() {
    for (std::size_t i = 0; i < channelInUse_.size(); ++i) {
        if (!channelInUse_[i]) {
            channelInUse_[i] = true;
            return static_cast<int>(i);
        }
    }
    if (!silent_ && !warnedNoChannel_) {
        warnedNoChannel_ = true;
        log_.Warning("all " + std::to_string(kChannelCount) +
                     " sound channels are busy; further sounds play silent");
    }
    return -1;
}

void SdlAudio::ReleaseChannel(int channel) {
    // Lets a source pass on the -1 it got from AcquireChannel without a test of its own.
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelInUse_.size()) {
        return;
    }
    // Halted before it is marked free, so that the next borrower does not find the old sound still
    // playing.
    Mix_HaltChannel(channel);
    channelInUse_[static_cast<std::size_t>(channel)] = false;
}

AudioClipHandle SdlAudio::LoadClip(const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    if (silent_) {
        if (!std::filesystem::exists(path)) {
            log_.Warning("cannot read sound '" + path.string() + "': no such file");
            return nullptr;
        }
        // The length keeps a silent source's state as it would be with a device.
        const double seconds = WavSeconds(path);
        // WavSeconds gives 0 for a file that is not a readable WAV, and the Ogg Vorbis reader is
        // tried next.
        return MakeAudioClip(name, seconds > 0.0 ? seconds : OggVorbisFileSeconds(path));
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (chunk == nullptr) {
        log_.Warning("cannot read sound '" + path.string() + "': " + Mix_GetError());
        return nullptr;
    }
    return std::make_shared<const SdlAudioClip>(name, ChunkSeconds(*chunk), chunk,
                                                shared_from_this());
}

SdlAudioClip::SdlAudioClip(std::string name, double lengthSeconds, Mix_Chunk* chunk,
                           std::shared_ptr<SdlAudio> audio)
    : AudioClip(std::move(name), lengthSeconds), chunk_(chunk), audio_(std::move(audio)) {}

SdlAudioClip::~SdlAudioClip() {
    // This body runs before the `audio_` member is released, so the mixer is still open when the
    // chunk is freed, even if this clip was the last owner.
    Mix_FreeChunk(chunk_);
}

SoundSource& SdlAudioSystem::AddSoundSource(SceneObject& object) {
    return object.AddComponent<SdlSoundSource>(audio_);
}

}  // namespace engine
