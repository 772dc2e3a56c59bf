/*
 * Checks how host::AdCallBack values are combined, removed, compared and run. Most tests build
 * parts that each append one letter to a shared string, join them with + or +=, call the result
 * and compare the string, so that order and repetition are checked at once. Removal is checked as
 * a table of letter strings, and two tests cover a combination that changes itself.
 */
#include "host/ad_call_back.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Trace {
    std::string runs;
    host::AdCallBack Make(char mark) {
        // The callback keeps a pointer to this Trace, so the Trace must stay in place for as long
        // as the callback can run.
        return host::AdCallBack([this, mark] { runs += mark; });
    }
};

TEST(AdCallBack, CombinedCallbacksRunInTheOrderTheyWereCombined) {
    Trace trace;
    const auto a = trace.Make('a');
    const auto b = trace.Make('b');
    const host::AdCallBack combined = a + b + a;
    combined();
    EXPECT_EQ(trace.runs, "aba");
    EXPECT_EQ(combined.Count(), 3u);
    EXPECT_TRUE(host::AdCallBack().Empty());
    host::AdCallBack().operator()();  // an empty one runs nothing
}

TEST(AdCallBack, RemovingTakesOutTheLastOccurrenceOnly) {
    struct Case {
        const char* name;
        std::string combination;  // letters of the parts
        std::string removed;
        std::string left;
    };
    const Case cases[] = {
        {"last of two", "aba", "a", "ab"},
        {"the only one", "a", "a", ""},
        {"absent", "ab", "c", "ab"},
        {"a run of parts", "abab", "ab", "ab"},
        {"a run that is not adjacent", "acb", "ab", "acb"},
        {"longer than the combination", "a", "aa", "a"},
        {"nothing", "ab", "", "ab"},
    };
    for (const Case& c : cases) {
        Trace trace;
        const auto a = trace.Make('a');
        const auto b = trace.Make('b');
        const auto cc = trace.Make('c');
        auto of = [&](const std::string& letters) {
            host::AdCallBack result;
            for (char letter : letters) {
                // A letter other than a or b stands for the third callback.
                result += letter == 'a' ? a : letter == 'b' ? b : cc;
            }
            return result;
        };
        host::AdCallBack combination = of(c.combination);
        // The removed parts must match as one unbroken run: "abab" minus "ab" leaves "ab", but
        // "acb" minus "ab" stays whole because c lies between them.
        combination -= of(c.removed);
        combination();
        EXPECT_EQ(trace.runs, c.left) << c.name;
    }
}

TEST(AdCallBack, TwoCallbacksOfTheSameCodeAreDistinct) {
    int runs = 0;
    const host::AdCallBack first([&] { ++runs; });
    const host::AdCallBack second([&] { ++runs; });
    host::AdCallBack both = first + second;
    // Equality follows the constructed callback, not its source text, so this removal matches
    // nothing and both parts still run.
    both -= host::AdCallBack([&] { ++runs; });  // a third, never added
    both();
    EXPECT_EQ(runs, 2);
    both -= second;
    EXPECT_EQ(both, first);
}

TEST(AdCallBack, APartMayChangeTheCombinationWhileItRuns) {
    Trace trace;
    host::AdCallBack table;
    const auto b = trace.Make('b');
    const host::AdCallBack a([&] {
        trace.runs += 'a';
        // The call in progress must not depend on the parts held by table: b still runs after the
        // assignment, giving "ab".
        table = nullptr;  // drops every part, itself included
    });
    table = a + b;
    table();
    EXPECT_EQ(trace.runs, "ab");
    EXPECT_TRUE(table.Empty());
}

TEST(AdCallBack, AddingACombinationToItselfRepeatsIt) {
    Trace trace;
    host::AdCallBack combined = trace.Make('a') + trace.Make('b');
    // The right side is the object being extended, so its two parts must be taken as they were
    // before the append.
    combined += combined;
    combined();
    EXPECT_EQ(trace.runs, "abab");
}

}  // namespace
