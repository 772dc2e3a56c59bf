#pragma once

#include <string>

#include "engine/graphics/texture.hpp"

namespace engine {

struct ImageLoadResult {
    TextureHandle texture;  // null on failure
    std::string error;      // why it failed
};

// PNG files as textures, the way they look: the image's top row is the texture's last row (v = 1).
// The desktop backend provides these (one PNG library for the whole project).
ImageLoadResult LoadPng(const std::string& path);
// Writes atomically (a temporary file renamed over the target); false with `error` set on failure.
bool SavePng(const Texture& texture, const std::string& path, std::string* error = nullptr);
// Raw RGBA rows, row 0 at the bottom, saved so that the picture looks like the canvas.
bool SaveRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path,
                 std::string* error = nullptr);

}  // namespace engine
