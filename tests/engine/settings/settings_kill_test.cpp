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

// The child: continues the numbering of the saves from what the file holds, and saves until it
// is killed. After its first save it writes one byte to `ready`, so that the parent's kill lands
// among later saves however slow the machine is.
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
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "cannot fork";
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveForever(file, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char done = 0;
        const bool firstSaveDone = ::read(pipeEnds[0], &done, 1) == 1;
        ::close(pipeEnds[0]);
        const int microseconds = std::uniform_int_distribution<int>(0, 20000)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        ASSERT_TRUE(firstSaveDone) << "round " << round << ": the child saved nothing";

        if (!std::filesystem::exists(file)) {
            ASSERT_EQ(lastSeen, 0) << "round " << round << ": a saved file disappeared";
            continue;
        }
        const SettingsParseResult parsed = ParseSettingsJson(ReadFile(file).value_or(""));
        ASSERT_FALSE(parsed.error) << "round " << round << ": " << *parsed.error;
        const std::int32_t save = parsed.values.GetInt("save", -1);
        ASSERT_GE(save, lastSeen) << "round " << round << ": an older save came back";
        ASSERT_EQ(parsed.values.GetString("payload", ""), PayloadOf(save))
            << "round " << round << ": the file mixes two saves";
        advanced += save > lastSeen ? 1 : 0;
        lastSeen = save;
    }
    EXPECT_EQ(advanced, 200) << "every child got at least one save done";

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
