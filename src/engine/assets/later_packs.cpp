/*
 * Turns the list of packs into the scenes that must still wait. Read loads the text and hands it
 * to Parse, which fills two parallel vectors, scene names and arrival flags, indexed by pack.
 * Neither touches a World: HoldScenes passes on the waiting names, and Arrived flags a pack and
 * then does the same.
 */
#include "engine/assets/later_packs.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

constexpr std::uintmax_t kLargestList = 1 << 20;

}  // namespace

LaterPacks LaterPacks::Parse(std::string_view text, Log& log) {
    LaterPacks packs;
    // With exceptions off, malformed text yields a discarded value, which is not an array, so it
    // takes the warning path below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!list.is_array()) {
        log.Warning(std::string(kLaterPacksFile) +
                    " is not a list of packs: every scene loads at once");
        return packs;
    }
    for (const nlohmann::json& pack : list) {
        std::vector<std::string> scenes;
        // A non-object gets end() as its "not found", so the test below stops before dereferencing
        // it.
        const auto found = pack.is_object() ? pack.find("scenes") : pack.end();
        if (found == pack.end() || !found->is_array()) {
            log.Warning(std::string(kLaterPacksFile) + ": a pack without \"scenes\" is left out");
            continue;
        }
        for (const nlohmann::json& scene : *found) {
            if (scene.is_string()) {
                scenes.push_back(scene.get<std::string>());
            }
        }
        packs.scenes_.push_back(std::move(scenes));
    }
    packs.arrived_.assign(packs.scenes_.size(), false);
    return packs;
}

LaterPacks LaterPacks::Read(const std::filesystem::path& assetFolder, Log& log) {
    const std::filesystem::path file = assetFolder / kLaterPacksFile;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // No warning here, since having no list is a normal setup.
    if (error) {
        return {};
    }
    if (size > kLargestList) {
        log.Warning(file.string() + " is too big to be a list of packs: every scene loads at once");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, log);
}

// The list is rebuilt in full each time. With packs {A, B} and {B, C}, once pack 0 arrives it is
// B, C: B still waits for pack 1.
void LaterPacks::HoldScenes(World& world) const {
    std::vector<std::string> held;
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (!arrived_[i]) {
            held.insert(held.end(), scenes_[i].begin(), scenes_[i].end());
        }
    }
    world.HoldScenes(std::move(held));
}

void LaterPacks::Arrived(World& world, std::size_t index) {
    if (index >= arrived_.size()) {
        return;
    }
    arrived_[index] = true;
    HoldScenes(world);
}

}  // namespace engine
