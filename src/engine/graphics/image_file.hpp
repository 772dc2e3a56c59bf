#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/texture.hpp"

namespace engine {

struct ImageLoadResult {
    TextureHandle texture;  // null on failure
    std::string error;      // why it failed
};

// PNG files as textures, the way they look: the image's top row is the texture's last row (v = 1).
// Every valid PNG loads (any colour type, bit depth, interlacing and transparency), decoded
// straight into the texture (engine/png). Other formats are refused, and so is a picture beyond
// the texture limits (texture_limits.hpp), by its header before any pixel is decoded.
ImageLoadResult LoadPng(const std::string& path);
// The same for the bytes of a PNG file in memory; `name` stands for the file in errors.
ImageLoadResult LoadPngFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);
// Writes atomically (a temporary file renamed over the target); false with `error` set on failure.
bool SavePng(const Texture& texture, const std::string& path, std::string* error = nullptr);
// Raw RGBA rows, row 0 at the bottom, saved so that the picture looks like the canvas.
bool SaveRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path,
                 std::string* error = nullptr);
// The PNG file of raw RGBA rows (row 0 at the bottom), appended to `out`; for stores that write
// the bytes themselves.
bool EncodeRgbaPng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
                   std::string* error = nullptr);

}  // namespace engine
