// The script driver's line handling and dispatcher on arbitrary lines: every line is run as
// tiskora-run runs it (length and nesting checks, JSON parse, ScriptSession::Run) on a small
// canvas. A line may fail with a script error; nothing may crash, hang or read out of bounds.
//
// Kept out of the fuzzer's reach, since they are not faults: writing files (dump, save), reading
// files outside the working folder (absolute paths, ".."), and sizes beyond 2048 (a canvas or a
// surface of the largest allowed size is legal but costs a second per input).
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/text_limits.hpp"
#include "script_error.hpp"
#include "script_session.hpp"

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kLargestNumber = 2048;
constexpr int kMaxLines = 64;

bool Harmless(const Json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        return !text.starts_with('/') && text.find("..") == std::string::npos;
    }
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kLargestNumber);
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        return number >= -kLargestNumber && number <= kLargestNumber;
    }
    if (!value.is_structured()) {
        return true;  // a primitive iterates over itself
    }
    for (const auto& [key, item] : value.items()) {
        if (!Harmless(item)) {
            return false;
        }
    }
    return true;
}

bool Allowed(const Json& line) {
    if (line.is_object() && line.contains("op") && line["op"].is_string()) {
        const std::string& op = line["op"].get_ref<const std::string&>();
        if (op == "dump" || op == "save") {
            return false;
        }
    }
    return Harmless(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream out;
    tiskora_run::ScriptSession session(out);
    session.Run(Json::parse(R"({"op":"canvas","width":16,"height":12,"undoManager":true})"));

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int lines = 0; !rest.empty() && lines < kMaxLines; ++lines) {
        const std::size_t end = rest.find('\n');
        const std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (text.size() > engine::kMaxJsonLineBytes || !engine::JsonNestingRefusal(text).empty()) {
            continue;
        }
        const Json line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (line.is_discarded() || !Allowed(line)) {
            continue;
        }
        try {
            session.Run(line);
        } catch (const tiskora_run::ScriptError& error) {
            if (std::string_view(error.what()).size() >
                tiskora_run::ScriptError::kMaxMessageChars + 40) {
                __builtin_trap();  // messages quote only a short part of a value
            }
        } catch (const Json::exception&) {
        }
        out.str({});
    }
    return 0;
}
