#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

// Input frames as JSON lines, the frame format of tiskora-run:
//   {"op":"frame","pointer":{"down":B,"held":B,"up":B,"x":X,"y":Y},
//    "touches":[{"id":I,"phase":"began|moved|stationary|ended|cancelled","x":X,"y":Y},...]}
// Screen pixels, origin bottom-left. Either key may be missing (no pointer, no touches). Keys,
// which tiskora-run has no use for, go in an optional "keys":{"down":[..],"held":[..],"up":[..]}
// with the names "Escape" and "P".

// One line for the frame, without the newline.
std::string FrameToJsonLine(const InputFrame& frame);

struct ParsedFrameLine {
    std::optional<InputFrame> frame;  // none for a line of another operation
    std::string error;                // set when the line is malformed
};
ParsedFrameLine ParseFrameLine(const std::string& line);

// Writes one line per frame, flushed as it goes so that a crash keeps what came before.
class InputRecorder {
  public:
    // Check IsOpen(); Error() tells why it is not.
    explicit InputRecorder(const std::filesystem::path& path);
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Error() const { return error_; }
    void Write(const InputFrame& frame);

  private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string error_;
};

// The frames of a recording, read whole at the start. Lines of other operations and blank lines
// are skipped; a malformed line makes the whole file fail, naming the line.
class InputReplay {
  public:
    static std::optional<InputReplay> Load(const std::filesystem::path& path, std::string& error);

    bool Finished() const { return next_ >= frames_.size(); }
    // The next frame; an empty frame once the recording has run out.
    InputFrame Next();
    std::size_t FrameCount() const { return frames_.size(); }
    std::size_t SkippedLines() const { return skipped_; }

  private:
    std::vector<InputFrame> frames_;
    std::size_t next_ = 0;
    std::size_t skipped_ = 0;
};

}  // namespace engine
