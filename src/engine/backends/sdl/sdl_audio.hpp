#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// The sound device through SDL2_mixer, with a fixed set of mixing channels that sources borrow
// while they play or are paused. When the device cannot be opened the game runs silent: a warning
// is logged once and every source keeps its state by the frame clock alone.
class SdlAudio : public std::enable_shared_from_this<SdlAudio> {
  public:
    static constexpr int kChannelCount = 32;

    // Never null; IsSilent() tells whether a device is behind it. `log` must outlive it.
    static std::shared_ptr<SdlAudio> Open(Log& log);
    // No device at all, on purpose (headless runs).
    static std::shared_ptr<SdlAudio> Silent(Log& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool IsSilent() const { return silent_; }
    Log& GetLog() const { return log_; }

    // A free channel, or -1 (with a warning the first time) when all are in use or silent.
    int AcquireChannel();
    // Halts the channel and gives it back.
    void ReleaseChannel(int channel);

    // Sounds of up to kLongestDecodedSeconds are decoded whole; longer ones (music) and
    // those whose length the file does not tell are streamed from the file as they play, one at
    // a time. A file beyond kMaxSoundFileBytes is refused with an error.
    static constexpr double kLongestDecodedSeconds = 10.0;
    static constexpr std::uintmax_t kMaxSoundFileBytes = std::uintmax_t{256} << 20;
    static constexpr std::uintmax_t kMaxDecodedFileBytes = std::uintmax_t{4} << 20;
    AudioClipHandle LoadClip(const std::filesystem::path& path);

    // The one stream the mixer plays: a source starts it (taking it from any other), and it is
    // that source's until it stops or another takes it.
    bool StartMusic(const void* owner, Mix_Music* music, bool loop, float volume);
    void StopMusic(const void* owner);
    bool OwnsMusic(const void* owner) const { return owner != nullptr && musicOwner_ == owner; }

  private:
    struct Token {};

  public:
    SdlAudio(Token, Log& log, bool silent);

  private:
    Log& log_;
    bool silent_ = true;
    bool warnedNoChannel_ = false;
    std::vector<bool> channelInUse_;
    const void* musicOwner_ = nullptr;
};

// A clip decoded for the mixer; it keeps the device open for as long as it lives.
class SdlAudioClip final : public AudioClip {
  public:
    SdlAudioClip(std::string name, double lengthSeconds, Mix_Chunk* chunk,
                 std::shared_ptr<SdlAudio> audio);
    ~SdlAudioClip() override;

    Mix_Chunk* Chunk() const { return chunk_; }

  private:
    Mix_Chunk* chunk_;
    std::shared_ptr<SdlAudio> audio_;
};

// A long sound (music) that the mixer reads from its file as it plays.
class SdlStreamedClip final : public AudioClip {
  public:
    SdlStreamedClip(std::string name, double lengthSeconds, Mix_Music* music,
                    std::shared_ptr<SdlAudio> audio);
    ~SdlStreamedClip() override;

    Mix_Music* Music() const { return music_; }

  private:
    Mix_Music* music_;
    std::shared_ptr<SdlAudio> audio_;
};

// Sound sources and clips of the SDL backend.
class SdlAudioSystem final : public AudioSystem {
  public:
    explicit SdlAudioSystem(std::shared_ptr<SdlAudio> audio) : audio_(std::move(audio)) {}
    SoundSource& AddSoundSource(SceneObject& object) override;
    AudioClipHandle LoadClip(const std::filesystem::path& path) override {
        return audio_->LoadClip(path);
    }
    SdlAudio& Audio() const { return *audio_; }

  private:
    std::shared_ptr<SdlAudio> audio_;
};

}  // namespace engine
