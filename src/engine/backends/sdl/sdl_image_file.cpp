/*
 * Loads PNG images into textures and saves pixels as PNG through SDL_image. LoadPng and
 * LoadPngFromMemory differ only in the stream they open and share LoadPngFrom; SavePng brings the
 * bytes into RGBA order if needed and ends in SaveRgbaPng. An SDL surface starts with the top row
 * and a texture with the bottom one, so loading and saving both flip the rows. Failures come back
 * as text, in the load result or through the optional `error` pointer.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/graphics/image_file.hpp"
#include "engine/graphics/png_header.hpp"
#include "engine/graphics/texture_limits.hpp"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwDeleter>;

// Decodes the PNG in `rw` (left at its start); `name` names it in errors. The header's size is
// checked first, so that a small file declaring a huge picture is refused before decoding.
ImageLoadResult LoadPngFrom(SDL_RWops* rw, const std::string& name) {
    std::array<std::uint8_t, kPngHeaderBytes> header{};
    const std::size_t got = SDL_RWread(rw, header.data(), 1, header.size());
    // A file shorter than the header yields fewer bytes, and only those actually read are passed
    // to the check.
    if (const std::string refusal = PngHeaderRefusal(std::span(header.data(), got));
        !refusal.empty()) {
        return {nullptr, "cannot read image '" + name + "': " + refusal};
    }
    // Reading the header moved the stream forward, and the decoder needs the picture from its
    // first byte.
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        return {nullptr, "cannot read image '" + name + "': " + SDL_GetError()};
    }
    // The 0 tells SDL_image to leave the stream open; the caller's RwPtr closes it, and closing it
    // here as well would free it twice.
    SurfacePtr loaded(IMG_LoadTyped_RW(rw, 0, "PNG"));
    if (!loaded) {
        return {nullptr, "cannot read image '" + name + "': " + IMG_GetError()};
    }
    // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as
    // R, G, B, A.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba) {
        return {nullptr, "cannot convert image '" + name + "': " + SDL_GetError()};
    }
    const int w = rgba->w;
    const int h = rgba->h;
    // The size is tested again on the decoded surface, before a texture of that size is allocated.
    if (const std::string refusal = TextureSizeRefusal(w, h); !refusal.empty()) {
        return {nullptr, "cannot read image '" + name + "': " + refusal};
    }
    auto texture = MakeTexture(w, h);
    std::span<std::uint8_t> dst = texture->RawData();
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one by one because the surface may pad each row up to its pitch, while
    // texture rows are packed. With h = 3, image row 0 goes to byte offset 2 * rowBytes.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4u;
    for (int y = 0; y < h; ++y) {
        // Image row y (from the top) becomes texture row h - 1 - y (from the bottom).
        const std::uint8_t* srcRow = src + static_cast<std::size_t>(y) * rgba->pitch;
        std::copy(srcRow, srcRow + rowBytes,
                  dst.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * rowBytes));
    }
    texture->name = std::filesystem::path(name).stem().string();
    return {texture, {}};
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

}  // namespace

ImageLoadResult LoadPng(const std::string& path) {
    RwPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) {
        return {nullptr, "cannot read image '" + path + "': " + SDL_GetError()};
    }
    return LoadPngFrom(rw.get(), path);
}

ImageLoadResult LoadPngFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    // SDL takes the size as an int, so it is capped at the largest one instead of turning
    // negative. The bytes are read in place, and must stay valid until this function returns.
    RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<std::size_t>(
                                                  bytes.size(), std::size_t{0x7fffffff}))));
    // An empty span ends up here, since SDL refuses a memory stream of size 0.
    if (!rw) {
        return {nullptr, "cannot read image '" + name + "': " + SDL_GetError()};
    }
    return LoadPngFrom(rw.get(), name);
}

// Expects tightly packed RGBA rows, bottom row first, and width * height * 4 readable bytes at
// `rgba`.
bool SaveRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path,
                 std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "cannot save an empty image to '" + path + "'");
        return false;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!surface) {
        SetError(error, std::string("cannot create image: ") + SDL_GetError());
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    auto* dst = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        // With a height of 3, surface row 0 is taken from source row 2, the top of the picture.
        const std::uint8_t* srcRow = rgba + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        std::copy(srcRow, srcRow + rowBytes, dst + static_cast<std::size_t>(y) * surface->pitch);
    }
    // The picture is written beside its target and then renamed over it, so a failed write leaves
    // an existing file at `path` as it was.
    const std::string temporary = path + ".tmp";
    if (IMG_SavePNG(surface.get(), temporary.c_str()) != 0) {
        SetError(error, "cannot write '" + temporary + "': " + IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        SetError(error, "cannot replace '" + path + "': " + ec.message());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool SavePng(const Texture& texture, const std::string& path, std::string* error) {
    if (texture.Format() == TextureFormat::RGBA32) {
        return SaveRgbaPng(texture.RawData().data(), texture.Width(), texture.Height(), path,
                           error);
    }
    // Any format but RGBA32 is taken to have alpha first, so each pixel's bytes move round by one:
    // 255, 10, 20, 30 becomes 10, 20, 30, 255. The copy leaves the texture itself unchanged.
    std::vector<std::uint8_t> rgba(texture.RawData().size());
    const auto src = texture.RawData();
    for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
        rgba[i] = src[i + 1];
        rgba[i + 1] = src[i + 2];
        rgba[i + 2] = src[i + 3];
        rgba[i + 3] = src[i];
    }
    return SaveRgbaPng(rgba.data(), texture.Width(), texture.Height(), path, error);
}

}  // namespace engine
