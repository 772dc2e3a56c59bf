/*
 * Checks how the folder for user data is chosen from the environment, and where the settings file
 * goes inside it. Each case sets or removes XDG_DATA_HOME and HOME through scoped objects, asks
 * for the folder and compares it with the expected path. The environment belongs to the whole
 * process, so the scoped objects put the old values back before the next case runs.
 */
#include "engine/settings/user_data_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/settings/json_settings_store.hpp"

namespace engine {
namespace {

// Sets or removes an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironmentVariable {
  public:
    // Only the pointer to the name is kept, so the name must outlive the object; the string
    // literals used here do.
    ScopedEnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = ::getenv(name)) {
            // Copied into a string before Apply runs, because changing the environment may
            // invalidate the text getenv returned.
            old_ = old;
        }
        Apply(value);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
    // When the variable did not exist before, old_ is empty and Apply removes the variable instead
    // of leaving it set to an empty text.
    ~ScopedEnvironmentVariable() { Apply(old_); }

  private:
    void Apply(const std::optional<std::string>& value) {
        // An optional holding "" sets an empty variable, while nullopt removes it; the cases rely
        // on that difference.
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* label;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

TEST(UserDataFolderTest, FollowsXdgDataHomeThenHomeThenTheApplicationFolder) {
    const FolderCase cases[] = {
        {"XDG_DATA_HOME wins", "/xdg/data", "/home/ana", "/xdg/data/fingerpaint"},
        {"HOME without XDG_DATA_HOME", std::nullopt, "/home/ana",
         "/home/ana/.local/share/fingerpaint"},
        {"empty XDG_DATA_HOME is ignored", "", "/home/ana", "/home/ana/.local/share/fingerpaint"},
        {"relative XDG_DATA_HOME is ignored", "data", "/home/ana",
         "/home/ana/.local/share/fingerpaint"},
        {"neither", std::nullopt, std::nullopt, "/opt/fingerpaint/bin"},
        {"empty HOME", std::nullopt, "", "/opt/fingerpaint/bin"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ScopedEnvironmentVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        const ScopedEnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(UserDataFolder("fingerpaint", "/opt/fingerpaint/bin"),
                  std::filesystem::path(c.expected));
    }
}

TEST(UserDataFolderTest, SettingsFileLivesInTheUserDataFolder) {
    const ScopedEnvironmentVariable xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(SettingsFilePath("fingerpaint", "/opt/app"),
              std::filesystem::path("/xdg/data/fingerpaint/settings.json"));
}

}  // namespace
}  // namespace engine
