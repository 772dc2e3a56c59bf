#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/text_limits.hpp"

namespace tiskora_run {

// A line of the script that cannot be run: a malformed line, an unknown operation or field, or
// an argument of the wrong kind. The driver stops at it with the line number. Messages quote
// values from the script, so a long one is cut short rather than repeating a huge value.
class ScriptError : public std::runtime_error {
  public:
    static constexpr std::size_t kMaxMessageChars = 320;
    explicit ScriptError(const std::string& message)
        : std::runtime_error(engine::Shortened(message, kMaxMessageChars)) {}
};

}  // namespace tiskora_run
