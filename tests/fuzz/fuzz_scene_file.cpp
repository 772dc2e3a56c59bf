// The scene-file loader on arbitrary text, with the game's component types and assets: a file is
// read whole or refused with a message naming the file; nothing may crash, hang or read out of
// bounds. Reading checks every type, field, value, asset and reference, so it covers all of the
// loader that text can reach.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/scene/scene_file.hpp"
#include "game/game_components.hpp"

namespace {

engine::World& GameWorld() {
    static engine::World world;
    static const bool ready = [] {
        world.SetLogToStderr(false);
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world.Assets().SetImageLoader(&engine::LoadPng);
        return true;
    }();
    static_cast<void>(ready);
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto file = engine::SceneFile::Parse(text, "Fuzz.json", GameWorld(), error);
    if (!file && error.rfind("Fuzz.json: ", 0) != 0) {
        __builtin_trap();  // every refusal names the file
    }
    return 0;
}
