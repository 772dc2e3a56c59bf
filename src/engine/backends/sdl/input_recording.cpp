/*
 * Turns input frames into JSON lines and back, and builds recording and replay on that. Going out,
 * InputRecorder::Write sends each frame through FrameToJsonLine; coming in, InputReplay::Load
 * passes the file line by line to ParseFrameLine and keeps the frames in memory for Next. The
 * helpers that read single fields report bad input by throwing, and ParseFrameLine turns those
 * exceptions into an error string. The names written for phases and keys must stay readable by the
 * parsing side, or a recording could not be loaded again.
 */
#include "engine/backends/sdl/input_recording.hpp"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/text_limits.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Each name returned here has to be one that PhaseFromName accepts. The return after the switch
// serves a value that matches no case.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "cancelled";
    }
    return "began";
}

std::optional<TouchPhase> PhaseFromName(const std::string& name) {
    if (name == "began")
        return TouchPhase::Began;
    if (name == "moved")
        return TouchPhase::Moved;
    if (name == "stationary")
        return TouchPhase::Stationary;
    if (name == "ended")
        return TouchPhase::Ended;
    // Both spellings are read, though PhaseName writes only the one with two l's.
    if (name == "cancelled" || name == "canceled")
        return TouchPhase::Canceled;
    return std::nullopt;
}

// Any key other than Escape is written as "P", so a further key would need its own name here and a
// branch in KeysAt, or it would be replayed as P.
const char* KeyName(Key key) {
    return key == Key::Escape ? "Escape" : "P";
}

json KeyList(const std::vector<Key>& keys) {
    json list = json::array();
    for (Key key : keys) {
        list.push_back(KeyName(key));
    }
    return list;
}

// Reads a number that must be there; throws a message for the caller.
float NumberAt(const json& object, const char* key, const char* where) {
    const auto it = object.find(key);
    // An absent number reads as 0; only a field that is present with another type or too large a
    // value throws.
    if (it == object.end()) {
        return 0.0f;
    }
    if (!it->is_number()) {
        throw std::runtime_error(std::string(where) + " \"" + key + "\" must be a number");
    }
    const double number = it->get<double>();
    // The range is tested as a double, because converting a value that float cannot hold is
    // undefined: 1e39 is refused, as float ends near 3.4e38. The negated comparison would also
    // refuse a NaN.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
        throw std::runtime_error(std::string(where) + " \"" + key + "\" is outside the range of " +
                                 "a position: " + Shortened(it->dump()));
    }
    return static_cast<float>(number);
}

bool BoolAt(const json& object, const char* key) {
    const auto it = object.find(key);
    // A flag that is left out counts as false, so a line may name just the flags that are set.
    if (it == object.end()) {
        return false;
    }
    if (!it->is_boolean()) {
        throw std::runtime_error(std::string("pointer \"") + key + "\" must be true or false");
    }
    return it->get<bool>();
}

std::vector<Key> KeysAt(const json& keys, const char* which) {
    std::vector<Key> out;
    const auto it = keys.find(which);
    if (it == keys.end()) {
        return out;
    }
    if (!it->is_array()) {
        throw std::runtime_error(std::string("keys \"") + which + "\" must be a list");
    }
    for (const json& name : *it) {
        // Comparing a JSON value with a string is simply false when the value is a number or null,
        // so such entries reach the throw below with no type check of their own.
        if (name == "Escape") {
            out.push_back(Key::Escape);
        } else if (name == "P") {
            out.push_back(Key::P);
        } else {
            throw std::runtime_error("unknown key " + Shortened(name.dump()) + " (Escape or P)");
        }
    }
    return out;
}

// Fills in the parts the line has and leaves the others at InputFrame's defaults. The first bad
// field throws, so the caller gets a complete frame or none.
InputFrame FrameFromJson(const json& line) {
    InputFrame frame;
    if (const auto pointer = line.find("pointer"); pointer != line.end()) {
        if (!pointer->is_object()) {
            throw std::runtime_error("\"pointer\" must be an object");
        }
        frame.pointer.down = BoolAt(*pointer, "down");
        frame.pointer.held = BoolAt(*pointer, "held");
        frame.pointer.up = BoolAt(*pointer, "up");
        frame.pointer.position = {NumberAt(*pointer, "x", "pointer"),
                                  NumberAt(*pointer, "y", "pointer")};
    }
    if (const auto touches = line.find("touches"); touches != line.end()) {
        if (!touches->is_array()) {
            throw std::runtime_error("\"touches\" must be a list");
        }
        // Counted before the loop, so that an oversized list is refused before any touch is
        // converted.
        if (touches->size() > kMaxTouchesPerFrame) {
            throw std::runtime_error(std::to_string(touches->size()) +
                                     " touches in one frame, at most " +
                                     std::to_string(kMaxTouchesPerFrame));
        }
        for (const json& t : *touches) {
            if (!t.is_object()) {
                throw std::runtime_error("every touch must be an object");
            }
            Touch touch;
            const auto id = t.find("id");
            // Signed and unsigned integers both pass this test, but 1.0 is a floating-point number
            // to the JSON library and is refused.
            if (id == t.end() || !id->is_number_integer()) {
                throw std::runtime_error("a touch needs a whole-number \"id\"");
            }
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // each is compared in its own type. Read as signed, 18446744073709551615 would become
            // -1 and seem to fit; compared as unsigned it exceeds 2147483647 and is refused.
            const bool fits =
                id->is_number_unsigned()
                    ? id->get<std::uint64_t>() <=
                          std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                    : id->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          id->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) {
                throw std::runtime_error("a touch \"id\" must fit 32 bits, not " +
                                         Shortened(id->dump()));
            }
            touch.fingerId = static_cast<std::int32_t>(id->get<std::int64_t>());
            const auto phase = t.find("phase");
            if (phase == t.end() || !phase->is_string()) {
                throw std::runtime_error("a touch needs a \"phase\"");
            }
            const auto parsed = PhaseFromName(phase->get<std::string>());
            if (!parsed) {
                throw std::runtime_error("unknown touch phase " + Shortened(phase->dump()) +
                                         " (began, moved, stationary, ended, cancelled)");
            }
            touch.phase = *parsed;
            touch.position = {NumberAt(t, "x", "touch"), NumberAt(t, "y", "touch")};
            frame.touches.push_back(touch);
        }
    }
    if (const auto keys = line.find("keys"); keys != line.end()) {
        if (!keys->is_object()) {
            throw std::runtime_error("\"keys\" must be an object");
        }
        frame.keysDown = KeysAt(*keys, "down");
        frame.keysHeld = KeysAt(*keys, "held");
        frame.keysUp = KeysAt(*keys, "up");
    }
    return frame;
}

}  // namespace

// The pointer and the touches are written for every frame, the touches as an empty list when there
// are none. The keys are left out only if all three lists are empty.
std::string FrameToJsonLine(const InputFrame& frame) {
    json line;
    line["op"] = "frame";
    const PointerState& p = frame.pointer;
    line["pointer"] = {
        {"down", p.down}, {"held", p.held}, {"up", p.up}, {"x", p.position.x}, {"y", p.position.y}};
    json touches = json::array();
    for (const Touch& t : frame.touches) {
        touches.push_back({{"id", t.fingerId},
                           {"phase", PhaseName(t.phase)},
                           {"x", t.position.x},
                           {"y", t.position.y}});
    }
    line["touches"] = std::move(touches);
    if (!frame.keysDown.empty() || !frame.keysHeld.empty() || !frame.keysUp.empty()) {
        line["keys"] = {{"down", KeyList(frame.keysDown)},
                        {"held", KeyList(frame.keysHeld)},
                        {"up", KeyList(frame.keysUp)}};
    }
    // Without an indent argument dump() puts the whole object on one line, which the
    // one-line-per-frame format depends on.
    return line.dump();
}

// Has three outcomes: a frame, an error, or neither when the line holds another operation. Callers
// should look at the error first, since a missing frame alone does not mean a bad line.
ParsedFrameLine ParseFrameLine(const std::string& line) {
    ParsedFrameLine result;
    // Length and nesting are checked before the parser runs, because it would build the whole
    // value in memory first.
    if (line.size() > kMaxJsonLineBytes) {
        result.error = "longer than " + std::to_string(kMaxJsonLineBytes) + " bytes";
        return result;
    }
    if (std::string nesting = JsonNestingRefusal(line); !nesting.empty()) {
        result.error = std::move(nesting);
        return result;
    }
    // With exceptions switched off, the parser answers bad JSON with a discarded value, which the
    // next test catches.
    const json parsed = json::parse(line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    const auto op = parsed.find("op");
    if (op == parsed.end() || !op->is_string()) {
        result.error = "no \"op\"";
        return result;
    }
    if (*op != "frame") {
        return result;
    }
    try {
        result.frame = FrameFromJson(parsed);
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

InputRecorder::InputRecorder(const std::filesystem::path& path)
    : file_(std::fopen(path.string().c_str(), "w")) {
    if (!file_) {
        error_ = "cannot write '" + path.string() + "'";
    }
}

// Does nothing when the file could not be opened, so a caller may go on sending frames without
// testing IsOpen() each time.
void InputRecorder::Write(const InputFrame& frame) {
    if (!file_) {
        return;
    }
    const std::string line = FrameToJsonLine(frame) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fflush(file_.get());
}

// Sets `error` only when it returns nothing; on success the string keeps what it held before.
std::optional<InputReplay> InputReplay::Load(const std::filesystem::path& path,
                                             std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read '" + path.string() + "'";
        return std::nullopt;
    }
    InputReplay replay;
    std::string line;
    // The number goes up for blank and skipped lines too, so the one in an error message is the
    // line's real place in the file.
    for (int number = 1;; ++number) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) {
            break;
        }
        if (read == LineRead::TooLong) {
            error = path.string() + ":" + std::to_string(number) + ": longer than " +
                    std::to_string(kMaxJsonLineBytes) + " bytes";
            return std::nullopt;
        }
        // The carriage return counts as blank, so that an empty line with Windows line endings is
        // skipped and not reported as bad JSON.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        ParsedFrameLine parsed = ParseFrameLine(line);
        if (!parsed.error.empty()) {
            error = path.string() + ":" + std::to_string(number) + ": " + parsed.error;
            return std::nullopt;
        }
        // Neither error nor frame means a well-formed line of another operation, which is counted
        // and passed over.
        if (parsed.frame) {
            replay.frames_.push_back(std::move(*parsed.frame));
        } else {
            ++replay.skipped_;
        }
    }
    return replay;
}

// Hands out a copy and moves on by one. At the end the position stays put, so further calls keep
// giving empty frames.
InputFrame InputReplay::Next() {
    if (Finished()) {
        return {};
    }
    return frames_[next_++];
}

}  // namespace engine
