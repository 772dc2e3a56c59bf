/*
 * Moves each service that is filled in to the world, one by one.
 */
#include "engine/backends/backend_services.hpp"

#include "engine/core/world.hpp"

namespace engine {

void InstallBackendServices(World& world, BackendServices services) {
    if (services.platform) {
        world.SetPlatform(std::move(services.platform));
    }
    if (services.settings) {
        world.SetSettings(std::move(services.settings));
    }
    // Only the plain pointer is handed on, so the audio system must outlive the world's use of it.
    if (services.audio != nullptr) {
        world.SetAudio(services.audio);
    }
    if (services.images) {
        world.Assets().SetImageLoader(std::move(services.images));
    }
}

}  // namespace engine
