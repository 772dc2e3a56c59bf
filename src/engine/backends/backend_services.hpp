#pragma once

#include <memory>

#include "engine/assets/asset_registry.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/platform_services.hpp"
#include "engine/settings/settings_store.hpp"

namespace engine {

class World;

// What a backend provides to the game, all reached through the World:
//
//   world.Platform()   PlatformServices: open a link (never through a shell), keep the screen
//                      awake.                                   Headless: records what was asked.
//   world.Settings()   SettingsStore: the player's settings, kept across runs.
//                                                               Headless: in memory.
//   world.Audio()      AudioSystem: sound sources and clips.    Headless: sources that follow
//                                                               the frame clock, clips by name.
//   world.Assets()     the picture loader (PNG to texture) of the asset registry.
//                                                               Headless: none (textures fail).
//   world.Host()       the application hosting the game (set by the program, not the backend).
//   world.GetLog()     the log; the backend adds its sinks.
//
// and, outside the World: the frame loop (input into world.GetInput(), the screen size into
// world.SetScreen, then world.Step), the renderer of scene objects and widgets
// (world.renderHook), and text drawing. HeadlessRunner is the loop of tests and tools.
struct BackendServices {
    std::unique_ptr<PlatformServices> platform;
    std::unique_ptr<SettingsStore> settings;
    AudioSystem* audio = nullptr;  // owned by the backend, which clears it before it goes
    AssetRegistry::ImageLoader images;
};

// Hands the services to the world; those left empty stay as they were.
void InstallBackendServices(World& world, BackendServices services);

}  // namespace engine
