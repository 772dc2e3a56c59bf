#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A fault in a data file at a JSON pointer ("/objects/3/components/1/paintColor"), with what was
// expected there. Thrown inside the readers of scene and asset files and turned into one message
// at their edge; it never leaves them.
class JsonLoadError : public std::runtime_error {
  public:
    JsonLoadError(std::string pointer, const std::string& expected)
        : std::runtime_error(expected), pointer_(std::move(pointer)) {}
    const std::string& Pointer() const { return pointer_; }

  private:
    std::string pointer_;
};

// The pointer one step further: a key (escaped as JSON pointers want) or an index.
inline std::string JsonPointerAppend(std::string_view pointer, std::string_view key) {
    std::string result(pointer);
    result += '/';
    for (const char c : key) {
        if (c == '~') {
            result += "~0";
        } else if (c == '/') {
            result += "~1";
        } else {
            result += c;
        }
    }
    return result;
}
inline std::string JsonPointerAppend(std::string_view pointer, std::size_t index) {
    return std::string(pointer) + "/" + std::to_string(index);
}

}  // namespace engine
