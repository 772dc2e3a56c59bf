/*
 * These tests pin the size limits for textures at three places: the plain check functions, the
 * Texture class itself and the reader of PNG headers. Sizes just inside and just outside the
 * limits are compared, so that a huge declared size is turned down before memory is set aside for
 * its pixels.
 */
#include "engine/graphics/texture_limits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/png_header.hpp"
#include "engine/graphics/texture.hpp"

namespace engine {
namespace {

TEST(TextureLimits, SidesAndAreaAreBounded) {
    struct Case {
        std::int64_t width;
        std::int64_t height;
        bool fits;
    };
    // A side may reach 16384, and the area is bounded separately: 16384 x 4096 and 8192 x 8192
    // both make 67108864 pixels and fit, while one more row of 16384 does not. The case of 2 to
    // the power of 40 has only zeros in its low 32 bits, so narrowing it to a 32-bit int would
    // make it look like an empty side that fits.
    const Case cases[] = {
        {0, 0, true},         {1, 1, true},
        {1280, 800, true},    {16384, 4096, true},
        {4096, 16384, true},  {8192, 8192, true},
        {16385, 1, false},    {1, 16385, false},
        {16384, 4097, false}, {100000, 100000, false},
        {-1, 5, false},       {std::int64_t{1} << 40, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitsTextureLimits(c.width, c.height), c.fits) << c.width << " x " << c.height;
        const std::string refusal = TextureSizeRefusal(c.width, c.height);
        // The two functions differ on empty sizes: 0 x 0 is within the limits, yet it has a
        // refusal text because there is no picture in it.
        EXPECT_EQ(refusal.empty(), c.fits && c.width > 0 && c.height > 0)
            << c.width << " x " << c.height << ": " << refusal;
    }
}

// The texture itself refuses a size beyond the limits before it allocates anything, so that a
// caller that forgot to check gets a clear error instead of an out-of-memory abort.
TEST(TextureLimits, ATextureBeyondTheLimitsIsNeverAllocated) {
    EXPECT_THROW(Texture(100000, 100000), std::length_error);
    EXPECT_THROW(MakeTexture(16385, 2), std::length_error);
    Texture texture(4, 4);
    EXPECT_THROW(texture.Resize(20000, 20000), std::length_error);
    EXPECT_EQ(texture.Width(), 4) << "a refused resize changes nothing";
    EXPECT_EQ(texture.RawData().size(), 4u * 4u * 4u);
    EXPECT_NO_THROW(Texture(-3, 2)) << "negative sides still mean an empty texture";
}

// Builds the first 24 bytes of a PNG: the signature, the header chunk's length of 13, its type and
// the two sides. Nothing follows, so accepted cases also show that the check needs no more than
// this.
std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const std::uint32_t side : {width, height}) {
        // Writes the highest byte first, as PNG requires. 16384 is 0x4000 and becomes 0, 0, 0x40,
        // 0.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(side >> shift));
        }
    }
    return bytes;
}

TEST(PngHeader, TheDeclaredSizeIsCheckedBeforeDecoding) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* refusal;  // empty: accepted
    };
    std::vector<std::uint8_t> wrongChunk = PngStart(4, 4);
    // Index 12 is the first letter of the chunk type, after 8 signature bytes and 4 length bytes.
    wrongChunk[12] = 'X';
    std::vector<std::uint8_t> cut = PngStart(4, 4);
    // 18 bytes end in the middle of the width.
    cut.resize(18);
    const Case cases[] = {
        {"a small picture", PngStart(64, 32), ""},
        {"the largest allowed", PngStart(16384, 4096), ""},
        {"20000 x 20000", PngStart(20000, 20000), "too large"},
        {"one side too long", PngStart(16385, 1), "too large"},
        {"sides beyond 31 bits", PngStart(0xFFFFFFFFu, 0xFFFFFFFFu), "too large"},
        {"no pixels", PngStart(0, 7), "empty"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a'}, "not a PNG"},
        {"nothing", {}, "not a PNG"},
        {"cut in the header", cut, "ends inside its header"},
        {"another chunk first", wrongChunk, "image header"},
    };
    for (const Case& c : cases) {
        const std::string refusal = PngHeaderRefusal(c.bytes);
        // An accepted header needs the exact comparison, because searching for an empty string
        // succeeds in whatever refusal came back.
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(refusal, "") << c.name;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": " << refusal;
        }
    }
}

}  // namespace
}  // namespace engine
