// Saving survives the process being killed at any moment: a child saves over and over and is
// killed with SIGKILL at random points; the file left behind is always one whole save.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/settings/json_settings_store.hpp"
#include "engine/settings/settings_json.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

using testing_support::ReadFile;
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
        if (ready >= 0) {
            const char done = 1;
            if (::write(ready, &done, 1) != 1) {
                ::_exit(4);
            }
            ::close(ready);
            ready = -1;
        }
    }
}

TEST(SettingsSurviveAKill, EveryFileLeftIsAWholeSave) {
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "settings.json";
    std::mt19937 random(1729);
    std::int32_t lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "cannot fork";
        if (child == 0) {
            ::close(pipe[0]);
            SaveForever(file, pipe[1]);
        }
        ::close(pipe[1]);
        // Once the first save of the child is done, kill it at a random point of the later ones.
        char done = 0;
        const bool saved = ::read(pipe[0], &done, 1) == 1;
        ::close(pipe[0]);
        const int microseconds = std::uniform_int_distribution<int>(0, 5000)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(saved && WIFSIGNALED(status))
            << "the child stopped by itself, status " << status;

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
