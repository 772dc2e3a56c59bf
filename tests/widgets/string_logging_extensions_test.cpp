/*
 * Checks the exact markup text that the string helpers return, and the numbers and names of the
 * colour enum. Each table entry calls its helper while the table is built, and one loop then
 * compares the results.
 */
#include "widgets/string_logging_extensions.hpp"

#include <gtest/gtest.h>

namespace {

using widgets::Colors;
using widgets::StringLoggingExtensions;

TEST(StringLoggingExtensions, WrapTheMessageInItsMarkup) {
    struct Case {
        // Held as std::string so that EXPECT_EQ compares characters; two plain char pointers would
        // be compared by address.
        std::string result;
        const char* expected;
    };
    // An empty message or colour still yields the full tag pair, and a size of -3 is written
    // unchanged.
    const Case cases[] = {
        {StringLoggingExtensions::Colored("hi", Colors::navy), "<color=navy>hi</color>"},
        {StringLoggingExtensions::Colored("hi", Colors::aqua), "<color=aqua>hi</color>"},
        {StringLoggingExtensions::Colored("hi", Colors::yellow), "<color=yellow>hi</color>"},
        {StringLoggingExtensions::Colored("hi", "#ff8800"), "<color=#ff8800>hi</color>"},
        {StringLoggingExtensions::Colored("hi", ""), "<color=>hi</color>"},
        {StringLoggingExtensions::Sized("hi", 14), "<size=14>hi</size>"},
        {StringLoggingExtensions::Sized("hi", -3), "<size=-3>hi</size>"},
        {StringLoggingExtensions::Bold("hi"), "<b>hi</b>"},
        {StringLoggingExtensions::Italics("hi"), "<i>hi</i>"},
        {StringLoggingExtensions::Colored("", Colors::red), "<color=red></color>"},
        {StringLoggingExtensions::Sized("", 14), "<size=14></size>"},
        {StringLoggingExtensions::Bold(StringLoggingExtensions::Italics("")), "<b><i></i></b>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(StringLoggingExtensions, ColorsAreNamedInTheirOrder) {
    EXPECT_EQ(static_cast<int>(Colors::navy), 13);
    EXPECT_EQ(static_cast<int>(Colors::yellow), 20);
    EXPECT_EQ(widgets::NameOf(Colors::darkblue), "darkblue");
    EXPECT_EQ(widgets::NameOf(Colors::lightblue), "lightblue");
    // 21 has no name here, so its decimal digits come back instead.
    EXPECT_EQ(widgets::NameOf(static_cast<Colors>(21)), "21");
}

}  // namespace
