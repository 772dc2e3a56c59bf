#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/texture.hpp"

namespace paint {

// The pixels of a texture as RGBA bytes, row-major from row 0 (v = 0): each float colour channel
// c becomes c × 255 truncated toward zero. The texture's bytes are copied (and reordered for
// ARGB), which gives exactly those bytes without a float conversion per channel.
std::vector<std::uint8_t> ReadTextureRgba(const engine::Texture& texture);

// The same bytes stored column after column: pixel (x, y) at (x × height + y) × 4.
std::vector<std::uint8_t> ReadTextureRgbaByColumns(const engine::Texture& texture);

}  // namespace paint
