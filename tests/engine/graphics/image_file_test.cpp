/*
 * These tests write PNG files into a temporary folder and read them back through the engine's
 * loader, from disk and from memory. Good pictures must return with the same raw bytes. Damaged or
 * oversized input must give no texture and an error that names the file. Saving is also checked
 * for what it leaves on disk: no temporary file, and an existing picture kept when the save fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/image_file.hpp"

namespace {

namespace fs = std::filesystem;

class ImageFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so tests of this suite that run at the same time in
        // separate processes do not share files.
        dir_ = fs::temp_directory_path() /
               ("image_file_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short never reaches TearDown, so leftovers are removed here as well
        // before the folder is created.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(ImageFileTest, SavedPicturesLoadBackTheWayTheyLook) {
    auto texture = engine::MakeTexture(3, 2);
    // The two marked pixels sit in opposite corners and differ in colour, so a picture that comes
    // back upside down, mirrored or turned no longer matches byte for byte.
    texture->SetPixel(0, 0, {1.0f, 0.0f, 0.0f, 1.0f});  // bottom-left
    texture->SetPixel(2, 1, {0.0f, 0.0f, 1.0f, 0.5f});  // top-right
    std::string error;
    ASSERT_TRUE(engine::SavePng(*texture, PathOf("pic.png"), &error)) << error;
    const engine::ImageLoadResult loaded = engine::LoadPng(PathOf("pic.png"));
    ASSERT_TRUE(loaded.texture) << loaded.error;
    // The sizes are asserted first because the three-iterator std::equal below reads as many bytes
    // from the loaded texture as the original holds.
    ASSERT_EQ(loaded.texture->Width(), 3);
    ASSERT_EQ(loaded.texture->Height(), 2);
    EXPECT_TRUE(std::equal(texture->RawData().begin(), texture->RawData().end(),
                           loaded.texture->RawData().begin()));
    EXPECT_FALSE(fs::exists(PathOf("pic.png.tmp")));
}

TEST_F(ImageFileTest, BrokenFilesGiveAClearErrorAndNoTexture) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The truncated case needs the explicit length of 10, because its literal starts with a zero
    // byte and would otherwise become an empty string. With the signature it makes 18 bytes and
    // stops after two of the four width bytes.
    const Case cases[] = {
        {"empty.png", ""},
        {"text.png", "this is not a picture"},
        {"truncated.png", png + std::string("\0\0\0\rIHDR\0\0", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before LoadPng opens the file.
        std::ofstream(PathOf(c.name), std::ios::binary) << c.bytes;
        const engine::ImageLoadResult loaded = engine::LoadPng(PathOf(c.name));
        EXPECT_EQ(loaded.texture, nullptr);
        EXPECT_NE(loaded.error.find(c.name), std::string::npos) << loaded.error;
    }
    const engine::ImageLoadResult missing = engine::LoadPng(PathOf("missing.png"));
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_NE(missing.error.find("missing.png"), std::string::npos);
}

// A file of a few dozen bytes that declares a picture of 20000 x 20000 is refused by its header,
// before the decoder allocates the picture (1.5 GB).
TEST_F(ImageFileTest, AHugeDeclaredSizeIsRefusedBeforeDecoding) {
    // Sizes in a PNG header are big-endian: 0x4e20 is 78 * 256 + 32 = 20000, given once for the
    // width and once for the height. The explicit lengths keep the zero bytes in the string.
    const std::string huge = std::string("\x89PNG\r\n\x1a\n", 8) +
                             std::string("\0\0\0\rIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 21) +
                             std::string("\0\0\0\0", 4);  // a wrong CRC: never looked at
    std::ofstream(PathOf("huge.png"), std::ios::binary) << huge;
    const engine::ImageLoadResult loaded = engine::LoadPng(PathOf("huge.png"));
    EXPECT_EQ(loaded.texture, nullptr);
    EXPECT_NE(loaded.error.find("huge.png"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find("20000 x 20000 pixels is too large"), std::string::npos)
        << loaded.error;

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(huge.data());
    // No file has this name. It is passed so that the error can tell the caller which picture was
    // refused.
    const engine::ImageLoadResult fromMemory =
        engine::LoadPngFromMemory({bytes, huge.size()}, "brush.png");
    EXPECT_EQ(fromMemory.texture, nullptr);
    EXPECT_NE(fromMemory.error.find("brush.png"), std::string::npos) << fromMemory.error;
    EXPECT_NE(fromMemory.error.find("too large"), std::string::npos) << fromMemory.error;
}

TEST_F(ImageFileTest, PicturesInMemoryLoadLikeFiles) {
    auto texture = engine::MakeTexture(3, 2);
    texture->SetPixel(1, 0, {0.0f, 1.0f, 0.0f, 1.0f});
    ASSERT_TRUE(engine::SavePng(*texture, PathOf("pic.png")));
    std::ifstream file(PathOf("pic.png"), std::ios::binary);
    // istreambuf_iterator reads the raw characters without skipping whitespace, which a formatted
    // read would drop from the binary data.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    const engine::ImageLoadResult loaded = engine::LoadPngFromMemory(bytes, "pic.png");
    ASSERT_TRUE(loaded.texture) << loaded.error;
    EXPECT_TRUE(std::equal(texture->RawData().begin(), texture->RawData().end(),
                           loaded.texture->RawData().begin()));
}

TEST_F(ImageFileTest, AFailedSaveLeavesTheOldFileWhole) {
    auto texture = engine::MakeTexture(2, 2);
    std::string error;
    ASSERT_TRUE(engine::SavePng(*texture, PathOf("keep.png"), &error)) << error;
    const auto before = fs::file_size(PathOf("keep.png"));
    // A texture without pixels cannot be saved. The refusal has to come before the existing file
    // is touched, which the unchanged size below checks.
    const auto empty = engine::MakeTexture(0, 0);
    EXPECT_FALSE(engine::SavePng(*empty, PathOf("keep.png"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fs::file_size(PathOf("keep.png")), before);
    // A folder in the way of the file: the write fails and nothing is left behind.
    fs::create_directories(PathOf("taken.png"));
    EXPECT_FALSE(engine::SavePng(*texture, PathOf("taken.png"), &error));
    EXPECT_FALSE(fs::exists(PathOf("taken.png.tmp")));
}

}  // namespace
