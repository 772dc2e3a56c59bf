/*
 * Turns a size into the text of a refusal, or into an empty text when it is allowed. Empty sides
 * are tested first because FitsTextureLimits accepts 0, so 0 x 5 is refused here.
 */
#include "engine/graphics/texture_limits.hpp"

namespace engine {

std::string TextureSizeRefusal(std::int64_t width, std::int64_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) {
        return "a picture of " + size + " pixels is empty; each side must be at least 1";
    }
    if (!FitsTextureLimits(width, height)) {
        return "a picture of " + size + " pixels is too large; each side may be at most " +
               std::to_string(kMaxTextureSide) + " and the area at most " +
               std::to_string(kMaxTexturePixels) + " pixels";
    }
    return {};
}

}  // namespace engine
