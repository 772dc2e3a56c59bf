#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/settings/settings_values.hpp"

namespace engine {

// The desktop settings store: one JSON object in a file, integers as JSON numbers and texts as
// JSON strings.
//
// Loading never stops the game. A missing file is a first start: the store starts empty. A file
// that cannot be read, is not JSON or whose root is not an object is moved aside to
// "<file>.corrupt-<UTC time>" (kept for inspection, never deleted) with a warning, and the store
// starts empty. Entries of an otherwise good object that are neither texts nor integers within 32
// bits are skipped with a warning each; the original file is then copied aside the same way, the
// good entries are kept, and the store counts as changed so that the next save writes a clean file.
//
// Saving replaces the file atomically (WriteFileAtomically), creating its folder when needed. A
// failed save logs an error and leaves the old file as it was; the values stay in memory, unsaved.
// The destructor does not save: the engine calls SaveIfChanged() when the application ends.
class JsonSettingsStore final : public SettingsStore {
  public:
    // Reads `filePath` if it exists. `log` must outlive the store.
    JsonSettingsStore(std::filesystem::path filePath, Log& log);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Save() override;
    bool HasUnsavedChanges() const override { return unsaved_; }

    const std::filesystem::path& FilePath() const { return filePath_; }

  private:
    void Load();

    std::filesystem::path filePath_;
    Log& log_;
    SettingsValues values_;
    bool unsaved_ = false;
};

// Where the game keeps its settings: "settings.json" in UserDataFolder(appName, applicationFolder).
std::filesystem::path SettingsFilePath(std::string_view appName,
                                       const std::filesystem::path& applicationFolder);

}  // namespace engine
