#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The folder where the application keeps the player's data: $XDG_DATA_HOME/<appName> when that
// variable holds an absolute path, else $HOME/.local/share/<appName> when HOME is set, else
// `applicationFolder` (the folder of the application itself). The folder may not exist yet.
std::filesystem::path UserDataFolder(std::string_view appName,
                                     const std::filesystem::path& applicationFolder);

}  // namespace engine
