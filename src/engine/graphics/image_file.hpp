#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/graphics/texture.hpp"

namespace engine {

struct ImageLoadResult {
    TextureHandle texture;  // null on failure
    std::string error;      // why it failed
};

// PNG files as textures, the way they look: the image's top row is the texture's last row (v = 1).
// The desktop backend provides these (one PNG library for the whole project). Other formats are
// refused, and so is a picture beyond the texture limits (texture_limits.hpp), by its header
// before any pixel is decoded.
ImageLoadResult LoadPng(const std::string& path);
// The same for the bytes of a PNG file in memory; `name` stands for the file in errors.
ImageLoadResult LoadPngFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);
// Writes atomically (a temporary file renamed over the target); false with `error` set on failure.
bool SavePng(const Texture& texture, const std::string& path, std::string* error = nullptr);
// Raw RGBA rows, row 0 at the bottom, saved so that the picture looks like the canvas.
bool SaveRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path,
                 std::string* error = nullptr);

}  // namespace engine
