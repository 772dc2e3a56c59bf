// tiskora-run: replays a script of JSON lines on a headless paint engine (see --help).
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/text_limits.hpp"
#include "script_error.hpp"
#include "script_session.hpp"

namespace {

// Exit code for a failed script line, and also for wrong usage or a script file that cannot be
// opened.
constexpr int kScriptFailed = 2;

// One session serves the whole input, so a canvas made by an early line is still there for later
// ones. The first failing line ends the run, and what earlier lines did or wrote stays.
int RunScript(std::istream& input) {
    tiskora_run::ScriptSession session(std::cout);
    std::string text;
    int lineNumber = 0;
    for (;;) {
        const engine::LineRead read = engine::ReadLine(input, text);
        if (read == engine::LineRead::End) {
            return 0;
        }
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the script.
        ++lineNumber;
        if (read == engine::LineRead::TooLong) {
            std::cerr << "line " << lineNumber << ": longer than " << engine::kMaxJsonLineBytes
                      << " bytes\n";
            return kScriptFailed;
        }
        // Including \r makes the empty lines of a CRLF script count as blank.
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') {
            continue;
        }
        // Checked before parsing: every later step may walk the value recursively.
        if (const std::string nesting = engine::JsonNestingRefusal(text); !nesting.empty()) {
            std::cerr << "line " << lineNumber << ": " << nesting << '\n';
            return kScriptFailed;
        }
        // parse_error derives from json::exception, so its handler has to stand before the general
        // one, which takes the library's other errors, such as a wrong value type met inside Run.
        try {
            session.Run(nlohmann::json::parse(text));
        } catch (const nlohmann::json::parse_error& error) {
            std::cerr << "line " << lineNumber
                      << ": malformed JSON: " << engine::Shortened(error.what(), 300) << '\n';
            return kScriptFailed;
        } catch (const tiskora_run::ScriptError& error) {
            std::cerr << "line " << lineNumber << ": " << error.what() << '\n';
            return kScriptFailed;
        } catch (const nlohmann::json::exception& error) {
            std::cerr << "line " << lineNumber << ": " << engine::Shortened(error.what(), 300)
                      << '\n';
            return kScriptFailed;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << tiskora_run::ScriptFormatHelp();
        return 0;
    }
    if (argc != 2) {
        std::cerr << tiskora_run::ScriptFormatHelp();
        return kScriptFailed;
    }
    const std::string path = argv[1];
    if (path == "-") {
        return RunScript(std::cin);
    }
    std::ifstream file(path);
    if (!file) {
        std::cerr << "cannot open " << path << '\n';
        return kScriptFailed;
    }
    return RunScript(file);
}
