/*
 * Bounds what text from outside can cost: one pass counts bracket nesting without recursion, a
 * shortener trims quoted values for messages, and a line reader caps the bytes it stores. The
 * functions share no state, so each can be called on its own.
 */
#include "engine/core/text_limits.hpp"

namespace engine {

std::string JsonNestingRefusal(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside strings do not count, and an escaped quote does not end a string:
        // `["a\"]"]` peaks at depth 1 and ends at 0.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return "arrays and objects nest more than " + std::to_string(maxDepth) +
                       " levels deep (at byte " + std::to_string(i + 1) + ")";
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

std::string Shortened(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) {
        return std::string(text);
    }
    std::size_t cut = maxChars;
    // Back up over continuation bytes so that the cut does not split a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) +
           " more bytes)";
}

LineRead ReadLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr || !in.good()) {
        return LineRead::End;
    }
    using Traits = std::char_traits<char>;
    bool readAny = false;
    bool tooLong = false;
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        readAny = true;
        if (Traits::to_char_type(c) == '\n') {
            break;
        }
        if (tooLong) {
            continue;
        }
        // Reached only when another byte precedes the newline, so a line of exactly maxBytes
        // passes. The loop then reads on without storing, which leaves the next call at the start
        // of a new line.
        if (line.size() == maxBytes) {
            tooLong = true;
            line.clear();
            line.shrink_to_fit();
            continue;
        }
        line.push_back(Traits::to_char_type(c));
    }
    if (tooLong) {
        return LineRead::TooLong;
    }
    // A blank line is still a Line, since its newline was read.
    return readAny ? LineRead::Line : LineRead::End;
}

}  // namespace engine
