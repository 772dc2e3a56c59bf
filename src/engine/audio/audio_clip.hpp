#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound as loaded by a backend: its name and length. Backends derive from it to keep the decoded
// samples; a clip a backend cannot play still has a name and a length, so the state of a source
// that plays it stays the same with or without a sound device.
class AudioClip {
  public:
    // A length of 0 (or less) means unknown: such a clip plays until it is stopped.
    AudioClip(std::string name, double lengthSeconds)
        : name_(std::move(name)), length_(lengthSeconds > 0.0 ? lengthSeconds : 0.0) {}
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    double Length() const { return length_; }
    bool LengthKnown() const { return length_ > 0.0; }

  private:
    std::string name_;
    double length_;
};

// Clips are shared between the scene and every source that plays them.
using AudioClipHandle = std::shared_ptr<const AudioClip>;

inline AudioClipHandle MakeAudioClip(std::string name, double lengthSeconds) {
    return std::make_shared<const AudioClip>(std::move(name), lengthSeconds);
}

}  // namespace engine
