/*
 * Reads the length of Ogg Vorbis sounds, from a path or from bytes in memory, and compares it with
 * the known lengths of the game's own sounds. The second test damages a copy of the music in
 * several ways and expects 0.0 instead of a length.
 */
#include "engine/audio/ogg_vorbis_length.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(FP_SOURCE_DIR) / "assets" / "sounds";

std::vector<unsigned char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OggVorbisLength, TheGamesSoundsTellTheirLengthFromTheHeadersAlone) {
    EXPECT_NEAR(engine::OggVorbisFileSeconds(kSounds / "music.ogg"), 32.0, 1e-6);
    EXPECT_NEAR(engine::OggVorbisFileSeconds(kSounds / "click.ogg"), 0.09, 1e-4);
    EXPECT_NEAR(engine::OggVorbisFileSeconds(kSounds / "draw_bubbles.ogg"), 2.4, 1e-4);
    EXPECT_NEAR(engine::OggVorbisSeconds(Bytes(kSounds / "draw_brush.ogg")), 2.0, 1e-4);
}

TEST(OggVorbisLength, WhatIsNotAWholeOggVorbisStreamHasNoLength) {
    const std::vector<unsigned char> music = Bytes(kSounds / "music.ogg");
    // The cuts and byte offsets below index into this buffer, and span's first() must not ask for
    // more than there is.
    ASSERT_GT(music.size(), 4096u);
    EXPECT_EQ(engine::OggVorbisSeconds({}), 0.0);
    EXPECT_EQ(engine::OggVorbisSeconds(std::span(music).first(20)), 0.0) << "cut in the header";
    std::vector<unsigned char> noise(5000, 'O');
    EXPECT_EQ(engine::OggVorbisSeconds(noise), 0.0);
    // Byte 26 holds the number of one-byte segment sizes, so the data starts at 27 + music[26].
    // The + 1 passes the packet type byte and lands on the first letter of "vorbis".
    std::vector<unsigned char> notVorbis = music;
    // The first page's data, after its 27-byte header and segment table, names the codec.
    notVorbis[27 + music[26] + 1] = 'X';
    EXPECT_EQ(engine::OggVorbisSeconds(notVorbis), 0.0) << "an Ogg stream of another codec";
    EXPECT_EQ(engine::OggVorbisFileSeconds(kSounds / "no_such_sound.ogg"), 0.0);

    // Cut short: the whole pages still tell how far the stream plays.
    const double cut = engine::OggVorbisSeconds(std::span(music).first(music.size() / 2));
    // The bounds are wide because half the bytes need not be half the seconds.
    EXPECT_GT(cut, 5.0);
    EXPECT_LT(cut, 32.0);
}

}  // namespace
