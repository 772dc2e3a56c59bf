#pragma once

#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/backends/backend_services.hpp"
#include "engine/core/platform_services.hpp"
#include "engine/settings/memory_settings_store.hpp"

namespace engine {

// The headless backend's services: what a World starts with, for tests and tools. The audio
// system is owned by the caller (keep it alive as long as the world uses it); pictures are not
// decoded headless (a test that needs them installs the desktop backend's LoadPng).
inline BackendServices HeadlessBackendServices(HeadlessAudioSystem& audio) {
    BackendServices services;
    services.platform = std::make_unique<HeadlessPlatformServices>();
    services.settings = std::make_unique<MemorySettingsStore>();
    services.audio = &audio;
    return services;
}

}  // namespace engine
