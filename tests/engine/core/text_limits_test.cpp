/*
 * Pins the exact edges of three limits: 64 levels of JSON nesting, 200 bytes of a shortened text,
 * and a line length chosen by the caller. The nesting check judges depth alone, so unbalanced
 * brackets can pass it.
 */
#include "engine/core/text_limits.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(JsonNesting, CountsBracketsOutsideTexts) {
    std::string objects65;
    for (int i = 0; i < 65; ++i) {
        objects65 += "{\"a\":";
    }
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    // In the escaped-quote case the text stays open, so its 100 braces do not count. In the
    // escaped-backslash case the pair of backslashes is used up, the next quote closes the text,
    // and 1 + 65 brackets are open. The last case opens 80 brackets but never more than 40 at
    // once.
    const Case cases[] = {
        {"flat", R"({"a": [1, 2, {"b": 3}]})", false},
        {"64 levels", std::string(64, '[') + std::string(64, ']'), false},
        {"65 levels", std::string(65, '[') + std::string(65, ']'), true},
        {"65 objects", objects65, true},
        {"brackets in a text", "[\"" + std::string(100, '[') + "\"]", false},
        {"an escaped quote keeps the text open", "[\"\\\"" + std::string(100, '{') + "\"]", false},
        {"an escaped backslash ends before the quote", "[\"\\\\\"" + std::string(65, '[') + "]",
         true},
        {"closing brackets alone", std::string(1000, ']'), false},
        {"deep, then shallow again",
         std::string(40, '[') + std::string(40, ']') + std::string(40, '[') + std::string(40, ']'),
         false},
    };
    for (const Case& c : cases) {
        const std::string refusal = JsonNestingRefusal(c.text);
        EXPECT_EQ(!refusal.empty(), c.refused) << c.name << ": " << refusal;
    }
    EXPECT_NE(JsonNestingRefusal(std::string(200000, '[')).find("more than 64 levels deep"),
              std::string::npos);
}

TEST(Shortened, KeepsShortTextsAndCutsLongOnesAtACharacter) {
    EXPECT_EQ(Shortened("short"), "short");
    EXPECT_EQ(Shortened(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(Shortened(std::string(250, 'a')), std::string(200, 'a') + "... (50 more bytes)");
    // "é" is two bytes; a cut between them backs up to before the character.
    const std::string accents = std::string(199, 'a') + "\xC3\xA9" + "zz";
    // The text is 199 + 2 + 2 = 203 bytes long. Byte 200 is the first half of the accented letter,
    // so 199 bytes are kept and 4 are reported.
    EXPECT_EQ(Shortened(accents), std::string(199, 'a') + "... (4 more bytes)");
}

TEST(ReadLine, NeverHoldsMoreThanTheLimit) {
    std::istringstream in("one\n" + std::string(50, 'x') + "\ntwo\n\nlast");
    std::string line;
    std::vector<std::string> lines;
    std::vector<LineRead> reads;
    for (LineRead read; (read = ReadLine(in, line, 10)) != LineRead::End;) {
        reads.push_back(read);
        lines.push_back(line);
    }
    EXPECT_EQ(reads, (std::vector<LineRead>{LineRead::Line, LineRead::TooLong, LineRead::Line,
                                            LineRead::Line, LineRead::Line}));
    // The overlong line gives an empty text and is skipped up to its end, so "two" follows. A
    // blank line also gives an empty text, so only the returned value tells them apart.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "two", "", "last"}));
    // A line of exactly the limit is accepted, even with no line break after it.
    std::istringstream exact(std::string(10, 'y'));
    EXPECT_EQ(ReadLine(exact, line, 10), LineRead::Line);
    EXPECT_EQ(line, std::string(10, 'y'));
}

}  // namespace
}  // namespace engine
