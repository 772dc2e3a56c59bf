// A texture that reads its pixels from an owner's buffer in place: what it reads while it
// shares, and that nothing written through the texture reaches the owner's bytes.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/texture.hpp"

namespace fp::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Filled(std::size_t size, std::uint8_t value) {
    return Bytes(size, value);
}

Bytes Read(const engine::Texture& texture) {
    const auto bytes = texture.RawData();
    return {bytes.begin(), bytes.end()};
}

TEST(TextureSharedBytesTest, ASharingTextureReadsTheOwnersBytesWhereverTheyMove) {
    engine::Texture texture(2, 2);
    Bytes owner = Filled(16, 7);
    ASSERT_TRUE(texture.ShareBytes(owner));
    EXPECT_TRUE(texture.SharesBytesOf(owner));
    EXPECT_EQ(texture.RawData().data(), owner.data());
    owner[5] = 99;
    EXPECT_EQ(texture.GetPixel(1, 0).g, 99.0f / 255.0f);

    // A swap or a reallocation moves the bytes; the texture follows the vector.
    Bytes other = Filled(16, 3);
    std::swap(owner, other);
    EXPECT_EQ(Read(texture), Filled(16, 3));
    owner.shrink_to_fit();
    owner.reserve(1000);
    EXPECT_EQ(texture.RawData().data(), owner.data());

    // While the sizes differ it reads its own bytes, never past the owner's.
    owner.resize(8);
    EXPECT_EQ(texture.RawData().size(), 16u);
    EXPECT_NE(texture.RawData().data(), owner.data());
}

TEST(TextureSharedBytesTest, AnOwnerOfAnotherSizeIsRefused) {
    engine::Texture texture(2, 2);
    Bytes owner = Filled(12, 1);
    EXPECT_FALSE(texture.ShareBytes(owner));
    EXPECT_FALSE(texture.SharesBytesOf(owner));
    EXPECT_EQ(Read(texture), Filled(16, 0));
}

TEST(TextureSharedBytesTest, StoppingKeepsTheLastSharedBytesAndLeavesTheOwnerAlone) {
    engine::Texture texture(2, 2);
    Bytes owner = Filled(16, 5);
    ASSERT_TRUE(texture.ShareBytes(owner));
    texture.StopSharing();
    owner.assign(16, 9);
    EXPECT_FALSE(texture.SharesBytesOf(owner));
    EXPECT_EQ(Read(texture), Filled(16, 5));
}

// Each write through the texture's own calls takes the texture off the owner's bytes first.
TEST(TextureSharedBytesTest, WritesThroughTheTextureNeverReachTheOwner) {
    struct Case {
        const char* write;
        void (*apply)(engine::Texture&);
        Bytes expected;  // what the texture then reads (2 x 2 unless resized)
    };
    static const Bytes ones = Filled(16, 1);
    const std::vector<Case> cases{
        {"LoadRawTextureData", [](engine::Texture& t) { t.LoadRawTextureData(ones); }, ones},
        {"SetPixel",
         [](engine::Texture& t) {
             t.SetPixel(0, 0, {0.0f, 0.0f, 0.0f, 0.0f});
         },
         [] {
             Bytes b = Filled(16, 5);
             b[0] = b[1] = b[2] = b[3] = 0;
             return b;
         }()},
        {"SetPixels",
         [](engine::Texture& t) {
             const std::vector<engine::ColorF> colours(4, {1.0f, 1.0f, 1.0f, 1.0f});
             t.SetPixels(colours);
         },
         Filled(16, 255)},
        {"Resize", [](engine::Texture& t) { t.Resize(1, 1); }, Filled(4, 0)},
        {"ResizeForOverwrite",
         [](engine::Texture& t) {
             const engine::Texture::RawBytes old = t.ResizeForOverwrite(1, 2);
             // The old bytes handed back are the shared ones it was reading.
             ASSERT_EQ(old.size(), 16u);
             ASSERT_EQ(old[0], 5);
             std::copy(old.begin(), old.begin() + 8, t.RawData().begin());
         },
         Filled(8, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        engine::Texture texture(2, 2);
        Bytes owner = Filled(16, 5);
        ASSERT_TRUE(texture.ShareBytes(owner));
        c.apply(texture);
        EXPECT_FALSE(texture.SharesBytesOf(owner));
        EXPECT_EQ(owner, Filled(16, 5));
        EXPECT_EQ(Read(texture), c.expected);
    }
}

TEST(TextureSharedBytesTest, LoadingTheSharedBytesThemselvesKeepsThem) {
    engine::Texture texture(2, 2);
    Bytes owner = Filled(16, 4);
    ASSERT_TRUE(texture.ShareBytes(owner));
    EXPECT_TRUE(texture.LoadRawTextureData(owner));
    owner.assign(16, 8);
    EXPECT_EQ(Read(texture), Filled(16, 4));
}

TEST(TextureSharedBytesTest, ACopyHoldsTheBytesItWasMadeFromAndSharesNothing) {
    engine::Texture texture(2, 2);
    Bytes owner = Filled(16, 6);
    ASSERT_TRUE(texture.ShareBytes(owner));
    const engine::Texture copy(texture);
    engine::Texture assigned(1, 1);
    assigned = texture;
    owner.assign(16, 2);
    for (const engine::Texture* t : {&copy, static_cast<const engine::Texture*>(&assigned)}) {
        EXPECT_FALSE(t->SharesBytesOf(owner));
        EXPECT_EQ(Read(*t), Filled(16, 6));
    }
    EXPECT_EQ(Read(texture), Filled(16, 2));
}

}  // namespace
}  // namespace fp::test
