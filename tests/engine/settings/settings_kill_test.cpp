// Saving survives the process being killed at any moment: a child saves over and over and is
// killed with SIGKILL at random points; the file left behind is always one whole save.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/log.hpp"
#include "engine/settings/json_settings_store.hpp"
#include "engine/settings/settings_json.hpp"
#include "support/kill_while_saving.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

using ::testing_support::KillWhileSaving;
using testing_support::ReadFile;
using ::testing_support::TellFirstSaveDone;
using testing_support::TempFolder;

// A text that tells which save wrote it, long enough that a save takes a while to write.
std::string PayloadOf(std::int32_t save) {
    std::string text;
    text.reserve(40000);
    while (text.size() < 40000) {
        text += std::to_string(save) + ";";
    }
    return text;
}

// The child: continues the numbering of the saves from what the file holds, tells the parent
// through `ready` when its first save is done, and saves until it is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int ready) {
    Log log;
    JsonSettingsStore store(file, log);
    for (std::int32_t save = store.GetInt("save", 0) + 1;; ++save) {
        store.SetInt("save", save);
        store.SetString("payload", PayloadOf(save));
        if (!store.Save()) {
            ::_exit(3);
        }
        TellFirstSaveDone(ready);
    }
}

TEST(SettingsSurviveAKill, EveryFileLeftIsAWholeSave) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "settings.json";
    std::mt19937 random(1729);
    std::int32_t lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        // Once the first save of the child is done, kill it at a random point of the later ones.
        const std::string killed =
            KillWhileSaving([&](int ready) { SaveForever(file, ready); }, 5000, random);
        ASSERT_EQ(killed, "") << "round " << round;

        const SettingsParseResult parsed = ParseSettingsJson(ReadFile(file).value_or(""));
        ASSERT_FALSE(parsed.error) << "round " << round << ": " << *parsed.error;
        const std::int32_t save = parsed.values.GetInt("save", -1);
        ASSERT_GT(save, lastSeen) << "round " << round << ": the first save of the child is lost";
        ASSERT_EQ(parsed.values.GetString("payload", ""), PayloadOf(save))
            << "round " << round << ": the file mixes two saves";
        lastSeen = save;
    }

    // Nothing was ever set aside, and the temporary files of the killed saves are cleared away
    // when the store next opens.
    Log log;
    const JsonSettingsStore store(file, log);
    EXPECT_EQ(store.GetInt("save", -1), lastSeen);
    for (const std::string& name : folder.EntryNames()) {
        EXPECT_EQ(name, "settings.json");
    }
}

}  // namespace
}  // namespace engine
