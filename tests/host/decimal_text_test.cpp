/*
 * Runs one table of strings through the decimal parser and compares each result, a number or
 * nullopt, with the expected one.
 */
#include "host/decimal_text.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ParseDecimalInt32, ReadsSignsAndBlanksAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // The table straddles the upper edge of int32: 2147483647 parses, 2147483648 does not. The
    // minimum is written -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {"1", 1},
        {" 1 ", 1},
        {"\t1\r\n", 1},
        {"+1", 1},
        {"-12", -12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1.0", std::nullopt},
        {"0x1", std::nullopt},
        {"1 2", std::nullopt},
        {"one", std::nullopt},
        {"2147483648", std::nullopt},
        {"DeLock1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::ParseDecimalInt32(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
