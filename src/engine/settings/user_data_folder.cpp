#include "engine/settings/user_data_folder.hpp"

#include <cstdlib>

namespace engine {

namespace {

// An environment variable's value, empty when it is not set.
std::filesystem::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path UserDataFolder(std::string_view appName,
                                     const std::filesystem::path& applicationFolder) {
    // A relative XDG_DATA_HOME is invalid and must be ignored, or the data would move with the
    // working directory.
    const std::filesystem::path xdgDataHome = EnvironmentPath("XDG_DATA_HOME");
    if (xdgDataHome.is_absolute()) {
        return xdgDataHome / appName;
    }
    const std::filesystem::path home = EnvironmentPath("HOME");
    if (!home.empty()) {
        return home / ".local" / "share" / appName;
    }
    return applicationFolder;
}

}  // namespace engine
