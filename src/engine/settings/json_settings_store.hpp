#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/settings/settings_values.hpp"
#include "engine/settings/values_settings_store.hpp"

namespace engine {

// The desktop settings store: one JSON object in a file, integers as JSON numbers and texts as
// JSON strings.
//
// Loading never stops the game. A missing file is a first start: the store starts empty. A file
// that is not JSON, whose root is not an object, that is larger than kMaxFileBytes or that is not
// a regular file is moved aside to "<file>.corrupt-<UTC time>" (kept for inspection, never
// deleted) with a warning, and the store starts empty. A file that exists but cannot be opened or
// read (no permission, an I/O error) is not corrupt: it is left as it is, the store starts empty
// with a warning, and saving refuses to overwrite it (Save() fails) for the life of the store.
// Entries of an otherwise good object that are neither texts nor integers within 32 bits are
// skipped with a warning each; the original file is then copied aside the same way, the good
// entries are kept, and the store counts as changed so that the next save writes a clean file.
//
// Saving replaces the file atomically (WriteFileAtomically), creating its folder when needed. A
// failed save logs an error and leaves the old file as it was; the values stay in memory, unsaved.
// The destructor does not save: the engine calls SaveIfChanged() when the application ends.
class JsonSettingsStore final : public ValuesSettingsStore {
  public:
    // A settings file is a handful of keys; one beyond this is not read.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    // Reads `filePath` if it exists. `log` must outlive the store.
    JsonSettingsStore(std::filesystem::path filePath, Log& log);

    const std::filesystem::path& FilePath() const { return filePath_; }

  private:
    void Load();
    bool Persist(const SettingsValues& values) override;

    std::filesystem::path filePath_;
    Log& log_;
    bool keepFile_ = false;  // the file could not be read: never overwrite it
};

// Where the game keeps its settings: "settings.json" in UserDataFolder(appName, applicationFolder).
std::filesystem::path SettingsFilePath(std::string_view appName,
                                       const std::filesystem::path& applicationFolder);

}  // namespace engine
