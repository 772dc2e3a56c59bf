/*
 * Judges a PNG from its first bytes alone, without decoding any picture data. The signature is
 * tested before the length, so a short file of another kind is reported as no PNG and not as a
 * truncated one. The declared sides then go to TextureSizeRefusal, whose text is the result.
 */
#include "engine/graphics/png_header.hpp"

#include <algorithm>
#include <array>

#include "engine/graphics/texture_limits.hpp"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 8> kHeaderChunk = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};

// Each byte is widened before its shift, so a high first byte cannot overflow a signed int; bytes
// 0, 0, 4, 0 give 1024.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

std::string PngHeaderRefusal(std::span<const std::uint8_t> firstBytes) {
    if (firstBytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), firstBytes.begin())) {
        return "not a PNG file";
    }
    if (firstBytes.size() < kPngHeaderBytes) {
        return "the PNG file ends inside its header";
    }
    if (!std::equal(kHeaderChunk.begin(), kHeaderChunk.end(), firstBytes.begin() + 8)) {
        return "the PNG file does not begin with its image header";
    }
    // PNG sides are below 2^31 by the format; larger values are broken headers.
    const std::int64_t width = BigEndian32(firstBytes.subspan(16, 4));
    const std::int64_t height = BigEndian32(firstBytes.subspan(20, 4));
    return TextureSizeRefusal(width, height);
}

}  // namespace engine
