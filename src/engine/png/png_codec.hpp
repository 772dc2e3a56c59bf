#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// PNG reading and writing on libpng, for every part of the program that stores or loads pictures.
// It knows nothing of textures or limits: the caller decides, once the header is read, whether to
// take the picture and where its pixels go.
namespace engine::png {

// Which picture row comes first in the caller's buffer: the top one (as in the file) or the
// bottom one (as textures keep them).
enum class RowOrder { TopFirst, BottomFirst };

// Asked once the header is read: the buffer of width * height * 4 bytes that the RGBA pixels are
// decoded straight into, or null (with the reason in `error`) to refuse the picture.
using PixelTarget = std::function<std::uint8_t*(int width, int height, std::string& error)>;

// Decodes a PNG of any colour type, bit depth and interlacing, and any kind of transparency
// (alpha channel, a palette's tRNS, a transparent grey or colour), into 8-bit RGBA: 16-bit samples
// are rounded to 8 bits, grey is spread over r, g and b, and a picture without transparency gets
// an opaque alpha. False with `error` set when the bytes are not a complete, valid PNG or the
// target refused it; the target's buffer may then hold part of the picture.
bool Decode(std::span<const std::uint8_t> file, RowOrder order, const PixelTarget& target,
            std::string& error);
// The same, reading the file at `path` as it goes (no copy of the file in memory).
bool DecodeFile(const std::string& path, RowOrder order, const PixelTarget& target,
                std::string& error);

// How hard the encoder works: zlib's level 1 with the "up" filter on every row writes a painting
// about five times faster than the usual level 6 with adaptive filters, for files about a third
// larger (bench/png_codec.cpp measures both).
struct EncodeOptions {
    int compressionLevel = 1;
    bool adaptiveFilters = false;
};

// Encodes width x height RGBA pixels (rows without padding) as an 8-bit RGBA PNG appended to
// `out`. False with `error` set on an empty picture or a failure of the encoder.
bool Encode(const std::uint8_t* rgba, int width, int height, RowOrder order,
            std::vector<std::uint8_t>& out, std::string& error, EncodeOptions options = {});

}  // namespace engine::png
