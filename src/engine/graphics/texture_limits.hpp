#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The largest picture the engine makes or loads: each side at most 16384 pixels and at most
// 64 M pixels in all (a 4K tablet's canvas has 8 M). A size from outside (a file, a script, the
// command line) is checked against these before anything is allocated for it.
inline constexpr std::int64_t kMaxTextureSide = 16384;
inline constexpr std::int64_t kMaxTexturePixels = std::int64_t{64} * 1024 * 1024;

// Whether a picture of width x height fits the limits; sides of 0 fit (an empty picture).
constexpr bool FitsTextureLimits(std::int64_t width, std::int64_t height) {
    return width >= 0 && height >= 0 && width <= kMaxTextureSide && height <= kMaxTextureSide &&
           width * height <= kMaxTexturePixels;
}

// Why a picture of width x height cannot be made: empty when it can, both sides being positive.
std::string TextureSizeRefusal(std::int64_t width, std::int64_t height);

}  // namespace engine
