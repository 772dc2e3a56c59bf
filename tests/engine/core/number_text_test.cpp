/*
 * Checks that parsing takes a whole text or nothing, that written doubles read back equal, and
 * that the C locale affects neither.
 */
#include "engine/core/number_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {

TEST(NumberText, ParsesWholeTextsOnly) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"2.5", true, 2.5f},    {"-1e3", true, -1000.0f}, {"0.016", true, 0.016f},
        {"", false, 0.0f},      {" 1", false, 0.0f},      {"+1", false, 0.0f},
        {"1 ", false, 0.0f},    {"1.5x", false, 0.0f},    {"abc", false, 0.0f},
        {"1e999", false, 0.0f},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a failed parse that wrote to its output would show.
        float out = -7.0f;
        EXPECT_EQ(engine::ParseFloat(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : -7.0f) << c.text << ": a failed parse leaves the value";
    }
}

TEST(NumberText, ShortestTextReadsBackTheSame) {
    // 0.1 and 1.0 / 3.0 have no exact binary form; with too few digits they would read back as a
    // neighbouring double.
    const double values[] = {10.0,      2.5,    0.1,           -3.0,
                             1.0 / 3.0, 1e-300, 123456789.125, std::numeric_limits<double>::max()};
    for (double v : values) {
        const std::string text = engine::ShortestText(v);
        double back = 0.0;
        ASSERT_TRUE(engine::ParseDouble(text, back)) << text;
        EXPECT_EQ(back, v) << text;
    }
    EXPECT_EQ(engine::ShortestText(10.0), "10");
    EXPECT_EQ(engine::ShortestText(2.5), "2.5");
    EXPECT_EQ(engine::ShortestText(0.1), "0.1");
}

TEST(NumberText, DecimalPointIsADotInEveryLocale) {
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    float out = 0.0f;
    EXPECT_TRUE(engine::ParseFloat("2.5", out));
    EXPECT_EQ(out, 2.5f);
    EXPECT_EQ(engine::ShortestText(2.5), "2.5");
    // The locale belongs to the whole process. The checks above use EXPECT, so a failure still
    // reaches this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
