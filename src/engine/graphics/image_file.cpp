/*
 * Reads PNG files or bytes into textures and writes textures or raw RGBA pixels back as PNG. Both
 * loaders check the first bytes, then let the decoder write straight into a texture made once the
 * size is known. Saving is a chain: SavePng reorders channels where needed, SaveRgbaPng encodes in
 * memory and then writes the file atomically. Rows are bottom first in memory in both directions.
 * Failures come back as text, in the result when loading and through an optional string when
 * saving.
 */
#include "engine/graphics/image_file.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/graphics/png_header.hpp"
#include "engine/graphics/texture_limits.hpp"
#include "engine/png/png_codec.hpp"
#include "engine/settings/atomic_file.hpp"

namespace engine {

namespace {

struct FileCloser {
    // unique_ptr skips its deleter for a null pointer, so a failed fopen does not reach fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The texture that the pixels are decoded straight into, made once the header gave the size.
struct TextureTarget {
    TextureHandle texture;

    // The callback captures this object's address, so the target must outlive the decoding; both
    // loaders keep it as a local.
    png::PixelTarget Target() {
        return [this](int width, int height, std::string& error) -> std::uint8_t* {
            // Runs before the texture is made, so a refused size costs no pixel memory.
            if (const std::string refusal = TextureSizeRefusal(width, height); !refusal.empty()) {
                error = refusal;
                return nullptr;
            }
            texture = MakeTexture(width, height);
            return texture->RawData().data();
        };
    }
};

ImageLoadResult Failure(const std::string& name, const std::string& reason) {
    return {nullptr, "cannot read image '" + name + "': " + reason};
}

ImageLoadResult Loaded(TextureHandle texture, const std::string& name) {
    // Drops the folder and the last extension: "ui/button.png" becomes "button".
    texture->name = std::filesystem::path(name).stem().string();
    return {std::move(texture), {}};
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

}  // namespace

ImageLoadResult LoadPng(const std::string& path) {
    {
        // The header is checked before the decoder sees the file, so that a small file declaring
        // a huge picture is refused by its first bytes.
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
        if (!file) {
            return Failure(path, "cannot open the file");
        }
        std::array<std::uint8_t, kPngHeaderBytes> header{};
        const std::size_t got = std::fread(header.data(), 1, header.size(), file.get());
        // Passes only the bytes really read, so a short file is not judged by the zeros that fill
        // the array.
        if (const std::string refusal = PngHeaderRefusal(std::span(header.data(), got));
            !refusal.empty()) {
            return Failure(path, refusal);
        }
    }
    // The block above has closed its file by now; DecodeFile is given the path, not the handle.
    TextureTarget target;
    std::string error;
    if (!png::DecodeFile(path, png::RowOrder::BottomFirst, target.Target(), error)) {
        return Failure(path, error);
    }
    return Loaded(std::move(target.texture), path);
}

ImageLoadResult LoadPngFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    // The min keeps first() within its precondition: a 3-byte buffer passes 3 bytes on.
    if (const std::string refusal =
            PngHeaderRefusal(bytes.first(std::min(bytes.size(), kPngHeaderBytes)));
        !refusal.empty()) {
        return Failure(name, refusal);
    }
    TextureTarget target;
    std::string error;
    if (!png::Decode(bytes, png::RowOrder::BottomFirst, target.Target(), error)) {
        return Failure(name, error);
    }
    return Loaded(std::move(target.texture), name);
}

bool EncodeRgbaPng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
                   std::string* error) {
    std::string reason;
    if (!png::Encode(rgba, width, height, png::RowOrder::BottomFirst, out, reason)) {
        SetError(error, "cannot encode the picture: " + reason);
        return false;
    }
    return true;
}

bool SaveRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path,
                 std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "cannot save an empty image to '" + path + "'");
        return false;
    }
    std::vector<std::uint8_t> encoded;
    if (!EncodeRgbaPng(rgba, width, height, encoded, error)) {
        return false;
    }
    // A returned value means failure and holds the reason. Encoding has finished by now, so an
    // encoding error leaves the path untouched.
    if (const auto failure = WriteFileAtomically(
            path,
            std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()))) {
        SetError(error, "cannot write '" + path + "': " + *failure);
        return false;
    }
    return true;
}

bool SavePng(const Texture& texture, const std::string& path, std::string* error) {
    if (texture.Format() == TextureFormat::RGBA32) {
        return SaveRgbaPng(texture.RawData().data(), texture.Width(), texture.Height(), path,
                           error);
    }
    std::vector<std::uint8_t> rgba(texture.RawData().size());
    const auto src = texture.RawData();
    // Formats other than RGBA32 are read as alpha first: bytes 255, 10, 20, 30 become 10, 20, 30,
    // 255.
    for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
        rgba[i] = src[i + 1];
        rgba[i + 1] = src[i + 2];
        rgba[i + 2] = src[i + 3];
        rgba[i + 3] = src[i];
    }
    return SaveRgbaPng(rgba.data(), texture.Width(), texture.Height(), path, error);
}

}  // namespace engine
