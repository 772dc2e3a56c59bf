#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// A PNG file starts with an 8-byte signature and the IHDR chunk (length, type, width, height, ...);
// these are the bytes up to the end of the height.
inline constexpr std::size_t kPngHeaderBytes = 24;

// Why the first bytes of a file do not start a PNG picture that the engine may load: not a PNG,
// a broken header, or a declared size beyond the texture limits. Empty when they do.
std::string PngHeaderRefusal(std::span<const std::uint8_t> firstBytes);

}  // namespace engine
