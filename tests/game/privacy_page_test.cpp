// The privacy page is the game's own, bundled with it: it must open offline and say what the
// game keeps, that it collects nothing, and when adverts can appear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/game_links.hpp"

namespace {

TEST(PrivacyPage, IsBundledSaysWhatTheGameKeepsAndLoadsNothingFromOutside) {
    std::ifstream in(std::filesystem::path(FP_SOURCE_DIR) / "assets" / host::kPrivacyPageFile);
    ASSERT_TRUE(in) << "assets/" << host::kPrivacyPageFile;
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* outside : {"src=", "<link", "<script", "url(", "@import"}) {
        EXPECT_EQ(page.find(outside), std::string::npos)
            << outside << ": the page must work offline";
    }
    for (const char* said : {"collects nothing", "sound effects and music", "sound mode", "fingers",
                             "started", "pictures", "adverts", "grown-up"}) {
        EXPECT_NE(page.find(said), std::string::npos) << said;
    }
}

}  // namespace
