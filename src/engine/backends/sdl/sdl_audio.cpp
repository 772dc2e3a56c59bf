/*
 * Opens the mixer, lends out its channels and its single music stream, and loads sound files as
 * clips. LoadClip reads a file's length from its headers first, because that length decides
 * between decoding the file whole and streaming it. Device clips hold a shared pointer to the
 * SdlAudio that made them, so the mixer closes only after the last of them is gone. A silent
 * instance goes through the same calls without touching the mixer: it has no channels, starts no
 * music and makes clips that carry just a name and a length.
 */
#include "engine/backends/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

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
    // The mixer converts a chunk to the device's format on loading, so the device's layout applies
    // here. With 16-bit stereo at 44100 Hz a frame is 4 bytes, and 176400 bytes give 1 second.
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (bytesPerFrame <= 0) {
        return 0.0;
    }
    return static_cast<double>(chunk.alen) / bytesPerFrame / frequency;
}

// The length a WAV file's headers give (its format and the size of its data), without reading
// the samples; 0 when it is not a WAV file or its headers do not tell.
double WavSeconds(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    char riff[12] = {};
    if (!file.read(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return 0.0;
    }
    // Assembles a little-endian number from its last byte down, whatever the host's byte order: 44
    // AC 00 00 (hex) becomes 0xAC44, which is 44100.
    const auto little = [](const unsigned char* b, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) {
            v = (v << 8) | b[i];
        }
        return v;
    };
    std::uint32_t bytesPerSecond = 0;
    // Walks the chunks in file order and gives up after 64, which bounds the work on a file with
    // no data chunk.
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char header[8] = {};
        if (!file.read(reinterpret_cast<char*>(header), sizeof header)) {
            return 0.0;
        }
        const std::uint32_t size = little(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            unsigned char format[16] = {};
            if (!file.read(reinterpret_cast<char*>(format), sizeof format)) {
                return 0.0;
            }
            bytesPerSecond = little(format + 8, 4);
            // 16 bytes of the chunk are already read. Chunks are padded to an even length, so an
            // odd size needs one more byte skipped: size 18 skips 2, and size 17 skips 1 + 1.
            file.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The format chunk must have come before this one, or the rate is still 0 and the
            // length unknown. 352800 bytes at 176400 per second give 2 seconds.
            return bytesPerSecond > 0 ? static_cast<double>(size) / bytesPerSecond : 0.0;
        } else {
            file.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return 0.0;
}

}  // namespace

SdlAudio::SdlAudio(Token, Log& log, bool silent) : log_(log), silent_(silent) {
    // With an empty list a silent instance needs no special case: AcquireChannel finds nothing to
    // lend and ReleaseChannel rejects every number.
    channelInUse_.assign(silent ? 0 : kChannelCount, false);
}

std::shared_ptr<SdlAudio> SdlAudio::Open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("cannot start the audio system, running silent: ") +
                    SDL_GetError());
        return std::make_shared<SdlAudio>(Token{}, log, true);
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log.Warning(std::string("cannot open the audio device, running silent: ") + Mix_GetError());
        // Undoes the steps taken so far, since the destructor of a silent instance shuts nothing
        // down.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_shared<SdlAudio>(Token{}, log, true);
    }
    Mix_AllocateChannels(kChannelCount);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    log.Info("sound device open: " + std::to_string(frequency) + " Hz, " +
             std::to_string(channels) + " channels, mixing " + std::to_string(kBufferFrames) +
             " frames at a time");
    // LoadClip calls shared_from_this(), which works only on an object owned by a shared_ptr;
    // hence make_shared here and in Silent.
    return std::make_shared<SdlAudio>(Token{}, log, false);
}

std::shared_ptr<SdlAudio> SdlAudio::Silent(Log& log) {
    return std::make_shared<SdlAudio>(Token{}, log, true);
}

SdlAudio::~SdlAudio() {
    if (!silent_) {
        // Playback is halted before the device closes, and the libraries are shut down in the
        // reverse order of Open.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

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
    // Accepts the -1 of a failed AcquireChannel and does nothing.
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelInUse_.size()) {
        return;
    }
    Mix_HaltChannel(channel);
    channelInUse_[static_cast<std::size_t>(channel)] = false;
}

AudioClipHandle SdlAudio::LoadClip(const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    std::error_code error;
    // The error_code overload turns a missing or unreadable file into a warning and a null clip
    // instead of an exception.
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error) {
        log_.Warning("cannot read sound '" + path.string() +
                     "': " + (std::filesystem::exists(path) ? error.message() : "no such file"));
        return nullptr;
    }
    if (bytes > kMaxSoundFileBytes) {
        log_.Error("sound '" + path.string() + "' is " + std::to_string(bytes >> 20) +
                   " MB; a sound file may be at most " + std::to_string(kMaxSoundFileBytes >> 20) +
                   " MB, so it is not loaded");
        return nullptr;
    }
    // The length from the file's headers, without decoding it.
    double seconds = WavSeconds(path);
    // A length of 0 means that the WAV reader could not tell, so the file is tried as Ogg Vorbis;
    // if that gives nothing either, the length stays unknown.
    if (seconds <= 0.0) {
        seconds = OggVorbisFileSeconds(path);
    }
    if (silent_) {
        // The length keeps a silent source's state as it would be with a device.
        return MakeAudioClip(name, seconds);
    }
    // A 12 second sound is streamed and a 3 second one decoded. When the length is unknown the
    // file size decides: 5 MiB is streamed, 1 MiB decoded.
    const bool stream =
        seconds > kLongestDecodedSeconds || (seconds <= 0.0 && bytes > kMaxDecodedFileBytes);
    if (stream) {
        Mix_Music* music = Mix_LoadMUS(path.string().c_str());
        if (music == nullptr) {
            log_.Warning("cannot read sound '" + path.string() + "': " + Mix_GetError());
            return nullptr;
        }
        return std::make_shared<const SdlStreamedClip>(name, seconds, music, shared_from_this());
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (chunk == nullptr) {
        log_.Warning("cannot read sound '" + path.string() + "': " + Mix_GetError());
        return nullptr;
    }
    // The length is measured from the decoded samples, so it is known even when the headers gave
    // none.
    return std::make_shared<const SdlAudioClip>(name, ChunkSeconds(*chunk), chunk,
                                                shared_from_this());
}

bool SdlAudio::StartMusic(const void* owner, Mix_Music* music, bool loop, float volume) {
    if (silent_ || music == nullptr) {
        return false;
    }
    musicOwner_ = owner;
    // Scales the volume to the mixer's whole steps: with a maximum of 128, 0.5 becomes 64.
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    // A loop count of -1 repeats without end, and 1 plays the music once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log_.Warning(std::string("cannot play music: ") + Mix_GetError());
        // A failed start leaves no owner at all, so the previous one loses the stream too.
        musicOwner_ = nullptr;
        return false;
    }
    return true;
}

void SdlAudio::StopMusic(const void* owner) {
    // A source whose stream was taken over can still call this without cutting off the new owner's
    // music.
    if (OwnsMusic(owner)) {
        Mix_HaltMusic();
        musicOwner_ = nullptr;
    }
}

SdlStreamedClip::SdlStreamedClip(std::string name, double lengthSeconds, Mix_Music* music,
                                 std::shared_ptr<SdlAudio> audio)
    : AudioClip(std::move(name), lengthSeconds), music_(music), audio_(std::move(audio)) {}

SdlStreamedClip::~SdlStreamedClip() {
    // Freeing the music that plays halts it first.
    Mix_FreeMusic(music_);
}

SdlAudioClip::SdlAudioClip(std::string name, double lengthSeconds, Mix_Chunk* chunk,
                           std::shared_ptr<SdlAudio> audio)
    : AudioClip(std::move(name), lengthSeconds), chunk_(chunk), audio_(std::move(audio)) {}

SdlAudioClip::~SdlAudioClip() {
    // The chunk is freed before the member audio_ lets go of the device, so the mixer is still
    // open here even when this clip holds the last reference.
    Mix_FreeChunk(chunk_);
}

SoundSource& SdlAudioSystem::AddSoundSource(SceneObject& object) {
    // Each source gets the same shared SdlAudio, so all of them draw on one set of channels and
    // one music stream.
    return object.AddComponent<SdlSoundSource>(audio_);
}

}  // namespace engine
