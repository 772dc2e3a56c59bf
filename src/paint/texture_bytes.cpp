/*
 * Copies a texture's raw bytes, moving alpha from first to last place in ARGB32 pixels and leaving
 * other formats as they are; the column version transposes that copy.
 */
#include "paint/texture_bytes.hpp"

#include <cstddef>

namespace paint {

std::vector<std::uint8_t> ReadTextureRgba(const engine::Texture& texture) {
    const auto raw = texture.RawData();
    std::vector<std::uint8_t> rgba(raw.begin(), raw.end());
    if (texture.Format() == engine::TextureFormat::ARGB32) {
        // Reads from raw because the writes overwrite rgba: 255, 10, 20, 30 becomes 10, 20, 30,
        // 255.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            rgba[i] = raw[i + 1];
            rgba[i + 1] = raw[i + 2];
            rgba[i + 2] = raw[i + 3];
            rgba[i + 3] = raw[i];
        }
    }
    return rgba;
}

std::vector<std::uint8_t> ReadTextureRgbaByColumns(const engine::Texture& texture) {
    const std::vector<std::uint8_t> rows = ReadTextureRgba(texture);
    const auto width = static_cast<std::size_t>(texture.Width());
    const auto height = static_cast<std::size_t>(texture.Height());
    std::vector<std::uint8_t> columns(rows.size());
    for (std::size_t x = 0; x < width; ++x) {
        for (std::size_t y = 0; y < height; ++y) {
            // In a 3 x 2 texture, pixel (1, 0) moves from byte 4 to byte (1 * 2 + 0) * 4 = 8.
            const std::size_t from = (x + y * width) * 4;
            const std::size_t to = (x * height + y) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                columns[to + c] = rows[from + c];
            }
        }
    }
    return columns;
}

}  // namespace paint
