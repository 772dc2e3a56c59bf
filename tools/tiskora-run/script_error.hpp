#pragma once

#include <stdexcept>
#include <string>

namespace tiskora_run {

// A line of the script that cannot be run: a malformed line, an unknown operation or field, or
// an argument of the wrong kind. The driver stops at it with the line number.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tiskora_run
