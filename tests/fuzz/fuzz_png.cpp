// PNG loading through the engine's image loader on arbitrary bytes: a picture or a clear error,
// and never a picture beyond the texture limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/graphics/image_file.hpp"
#include "engine/graphics/texture_limits.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ImageLoadResult loaded =
        engine::LoadPngFromMemory(std::span(data, size), "fuzz.png");
    if (loaded.texture) {
        const engine::Texture& texture = *loaded.texture;
        if (!engine::FitsTextureLimits(texture.Width(), texture.Height()) ||
            texture.RawData().size() !=
                static_cast<std::size_t>(texture.Width()) * texture.Height() * 4u) {
            std::abort();
        }
    } else if (loaded.error.empty()) {
        std::abort();  // a failure always says why
    }
    return 0;
}
