/*
 * Runs JsonSettingsStore against real files in a temporary folder and checks values, save results,
 * log messages and what is left on disk. The fixture supplies a settings path, a log and a
 * capturing sink, and a test usually writes a file or saves through one store, then opens another
 * on the same path to see what was persisted. Loading happens in the store's constructor, so
 * opening is what triggers warnings and moves bad files aside. Writing happens only on an explicit
 * save. Damage to the whole file, single bad entries and a file that may not be opened are
 * expected to end differently: moved away, copied, or left in place.
 */
#include "engine/settings/json_settings_store.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

class JsonSettingsStoreTest : public ::testing::Test {
  protected:
    // The destructor body runs before the members are destroyed, so the sink leaves the log while
    // both are alive. Without that, `sink_`, declared after `log_`, would be destroyed first while
    // still registered.
    JsonSettingsStoreTest() { log_.AddSink(sink_); }
    ~JsonSettingsStoreTest() override { log_.RemoveSink(sink_); }

    // Each call loads the file again, even while an earlier store is alive, so it shows what is on
    // disk and not what another store holds in memory. All these stores report to the same sink,
    // so messages add up until a test clears it.
    std::unique_ptr<JsonSettingsStore> Open() {
        return std::make_unique<JsonSettingsStore>(file_, log_);
    }

    // The one file set aside next to the settings file, or an empty path.
    std::filesystem::path AsideFile() const {
        // The parent folder must exist, since the iterator throws otherwise. More than one match
        // fails the test but does not stop it, and the last match is returned.
        std::filesystem::path found;
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().starts_with("settings.json.corrupt-")) {
                found = entry.path();
                ++count;
            }
        }
        EXPECT_LE(count, 1);
        return found;
    }

    TempFolder folder_;
    // Built from `folder_`, which therefore has to be declared first. The two folders below it do
    // not exist yet: tests that place a file by hand create them, while the others rely on the
    // save to do so.
    std::filesystem::path file_ = folder_.Path() / "data" / "fingerpaint" / "settings.json";
    Log log_;
    CapturingLogSink sink_;
};

TEST_F(JsonSettingsStoreTest, MissingFileStartsEmptyWithoutComplaint) {
    const auto store = Open();
    EXPECT_FALSE(store->HasKey("SoundOn"));
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(sink_.Entries().empty());

    // Having nothing to save counts as success, so true here does not mean that a file was
    // written.
    EXPECT_TRUE(store->SaveIfChanged());
    EXPECT_FALSE(std::filesystem::exists(file_)) << "nothing changed, nothing written";
}

TEST_F(JsonSettingsStoreTest, SavedValuesReloadInANewStore) {
    {
        const auto store = Open();
        store->SetInt("SoundOn", 0);
        store->SetInt("MusicOn", 1);
        store->SetInt("min", std::numeric_limits<std::int32_t>::min());
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetString("name", "Ana");
        store->SetString("digits", "12");
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
    }
    const auto reloaded = Open();
    EXPECT_EQ(reloaded->GetInt("SoundOn", 1), 0);
    EXPECT_EQ(reloaded->GetInt("MusicOn", 0), 1);
    EXPECT_EQ(reloaded->GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reloaded->GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reloaded->GetString("name", ""), "Ana");
    // Types are not converted on reading: asking for a number where a text is stored gives the
    // default, here -1, even though the text "12" looks like a number.
    EXPECT_EQ(reloaded->GetInt("digits", -1), -1) << "a text stays a text";
    EXPECT_EQ(reloaded->GetString("digits", ""), "12");
    EXPECT_FALSE(reloaded->HasUnsavedChanges());
    EXPECT_TRUE(sink_.Entries().empty());
}

TEST_F(JsonSettingsStoreTest, ReadsAHandWrittenFile) {
    std::filesystem::create_directories(file_.parent_path());
    WriteFile(file_, R"({"SoundOn": 0, "appStartedNumber": 6, "alreadyRated": -1, "who": "me"})");
    const auto store = Open();
    EXPECT_EQ(store->GetInt("SoundOn", 1), 0);
    EXPECT_EQ(store->GetInt("appStartedNumber", 0), 6);
    EXPECT_EQ(store->GetInt("alreadyRated", 0), -1);
    EXPECT_EQ(store->GetString("who", ""), "me");
    EXPECT_TRUE(sink_.Entries().empty());
}

TEST_F(JsonSettingsStoreTest, DestructorDoesNotSave) {
    // The temporary store is destroyed at the end of this statement with 3 still unsaved, so a
    // destructor that saved would have created the file by the next line.
    Open()->SetInt("appStartedNumber", 3);
    EXPECT_FALSE(std::filesystem::exists(file_));

    const auto store = Open();
    store->SetInt("appStartedNumber", 4);
    EXPECT_TRUE(store->SaveIfChanged());
    EXPECT_EQ(Open()->GetInt("appStartedNumber", 0), 4);
}

TEST_F(JsonSettingsStoreTest, TextsRoundTripExactly) {
    // The text with a NUL needs its length spelled out (3 + 1 + 6 = 10), because a plain literal
    // would end at the NUL. A raw NUL byte makes the whole file count as corrupt, so this text
    // survives only if the save escapes it.
    const std::string texts[] = {
        "Zdravo, šđčćž — 日本語 🎨",
        "quotes \" and \\ backslashes / slashes",
        "new\nline\ttab\r",
        std::string("nul\0inside", 10),
        "\x7f\x01",
    };
    {
        const auto store = Open();
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            store->SetString("text" + std::to_string(i), texts[i]);
        }
        store->SetInt("ключ 🎨", 7);
        ASSERT_TRUE(store->Save());
    }
    const auto reloaded = Open();
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(reloaded->GetString("text" + std::to_string(i), "?"), texts[i]) << i;
    }
    EXPECT_EQ(reloaded->GetInt("ключ 🎨", 0), 7);
    EXPECT_TRUE(sink_.Entries().empty());
}

TEST_F(JsonSettingsStoreTest, InvalidUtf8IsSavedAsReplacementCharacters) {
    {
        const auto store = Open();
        // The literal is split because a hex escape takes every hex digit that follows: written
        // together, "\xffb" would be read as one escape. The byte 0xFF never occurs in valid UTF-8
        // and comes back as U+FFFD, the bytes EF BF BD.
        store->SetString("bad",
                         "a\xff"
                         "b");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(Open()->GetString("bad", ""),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_TRUE(sink_.Entries().empty());
}

TEST_F(JsonSettingsStoreTest, FailedSaveLogsAnErrorAndKeepsTheValues) {
    const auto store = Open();
    store->SetInt("SoundOn", 0);
    ASSERT_TRUE(store->Save());
    const auto savedText = ReadFile(file_);

    store->SetInt("SoundOn", 1);
    // Swap the file for a folder in the way so that the save cannot replace it.
    const auto parked = folder_.Path() / "parked.json";
    std::filesystem::rename(file_, parked);
    // The inner folder keeps settings.json non-empty, so neither renaming a file over it nor a
    // plain remove can clear the way.
    std::filesystem::create_directories(file_ / "blocker");

    EXPECT_FALSE(store->Save());
    EXPECT_EQ(sink_.Count(LogLevel::Error, file_.string()), 1);
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("SoundOn", -1), 1);
    // The listing is not recursive, so the one entry is the blocking folder itself. A leftover
    // temporary file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file_.parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";

    std::filesystem::remove_all(file_);
    std::filesystem::rename(parked, file_);
    EXPECT_EQ(ReadFile(file_), savedText);
    EXPECT_TRUE(store->SaveIfChanged()) << "the unsaved value is saved later";
    EXPECT_EQ(Open()->GetInt("SoundOn", -1), 1);
}

// `contents` is a std::string so that it can hold NUL bytes and be compared byte for byte with the
// file set aside.
struct CorruptCase {
    const char* label;
    std::string contents;
    const char* reason;  // part of the warning
};

TEST_F(JsonSettingsStoreTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    // Lengths are given where the contents hold a NUL: {"SoundOn": 1} is 14 bytes, so two such
    // objects with a NUL between them make 14 + 1 + 14 = 29. The nested entry has an object around
    // 65 arrays, which shows that depth is also checked below a valid root.
    const CorruptCase cases[] = {
        {"empty file", "", "empty"},
        {"garbage", "\x89PNG\r\n\x1a\n garbage", "not valid JSON"},
        {"truncated", R"({"SoundOn": 1, "MusicOn": )", "not valid JSON"},
        {"unterminated text", R"({"name": "Ana)", "not valid JSON"},
        {"trailing junk", R"({"SoundOn": 1} x)", "not valid JSON"},
        {"invalid UTF-8", "{\"name\": \"\xff\"}", "not valid JSON"},
        {"array root", "[1, 2, 3]", "array"},
        {"number root", "42", "number"},
        {"text root", R"("SoundOn")", "string"},
        {"null root", "null", "null"},
        {"deeply nested", std::string(5000, '[') + std::string(5000, ']'), "levels deep"},
        {"deeply nested entry", "{\"a\": " + std::string(65, '[') + std::string(65, ']') + "}",
         "levels deep"},
        {"NUL and more text", std::string("{\"SoundOn\": 1}\0{\"MusicOn\": 0}", 29), "NUL byte"},
        {"NUL at the end", std::string("{\"SoundOn\": 1}\0", 15), "NUL byte"},
        {"NUL in a text", std::string("{\"name\": \"A\0na\"}", 16), "NUL byte"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one fixture. Without this reset, warnings and set-aside files of earlier
        // cases would break the counts below and the limit of one file in AsideFile().
        sink_.Clear();
        std::filesystem::remove_all(file_.parent_path());
        std::filesystem::create_directories(file_.parent_path());
        WriteFile(file_, c.contents);

        const auto store = Open();
        EXPECT_FALSE(store->HasKey("SoundOn"));
        // The file has been moved away, but an empty store has nothing to write, so it is not
        // marked as changed. Skipped single entries do mark it, as
        // BadEntriesAreSkippedAndTheRestIsKept shows.
        EXPECT_FALSE(store->HasUnsavedChanges());
        ASSERT_EQ(sink_.Entries().size(), 1u);
        const LogEntry& warning = sink_.Entries()[0];
        EXPECT_EQ(warning.level, LogLevel::Warning);
        EXPECT_NE(warning.message.find(file_.string()), std::string::npos) << warning.message;
        EXPECT_NE(warning.message.find(c.reason), std::string::npos) << warning.message;

        EXPECT_FALSE(std::filesystem::exists(file_));
        const auto aside = AsideFile();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadFile(aside), c.contents) << "the bad file is kept as it was";
        EXPECT_NE(warning.message.find(aside.string()), std::string::npos) << warning.message;

        store->SetInt("SoundOn", 0);
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(Open()->GetInt("SoundOn", 1), 0);
        EXPECT_EQ(ReadFile(aside), c.contents);
    }
}

TEST_F(JsonSettingsStoreTest, UnreadableFileIsSetAside) {
    // The settings path is itself a folder here. Finding its child under the new name shows that
    // it was moved as a whole.
    std::filesystem::create_directories(file_ / "not a file");
    const auto store = Open();
    EXPECT_EQ(sink_.Count(LogLevel::Warning, file_.string()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(AsideFile() / "not a file"));

    store->SetString("name", "Ana");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetString("name", ""), "Ana");
}

// A settings file the program may not open (its permissions) holds settings that are simply out of
// reach: it stays where it is, untouched, and no save replaces it with the defaults.
TEST_F(JsonSettingsStoreTest, AFileThatCannotBeOpenedIsKeptAndNeverOverwritten) {
    std::filesystem::create_directories(file_.parent_path());
    const std::string stored = R"({"SoundOn": 0, "appStartedNumber": 41})"
                               "\n";
    WriteFile(file_, stored);
    std::filesystem::permissions(file_, std::filesystem::perms::none);
    // Root opens any file: the store then runs as a user that may not.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // Opens each folder from the settings folder up to and including the test's own, which
        // mkdtemp creates for its owner alone. The other user can then reach the file and could
        // even replace it, since renaming depends on the folder's permissions, so it is the store
        // that has to hold back.
        for (auto folder = file_.parent_path(); folder != folder_.Path().parent_path();
             folder = folder.parent_path()) {
            std::filesystem::permissions(folder, std::filesystem::perms::all);
        }
    }
    // Root given up with setuid cannot be regained, so this happens in a child. Test failures
    // recorded there would not reach the parent, so the result travels in the exit status, and
    // _exit keeps the child from running the fixture's cleanup on the shared folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (asRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(10);
        }
        Log log;
        CapturingLogSink sink;
        log.AddSink(sink);
        JsonSettingsStore store(file_, log);
        // Each failed check adds its own bit, at most 31 in all, which fits an exit status. A
        // status of 20, for example, means that the save succeeded (4) and the expected error was
        // not logged (16).
        int failures = 0;
        failures += store.HasKey("SoundOn") ? 1 : 0;  // the defaults
        failures += sink.Count(LogLevel::Warning, "cannot be read") == 1 ? 0 : 2;
        store.SetInt("appStartedNumber", 1);
        failures += store.Save() ? 4 : 0;
        failures += store.HasUnsavedChanges() ? 0 : 8;
        failures += sink.Count(LogLevel::Error, "not overwritten") == 1 ? 0 : 16;
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);
    // Gives the owner access again, as the parent could not read the file back otherwise unless it
    // runs as root.
    std::filesystem::permissions(file_, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(file_), stored);
    EXPECT_TRUE(AsideFile().empty());
}

// A huge file is not read at all: set aside like a corrupt one, so no start pays for it again.
TEST_F(JsonSettingsStoreTest, AFileBeyondTheSizeLimitIsSetAsideUnread) {
    std::filesystem::create_directories(file_.parent_path());
    {
        // The text around the padding adds 9 + 2 bytes, so the file is 11 bytes over the limit yet
        // valid JSON, leaving size as the only reason to refuse it. The block closes the stream,
        // so everything is written before the size is taken.
        std::ofstream out(file_, std::ios::binary);
        out << "{\"pad\": \"";
        out << std::string(JsonSettingsStore::kMaxFileBytes, 'x');
        out << "\"}";
    }
    const auto size = std::filesystem::file_size(file_);
    const auto store = Open();
    EXPECT_FALSE(store->HasKey("pad"));
    EXPECT_EQ(sink_.Count(LogLevel::Warning, "larger than"), 1);
    EXPECT_FALSE(std::filesystem::exists(file_));
    EXPECT_EQ(std::filesystem::file_size(AsideFile()), size);
}

TEST_F(JsonSettingsStoreTest, RepeatedCorruptionKeepsEveryBadFile) {
    std::filesystem::create_directories(file_.parent_path());
    WriteFile(file_, "first bad");
    // Opening is enough to move the bad file away, which frees the name for the next one. The two
    // must get different names, or the second would replace the first.
    Open();
    WriteFile(file_, "second bad");
    Open();
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path())) {
        kept.push_back(*ReadFile(entry.path()));
    }
    // Directory order is unspecified, so the contents are sorted before comparing. An exact match
    // also shows that no settings.json remains.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad"}));
}

struct BadEntryCase {
    const char* label;
    const char* json;  // the value of "bad"
};

TEST_F(JsonSettingsStoreTest, BadEntriesAreSkippedAndTheRestIsKept) {
    // The numbers just outside the range are one past the 32-bit limits, and the last is 2^64 - 1,
    // too large even for a signed 64-bit integer. A number written as 1.0 is refused although its
    // value is whole.
    const BadEntryCase cases[] = {
        {"fraction", "1.5"},
        {"whole fraction", "1.0"},
        {"boolean", "true"},
        {"null", "null"},
        {"array", "[1]"},
        {"object", R"({"a": 1})"},
        {"above 32 bits", "2147483648"},
        {"below 32 bits", "-2147483649"},
        {"huge unsigned", "18446744073709551615"},
    };
    for (const BadEntryCase& c : cases) {
        SCOPED_TRACE(c.label);
        sink_.Clear();
        std::filesystem::remove_all(file_.parent_path());
        std::filesystem::create_directories(file_.parent_path());
        // The bad value sits between good entries, so those after it must survive as well. The
        // limits themselves, 2147483647 and -2147483648, are still accepted.
        const std::string contents = std::string(R"({"SoundOn": 0, "bad": )") + c.json +
                                     R"(, "max": 2147483647, "min": -2147483648})";
        WriteFile(file_, contents);

        const auto store = Open();
        EXPECT_EQ(store->GetInt("SoundOn", 1), 0);
        EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
        EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
        EXPECT_FALSE(store->HasKey("bad"));
        EXPECT_EQ(sink_.Count(LogLevel::Warning, "\"bad\""), 1);
        EXPECT_EQ(sink_.Count(LogLevel::Warning, file_.string()), 2) << "the entry and the copy";

        // The original is copied here, not moved: both files exist with the same contents, because
        // the next save will drop the bad entry from settings.json.
        const auto aside = AsideFile();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadFile(aside), contents);
        EXPECT_EQ(ReadFile(file_), contents) << "the good entries stay on disk until a save";

        // Loading alone marks the store as changed, since memory no longer matches the file. That
        // is why SaveIfChanged() rewrites it without any value being set.
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_TRUE(store->SaveIfChanged());
        sink_.Clear();
        const auto reloaded = Open();
        EXPECT_TRUE(sink_.Entries().empty()) << "the saved file is clean";
        EXPECT_EQ(reloaded->GetInt("SoundOn", 1), 0);
        EXPECT_FALSE(reloaded->HasKey("bad"));
    }
}

}  // namespace
}  // namespace engine
