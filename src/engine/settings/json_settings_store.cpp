/*
 * Loads settings from a JSON file once, at construction, and writes them back whenever the base
 * class's Save calls Persist. Load sorts what it finds into missing, out of reach, unusable as a
 * whole, partly good or good, and that outcome decides whether the file is left alone, moved
 * aside, copied aside or simply used. Values go to the base class through ReplaceValues, which
 * also holds the unsaved flag. Load and Persist share keepFile_: once a read has failed, it blocks
 * each later write for the life of the store.
 */
#include "engine/settings/json_settings_store.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/settings/atomic_file.hpp"
#include "engine/settings/settings_json.hpp"
#include "engine/settings/user_data_folder.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// At most one of `error` and `unreadable` is set, and `text` is empty when either is. An empty
// file sets neither, so its empty text still goes to the parser, which decides what to make of it.
struct FileText {
    std::string text;
    std::optional<std::string> error;       // the file is not a settings file (set it aside)
    std::optional<std::string> unreadable;  // the file could not be read (leave it alone)
};

FileText ReadWholeFile(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return {{}, "it is not a regular file", std::nullopt};
    }
    // When the size cannot be had, file_size returns the largest uintmax_t and sets `error`, so
    // this early check is skipped and the read below enforces the limit instead.
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > maxBytes) {
        return {{},
                "it is larger than " + std::to_string(maxBytes) + " bytes (" +
                    std::to_string(size) + ")",
                std::nullopt};
    }
    // Opening a stream need not set errno, so it is cleared first to keep an older failure's
    // reason out of the message; EIO stands in when none was given.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int reason = errno != 0 ? errno : EIO;
        return {{}, std::nullopt, std::error_code(reason, std::generic_category()).message()};
    }
    std::string text;
    // One byte more than expected is asked for, so that a file over the limit shows itself even if
    // its size was unknown or changed since. With a limit of 1048576 the buffer is at most 1048577
    // bytes, and filling it means the file is too large.
    text.resize(static_cast<std::size_t>(std::min(size, maxBytes)) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A read that meets the end of the file sets eofbit and failbit, which is the normal case here
    // because of the extra byte. Only badbit means a real read error.
    if (in.bad()) {
        return {{}, std::nullopt, "it cannot be read"};
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes) {
        return {{}, "it is larger than " + std::to_string(maxBytes) + " bytes", std::nullopt};
    }
    return {std::move(text), std::nullopt, std::nullopt};
}

// "<file>.corrupt-<UTC time>", with a number appended when that name is taken already.
fs::path AsidePath(const fs::path& file) {
    // UTC keeps the name independent of the time zone. The stamp counts whole seconds, so two
    // files set aside within one second collide, and the loop below then tries "-2", "-3" and so
    // on. symlink_status does not follow links, so a dangling link counts as a taken name too.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".corrupt-" + stamp;
    fs::path candidate = base;
    std::error_code error;
    for (int suffix = 2; fs::exists(fs::symlink_status(candidate, error)); ++suffix) {
        candidate = base + "-" + std::to_string(suffix);
    }
    return candidate;
}

// Move suits a file that is useless as a whole; Copy suits one whose good entries were loaded, so
// that the original stays in place until the next save replaces it.
enum class AsideMode { Move, Copy };

struct AsideResult {
    fs::path path;
    std::optional<std::string> error;
};

// Keeps a bad settings file under another name so that saving cannot destroy it.
AsideResult SetAside(const fs::path& file, AsideMode mode) {
    const fs::path aside = AsidePath(file);
    std::error_code error;
    if (mode == AsideMode::Move) {
        fs::rename(file, aside, error);
    } else {
        fs::copy_file(file, aside, fs::copy_options::none, error);
    }
    if (error) {
        return {aside, error.message()};
    }
    return {aside, std::nullopt};
}

// A save that was cut short (the process killed between creating its temporary file and the
// rename) leaves "<file>.tmp-XXXXXX" behind; the settings file itself is whole either way.
void RemoveUnfinishedSaves(const fs::path& file) {
    // Only regular files whose name is the prefix plus exactly six characters are removed. For
    // "settings.json" that matches "settings.json.tmp-ab12CD" but not "settings.json.tmp-old". A
    // failed removal does not end the scan, because increment() overwrites `error`.
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
            it->is_regular_file(error)) {
            fs::remove(it->path(), error);
        }
    }
}

}  // namespace

JsonSettingsStore::JsonSettingsStore(fs::path filePath, Log& log)
    : filePath_(std::move(filePath)), log_(log) {
    Load();
}

void JsonSettingsStore::Load() {
    std::error_code statusError;
    const fs::file_status status = fs::status(filePath_, statusError);
    RemoveUnfinishedSaves(filePath_);
    // This comes before the check of statusError, because a missing file may set the error code as
    // well and must still pass as a first start without a warning.
    if (status.type() == fs::file_type::not_found) {
        return;  // first start
    }
    if (statusError) {
        log_.Warning("Settings file " + Quoted(filePath_) + " cannot be examined (" +
                     statusError.message() + "); starting with empty settings");
        return;
    }

    const FileText file = ReadWholeFile(filePath_, kMaxFileBytes);
    if (file.unreadable) {
        // Not corrupt, only out of reach: the player's settings may be whole in there.
        keepFile_ = true;
        log_.Warning("Settings file " + Quoted(filePath_) + " cannot be read (" + *file.unreadable +
                     "); starting with the default settings and leaving the file as it is");
        return;
    }
    SettingsParseResult parsed;
    // Both ways a file can be unusable, by its size or type and by its content, meet in
    // parsed.error, so that one branch below sets the file aside.
    if (file.error) {
        parsed.error = file.error;
    } else {
        parsed = ParseSettingsJson(file.text);
    }

    if (parsed.error) {
        const AsideResult aside = SetAside(filePath_, AsideMode::Move);
        const std::string kept = aside.error ? "could not move it aside to " + Quoted(aside.path) +
                                                   " (" + *aside.error + ")"
                                             : "moved it aside to " + Quoted(aside.path);
        log_.Warning("Settings file " + Quoted(filePath_) + " is unreadable or corrupted (" +
                     *parsed.error + "); " + kept + "; starting with empty settings");
        return;
    }

    // ReplaceValues leaves the unsaved flag alone, so after a clean load SaveIfChanged() has
    // nothing to write.
    ReplaceValues(std::move(parsed.values));
    if (parsed.skippedEntries.empty()) {
        return;
    }
    for (const std::string& skipped : parsed.skippedEntries) {
        log_.Warning("Settings file " + Quoted(filePath_) + ": skipped the entry " + skipped);
    }
    const AsideResult aside = SetAside(filePath_, AsideMode::Copy);
    log_.Warning("Settings file " + Quoted(filePath_) + " had bad entries; " +
                 (aside.error
                      ? "could not keep a copy at " + Quoted(aside.path) + " (" + *aside.error + ")"
                      : "kept a copy at " + Quoted(aside.path)));
    // The file differs from what the store holds; the next save writes it clean.
    MarkUnsaved();
}

bool JsonSettingsStore::Persist(const SettingsValues& values) {
    // Returning false makes Save() keep the unsaved flag set, so the values live on in memory and
    // HasUnsavedChanges() still reports them.
    if (keepFile_) {
        log_.Error("Could not save the settings to " + Quoted(filePath_) +
                   ": the file could not be read at the start and is not overwritten");
        return false;
    }
    // The returned optional holds a value on failure, so entering this branch means the save did
    // not succeed.
    if (const auto error = WriteFileAtomically(filePath_, SettingsToJson(values))) {
        log_.Error("Could not save the settings to " + Quoted(filePath_) + ": " + *error);
        return false;
    }
    return true;
}

fs::path SettingsFilePath(std::string_view appName, const fs::path& applicationFolder) {
    return UserDataFolder(appName, applicationFolder) / "settings.json";
}

}  // namespace engine
