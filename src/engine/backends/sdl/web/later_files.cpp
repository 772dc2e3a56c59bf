#include "engine/backends/sdl/web/later_files.hpp"

#include <emscripten.h>

#include "engine/assets/later_packs.hpp"
#include "engine/core/world.hpp"

namespace engine::web {

namespace {

// One page, one world, one list of packs.
World* packWorld = nullptr;
LaterPacks packs;

// clang-format off
EM_JS(int, PageHadEveryFileFirst, (), {
    return Module.everyFileFirst ? 1 : 0;
});
// clang-format on

}  // namespace

void HoldScenesWhoseFilesComeLater(World& world, const std::filesystem::path& assetFolder) {
    if (PageHadEveryFileFirst() != 0) {
        return;
    }
    packs = LaterPacks::Read(assetFolder, world.GetLog());
    packWorld = &world;
    packs.HoldScenes(world);
}

}  // namespace engine::web

// The page calls this when pack `index` of the list is in the file system:
// Module._fingerpaint_files_arrived(0).
extern "C" EMSCRIPTEN_KEEPALIVE void fingerpaint_files_arrived(int index) {
    if (engine::web::packWorld != nullptr && index >= 0) {
        engine::web::packs.Arrived(*engine::web::packWorld, static_cast<std::size_t>(index));
    }
}
