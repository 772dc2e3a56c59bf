/*
 * Forwards reads and writes to a JSON settings file and adds one step to saving. In the browser
 * that file sits in an in-memory file system, so a save has to be followed by a sync to outlast
 * the page.
 */
#include "engine/backends/sdl/web/browser_settings_store.hpp"

#include <utility>

#include "engine/backends/sdl/web/browser_page.hpp"

namespace engine::web {

BrowserSettingsStore::BrowserSettingsStore(std::filesystem::path filePath, Log& log)
    : file_(std::move(filePath), log) {}

std::int32_t BrowserSettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return file_.GetInt(key, defaultValue);
}

std::string BrowserSettingsStore::GetString(std::string_view key,
                                            std::string_view defaultValue) const {
    return file_.GetString(key, defaultValue);
}

bool BrowserSettingsStore::HasKey(std::string_view key) const {
    return file_.HasKey(key);
}

void BrowserSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    file_.SetInt(key, value);
}

void BrowserSettingsStore::SetString(std::string_view key, std::string_view value) {
    file_.SetString(key, value);
}

bool BrowserSettingsStore::Save() {
    // A failed save returns before the sync, so only a successful write triggers one.
    if (!file_.Save()) {
        return false;
    }
    SyncPersistentFolder();
    // True means that the file was written; the sync may still be running and its outcome is not
    // reported here.
    return true;
}

bool BrowserSettingsStore::HasUnsavedChanges() const {
    return file_.HasUnsavedChanges();
}

}  // namespace engine::web
