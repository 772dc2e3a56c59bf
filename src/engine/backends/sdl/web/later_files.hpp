#pragma once

#include <filesystem>

namespace engine {
class World;
}

namespace engine::web {

// The page fetches the files of the later screens after the first screen shows (web/index.html):
// until each pack is in, the scenes that need it wait (see LaterPacks). Unless the page had every
// file before the start (it fetches them first when the game starts on another screen).
void HoldScenesWhoseFilesComeLater(World& world, const std::filesystem::path& assetFolder);

}  // namespace engine::web
