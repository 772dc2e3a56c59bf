// The same codec on stb_image and stb_image_write, for the browser build, which has no libpng.
// It decodes into its own buffer and copies into the target (one copy more than libpng), and it
// does not check the chunks' CRCs.
#include "engine/png/png_codec.hpp"

#include <cstdio>
#include <cstring>
#include <memory>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::png {

namespace {

// The deleter takes void*, so that one unique_ptr type can own either the 8-bit or the 16-bit
// buffer that stb returns.
struct StbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

// Goes over the bytes twice: the header gives the size to ask the target for, then the whole
// picture is decoded and copied row by row. The target's buffer is written only after decoding has
// succeeded, so a broken file leaves it untouched.
bool DecodeWithStb(std::span<const std::uint8_t> file, RowOrder order, const PixelTarget& target,
                   std::string& error) {
    // stb takes the length as an int; a larger size would turn negative or wrap in the cast below.
    if (file.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "the file is too large";
        return false;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = static_cast<int>(file.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0) {
        error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "not a PNG";
        return false;
    }
    // The target is asked for first, so that a refused size costs no decoding.
    std::uint8_t* pixels = target(width, height, error);
    // The target has already put its reason in `error`, so it is left as it is.
    if (pixels == nullptr) {
        return false;
    }
    // Deep pictures are loaded as 16-bit samples because stb's own reduction to 8 bits keeps just
    // the high byte, without rounding.
    const bool wide = stbi_is_16_bit_from_memory(bytes, length) != 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    std::unique_ptr<void, StbFree> decoded(
        wide ? static_cast<void*>(
                   stbi_load_16_from_memory(bytes, length, &width, &height, &channels, 4))
             : static_cast<void*>(
                   stbi_load_from_memory(bytes, length, &width, &height, &channels, 4)));
    if (!decoded) {
        error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    const std::size_t rowSamples = static_cast<std::size_t>(width) * 4u;
    for (int y = 0; y < height; ++y) {
        // With 3 rows and BottomFirst, decoded row 0 goes to slot 2 and row 2 to slot 0.
        const int slot = order == RowOrder::TopFirst ? y : height - 1 - y;
        std::uint8_t* row = pixels + static_cast<std::size_t>(slot) * rowSamples;
        if (wide) {
            // 16 bits to 8, rounded to the nearest (as libpng does).
            const auto* source = static_cast<const std::uint16_t*>(decoded.get()) +
                                 static_cast<std::size_t>(y) * rowSamples;
            for (std::size_t i = 0; i < rowSamples; ++i) {
                // A sample of 200 gives (51000 + 32767) / 65535 = 1, where its high byte would be
                // 0; 65535 gives 255. The largest product still fits 32 bits.
                row[i] = static_cast<std::uint8_t>((source[i] * 255u + 32767u) / 65535u);
            }
        } else {
            std::memcpy(row,
                        static_cast<const std::uint8_t*>(decoded.get()) +
                            static_cast<std::size_t>(y) * rowSamples,
                        rowSamples);
        }
    }
    return true;
}

// stb's write callback: `context` is the caller's vector, and the bytes go behind whatever it
// already holds.
void AppendTo(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool Decode(std::span<const std::uint8_t> file, RowOrder order, const PixelTarget& target,
            std::string& error) {
    return DecodeWithStb(file, order, target, error);
}

bool DecodeFile(const std::string& path, RowOrder order, const PixelTarget& target,
                std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // The last piece may be short, so only the `got` bytes just read are added.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return DecodeWithStb(bytes, order, target, error);
}

bool Encode(const std::uint8_t* rgba, int width, int height, RowOrder order,
            std::vector<std::uint8_t>& out, std::string& error, EncodeOptions options) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        error = "an empty picture";
        return false;
    }
    // These are global variables of stb, so both are set before every write; otherwise the options
    // of an earlier call would stay in force. A filter of -1 lets stb choose one for each row.
    stbi_write_png_compression_level = options.compressionLevel;
    stbi_write_force_png_filter = options.adaptiveFilters ? -1 : 2;  // 2: the "up" filter
    const int stride = width * 4;
    const bool bottomFirst = order == RowOrder::BottomFirst;
    // For 2 x 3 pixels the stride is 8: BottomFirst starts at byte 16 and steps by -8 to 8 and 0.
    const std::uint8_t* first =
        bottomFirst ? rgba + static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride)
                    : rgba;
    // A negative stride walks the rows from the last in memory to the first.
    if (stbi_write_png_to_func(&AppendTo, &out, width, height, 4, first,
                               bottomFirst ? -stride : stride) == 0) {
        error = "cannot encode the picture";
        return false;
    }
    return true;
}

}  // namespace engine::png
