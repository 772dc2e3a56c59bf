#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace engine {

// Limits for the JSON text the engine and its tools read (script, replay, settings and scene
// files): a hostile file may hold anything, and a deeply nested value would overflow the stack of
// any recursive walk over it (printing it, copying it, converting it).
inline constexpr int kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxJsonLineBytes = std::size_t{1} << 20;
// How much of a value from outside an error message quotes.
inline constexpr std::size_t kMaxQuotedChars = 200;

// Why `text` nests arrays and objects more than `maxDepth` levels deep, found by a scan of the
// brackets outside strings before any parsing; empty when it does not. Broken JSON is left to the
// parser to report.
std::string JsonNestingRefusal(std::string_view text, int maxDepth = kMaxJsonDepth);

// `text` if it has at most `maxChars` bytes; otherwise its start, cut at a UTF-8 character
// boundary, followed by "... (N more bytes)".
std::string Shortened(std::string_view text, std::size_t maxChars = kMaxQuotedChars);

enum class LineRead { Line, End, TooLong };

// The next line of `in` without its newline, read without ever holding more than `maxBytes` of
// it: TooLong (with `line` empty and the rest of that line skipped) for a longer one, End when the
// stream has nothing more.
LineRead ReadLine(std::istream& in, std::string& line, std::size_t maxBytes = kMaxJsonLineBytes);

}  // namespace engine
