/*
 * Checks the PNG decoder and encoder against pictures whose right answer is worked out separately.
 * MakePicture generates samples and derives the expected RGBA from them, Picture::File lays out
 * the same samples as a PNG through TestPngWriter, and DecodeBytes runs the library on the result
 * for the tests to compare. Where the `convert` command runs, ImageMagick decodes the same file as
 * a second opinion. The remaining tests cover row order, an encode and decode round trip, damaged
 * files and a caller that refuses the target buffer.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/png/png_codec.hpp"

namespace {

namespace png = engine::png;
namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// A small PNG writer of its own, independent of the library under test: every colour type, bit
// depth, Adam7 interlacing and tRNS, with the image data in stored (uncompressed) deflate blocks.
class TestPngWriter {
  public:
    // Works on the raw CRC register: the caller passes the starting value and inverts the result
    // itself. Chunk starts with all ones and takes the complement, as PNG requires.
    static std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
        for (std::size_t i = 0; i < size; ++i) {
            crc ^= data[i];
            for (int k = 0; k < 8; ++k) {
                // The subtraction yields all ones when the low bit is set and zero otherwise, so
                // the polynomial is mixed in without a branch.
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        return crc;
    }

    // The length counts the data alone, while the CRC covers the type and the data; that is why
    // both are joined in `typed` first. Chunks land in the file in the order of the calls, and
    // `type` must hold at least four characters.
    void Chunk(const char* type, const Bytes& data) {
        Put32(static_cast<std::uint32_t>(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        Put32(~Crc(typed.data(), typed.size(), 0xFFFFFFFFu));
    }

    // Wraps the bytes in a zlib stream without compressing: a two-byte header, stored deflate
    // blocks, then the Adler-32 of the raw bytes.
    static Bytes Stored(const Bytes& raw) {
        // A zlib header read as one big-endian number must be a multiple of 31: 0x7801 is 30721,
        // or 31 * 991.
        Bytes z = {0x78, 0x01};
        std::size_t at = 0;
        // The body runs at least once, so empty input still gets one final block of length zero; a
        // deflate stream needs a final block.
        do {
            // A stored block has a 16-bit length, so 70000 bytes would become blocks of 65535 and
            // 4465, with only the second marked final.
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
            z.push_back(at + n == raw.size() ? 1 : 0);
            z.push_back(static_cast<std::uint8_t>(n & 0xFF));
            z.push_back(static_cast<std::uint8_t>(n >> 8));
            // Deflate repeats the length as its one's complement, and a decoder rejects the block
            // when the two disagree. Both are low byte first, unlike the numbers of PNG itself.
            z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
            z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
            z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                     raw.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        } while (at < raw.size());
        // Adler-32: `a` starts at 1 and sums the bytes, `b` sums the successive values of `a`. `b`
        // goes into the high half, and the checksum is written high byte first.
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t v : raw) {
            a = (a + v) % 65521;
            b = (b + a) % 65521;
        }
        const std::uint32_t adler = (b << 16) | a;
        for (int s = 24; s >= 0; s -= 8) {
            z.push_back(static_cast<std::uint8_t>(adler >> s));
        }
        return z;
    }

    void Put32(std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) {
            out.push_back(static_cast<std::uint8_t>(v >> s));
        }
    }

    // Begins with the PNG signature, so a new writer is ready for its first chunk.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
};

// tRNS stores a colour sample in two bytes, high byte first, even when the picture's depth is
// below 16.
Bytes Be16(unsigned v) {
    return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// One test picture: its samples as the file stores them, and what every pixel must decode to.
struct Picture {
    int width = 0;
    int height = 0;
    // The PNG numbers: 0 grey, 2 RGB, 3 palette index, 4 grey with alpha, 6 RGBA.
    int colorType = 0;
    int depth = 8;
    bool interlaced = false;
    // Row by row from the top, width * height entries. Only the first Channels() values of an
    // entry reach the file.
    std::vector<std::array<unsigned, 4>> samples;  // per pixel, as many as the colour type has
    std::vector<std::array<unsigned, 3>> palette;
    std::optional<std::array<unsigned, 3>> transparentColor;  // grey (first) or r, g, b
    // One alpha per palette entry, starting at entry 0. It may be shorter than the palette, and
    // when empty no tRNS chunk is written for it.
    std::vector<unsigned> paletteAlpha;
    Bytes expected;  // RGBA, top row first

    int Channels() const {
        switch (colorType) {
            case 0:
            case 3:
                return 1;
            case 2:
                return 3;
            case 4:
                return 2;
            default:
                return 4;
        }
    }

    // Builds one scanline of `count` pixels, starting at column x0 and stepping by dx. A plain
    // picture uses 0 and 1; an Adam7 pass picks its own columns, and the last one must still lie
    // inside the width.
    Bytes Row(int y, int x0, int dx, int count) const {
        Bytes row = {0};  // filter: none
        unsigned acc = 0;
        int bits = 0;
        for (int i = 0; i < count; ++i) {
            const auto& s = samples[static_cast<std::size_t>(y * width + x0 + i * dx)];
            for (int c = 0; c < Channels(); ++c) {
                if (depth == 16) {
                    row.push_back(static_cast<std::uint8_t>(s[c] >> 8));
                    row.push_back(static_cast<std::uint8_t>(s[c]));
                } else if (depth == 8) {
                    row.push_back(static_cast<std::uint8_t>(s[c]));
                } else {
                    // Samples narrower than a byte fill it from the high end: at depth 2 the
                    // samples 1, 2, 3, 0 give 0x6C. Depths 1, 2 and 4 divide 8, so `bits` meets 8
                    // exactly and no sample straddles two bytes.
                    acc = (acc << depth) | s[c];
                    bits += depth;
                    if (bits == 8) {
                        row.push_back(static_cast<std::uint8_t>(acc));
                        acc = 0;
                        bits = 0;
                    }
                }
            }
        }
        // The last byte is padded with zero bits on the right. Thirteen 1-bit pixels leave 5 bits
        // over, which move up by 3.
        if (bits > 0) {
            row.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
        }
        return row;
    }

    // The order of the chunks matters: IHDR comes first, PLTE before tRNS, both before the image
    // data, and IEND last.
    Bytes File() const {
        TestPngWriter w;
        Bytes ihdr;
        for (int v : {width, height}) {
            for (int s = 24; s >= 0; s -= 8) {
                ihdr.push_back(static_cast<std::uint8_t>(v >> s));
            }
        }
        // The two zeros are the compression and filter methods, for which PNG defines no other
        // value.
        ihdr.insert(ihdr.end(),
                    {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colorType), 0, 0,
                     static_cast<std::uint8_t>(interlaced ? 1 : 0)});
        w.Chunk("IHDR", ihdr);
        if (colorType == 3) {
            Bytes plte;
            for (const auto& c : palette) {
                plte.insert(plte.end(),
                            {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                             static_cast<std::uint8_t>(c[2])});
            }
            w.Chunk("PLTE", plte);
            if (!paletteAlpha.empty()) {
                w.Chunk("tRNS", Bytes(paletteAlpha.begin(), paletteAlpha.end()));
            }
        }
        if (transparentColor) {
            Bytes trns;
            // Grey has one sample (2 bytes), RGB has three (6 bytes).
            for (int c = 0; c < (colorType == 0 ? 1 : 3); ++c) {
                const Bytes v = Be16((*transparentColor)[c]);
                trns.insert(trns.end(), v.begin(), v.end());
            }
            w.Chunk("tRNS", trns);
        }
        Bytes raw;
        if (!interlaced) {
            for (int y = 0; y < height; ++y) {
                const Bytes row = Row(y, 0, 1, width);
                raw.insert(raw.end(), row.begin(), row.end());
            }
        } else {
            // Each pass is {first column, first row, column step, row step}.
            constexpr int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
            for (const auto& p : kPass) {
                // Rounds up to the number of columns in the pass. At width 13 the second pass
                // gives (13 - 4 + 7) / 8 = 2, columns 4 and 12.
                const int count = (width - p[0] + p[2] - 1) / p[2];
                // A pass without columns has no scanlines at all, so not even its filter bytes may
                // be written.
                if (count <= 0) {
                    continue;
                }
                for (int y = p[1]; y < height; y += p[3]) {
                    const Bytes row = Row(y, p[0], p[2], count);
                    raw.insert(raw.end(), row.begin(), row.end());
                }
            }
        }
        w.Chunk("IDAT", TestPngWriter::Stored(raw));
        w.Chunk("IEND", {});
        return w.out;
    }
};

// 8 bits from a sample of `depth` bits, rounded to the nearest.
unsigned To8(unsigned v, int depth) {
    // At depth 2, `top` is 3 and sample 1 becomes (255 + 1) / 3 = 85. At depth 16, sample 129
    // becomes 1, where taking the high byte would give 0. The largest sum, 65535 * 255 + 32767,
    // still fits 32 bits.
    const unsigned top = (1u << depth) - 1u;
    return (v * 255u + top / 2u) / top;
}

// A picture of odd size (partial bytes at row ends, every Adam7 pass cut short) whose samples
// cover the whole range of the depth, with the transparent value present where there is one.
Picture MakePicture(int colorType, int depth, bool interlaced, bool transparency) {
    Picture p;
    p.width = 13;
    p.height = 11;
    p.colorType = colorType;
    p.depth = depth;
    p.interlaced = interlaced;
    const unsigned top = (1u << depth) - 1u;
    if (colorType == 3) {
        // The palette is as large as the depth can address, so every index that can be drawn has
        // an entry.
        const int entries = 1 << depth;
        for (int i = 0; i < entries; ++i) {
            // 37 is odd, so the red values of up to 256 entries all differ and a wrong index shows
            // in the result.
            p.palette.push_back({static_cast<unsigned>(i * 37 % 256),
                                 static_cast<unsigned>(255 - i * 11 % 256),
                                 static_cast<unsigned>(i * 91 % 256)});
        }
        if (transparency) {
            // Shorter than the palette: the entries past it are opaque.
            for (int i = 0; i < (entries + 1) / 2; ++i) {
                p.paletteAlpha.push_back(static_cast<unsigned>(i * 77 % 256));
            }
        }
    }
    if (transparency && (colorType == 0 || colorType == 2)) {
        // Three different values, so mixed-up channels would not match: 170, 85, 255 at depth 8.
        // Grey uses only the first.
        p.transparentColor = {top * 2 / 3, top / 3, top};
    }
    // The seed depends on type and depth alone, so a case gives the same picture on every run, and
    // its plain and interlaced forms hold the same samples.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(colorType * 100 + depth);
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, and the remainder taken
        // below would expose them.
        return seed >> 8;
    };
    for (int i = 0; i < p.width * p.height; ++i) {
        std::array<unsigned, 4> s{};
        const unsigned range = colorType == 3 ? static_cast<unsigned>(p.palette.size()) : top + 1u;
        for (int c = 0; c < 4; ++c) {
            s[c] = next() % range;
        }
        if (p.transparentColor && i % 5 == 0) {
            // Some pixels are exactly the transparent colour, others differ in one channel only.
            s = {(*p.transparentColor)[0], (*p.transparentColor)[1], (*p.transparentColor)[2], 0};
            // At depth 8, pixel 5 is (170, 85, 255) and turns transparent, while pixel 10 is (170,
            // 85, 254) and must stay opaque.
            if (i % 10 == 0 && colorType == 2) {
                s[2] = top - 1u;
            }
        }
        p.samples.push_back(s);
    }
    // Transparency is judged on the samples as stored, before To8. At 16 bits 65534 and 65535 both
    // become 255, yet only an exact match of the stored value may clear the alpha.
    for (const auto& s : p.samples) {
        unsigned r = 0, g = 0, b = 0, a = 255;
        switch (colorType) {
            case 0:
                r = g = b = To8(s[0], depth);
                if (p.transparentColor && s[0] == (*p.transparentColor)[0]) {
                    a = 0;
                }
                break;
            case 2:
                r = To8(s[0], depth);
                g = To8(s[1], depth);
                b = To8(s[2], depth);
                if (p.transparentColor && s[0] == (*p.transparentColor)[0] &&
                    s[1] == (*p.transparentColor)[1] && s[2] == (*p.transparentColor)[2]) {
                    a = 0;
                }
                break;
            case 3:
                r = p.palette[s[0]][0];
                g = p.palette[s[0]][1];
                b = p.palette[s[0]][2];
                a = s[0] < p.paletteAlpha.size() ? p.paletteAlpha[s[0]] : 255u;
                break;
            case 4:
                r = g = b = To8(s[0], depth);
                a = To8(s[1], depth);
                break;
            default:
                r = To8(s[0], depth);
                g = To8(s[1], depth);
                b = To8(s[2], depth);
                a = To8(s[3], depth);
        }
        p.expected.insert(p.expected.end(),
                          {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                           static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)});
    }
    return p;
}

// The outcome of one decode. The size and pixels are filled in by the target callback, so they
// stay zero and empty if the decoder fails before asking for it.
struct Decoded {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    Bytes pixels;
};

Decoded DecodeBytes(const Bytes& file, png::RowOrder order = png::RowOrder::TopFirst) {
    Decoded d;
    d.ok = png::Decode(
        file, order,
        [&d](int w, int h, std::string&) {
            d.width = w;
            d.height = h;
            // Filled with a value other than zero, so pixels the decoder leaves unwritten do not
            // pass for black or transparent ones.
            d.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0xAB);
            return d.pixels.data();
        },
        d.error);
    return d;
}

// The same file through ImageMagick, the independent decoder: RGBA, 8 bits, top row first.
std::optional<Bytes> DecodeWithImageMagick(const Bytes& file, const fs::path& folder) {
    // The names are fixed, so each call overwrites the files of the one before, and calls sharing
    // a folder must not overlap.
    const fs::path in = folder / "case.png";
    const fs::path out = folder / "case.rgba";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // command reads the file.
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    const std::string command =
        "convert '" + in.string() + "' -depth 8 'rgba:" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::ifstream result(out, std::ios::binary);
    // Raw RGBA has no header, so the whole file is pixels: 13 * 11 * 4 = 572 bytes for a test
    // picture.
    return Bytes{std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>()};
}

std::string Name(int colorType, int depth, bool interlaced, bool transparency) {
    return "type " + std::to_string(colorType) + ", " + std::to_string(depth) + " bits" +
           (interlaced ? ", interlaced" : "") + (transparency ? ", with transparency" : "");
}

// Every colour type at every bit depth it allows, plain and Adam7, with and without each kind of
// transparency: decoded by the library, compared with the PNG rules and with ImageMagick.
TEST(PngCodec, DecodesEveryColourTypeDepthInterlacingAndTransparency) {
    // hasTrns is false for the types with an alpha channel, where PNG forbids tRNS. The loops
    // below make 52 cases of this table.
    const struct {
        int colorType;
        std::vector<int> depths;
        bool hasTrns;
    } kinds[] = {{0, {1, 2, 4, 8, 16}, true},
                 {2, {8, 16}, true},
                 {3, {1, 2, 4, 8}, true},
                 {4, {8, 16}, false},
                 {6, {8, 16}, false}};
    // A folder of its own: the desktop's and the browser's codec run this test at the same time.
    std::string pattern = (fs::temp_directory_path() / "fp_png_codec_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the folder name can be taken from `pattern`
    // only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const bool haveImageMagick = std::system("convert -version >/dev/null 2>&1") == 0;
    for (const auto& kind : kinds) {
        for (const int depth : kind.depths) {
            for (const bool interlaced : {false, true}) {
                for (const bool transparency : {false, true}) {
                    if (transparency && !kind.hasTrns) {
                        continue;
                    }
                    SCOPED_TRACE(Name(kind.colorType, depth, interlaced, transparency));
                    const Picture p = MakePicture(kind.colorType, depth, interlaced, transparency);
                    const Bytes file = p.File();
                    const Decoded d = DecodeBytes(file);
                    ASSERT_TRUE(d.ok) << d.error;
                    ASSERT_EQ(d.width, p.width);
                    ASSERT_EQ(d.height, p.height);
                    EXPECT_EQ(d.pixels, p.expected);
                    if (haveImageMagick) {
                        const auto other = DecodeWithImageMagick(file, folder);
                        ASSERT_TRUE(other.has_value());
                        ASSERT_EQ(other->size(), d.pixels.size());
                        // ImageMagick brings 16-bit samples to 8 bits by another rounding.
                        const int tolerance = depth == 16 ? 1 : 0;
                        int worst = 0;
                        for (std::size_t i = 0; i < d.pixels.size(); ++i) {
                            // Keeps the largest difference, so a bad picture gives one failure and
                            // not one per byte.
                            worst = std::max(worst, std::abs(int{d.pixels[i]} - int{(*other)[i]}));
                        }
                        EXPECT_LE(worst, tolerance) << "ImageMagick reads it differently";
                    }
                }
            }
        }
    }
    fs::remove_all(folder);
}

TEST(PngCodec, BottomFirstPutsTheTopRowLast) {
    const Picture p = MakePicture(6, 8, false, false);
    const Decoded d = DecodeBytes(p.File(), png::RowOrder::BottomFirst);
    ASSERT_TRUE(d.ok) << d.error;
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y) {
        // Output row y must equal expected row height - 1 - y: row 0 against row 10, in rows of 13
        // * 4 = 52 bytes.
        EXPECT_TRUE(
            std::equal(d.pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                       d.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                       p.expected.begin() + static_cast<std::ptrdiff_t>((p.height - 1 - y) * row)));
    }
}

TEST(PngCodec, EncodedPicturesDecodeToTheSameBytes) {
    Bytes rgba(37 * 23 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // The pattern repeats every 251 bytes and a row has 148, so no two of the 23 rows are
        // alike and a misplaced row shows.
        rgba[i] = static_cast<std::uint8_t>(i * 131 % 251);
    }
    for (const auto order : {png::RowOrder::TopFirst, png::RowOrder::BottomFirst}) {
        for (const bool adaptive : {false, true}) {
            Bytes file;
            std::string error;
            ASSERT_TRUE(png::Encode(rgba.data(), 37, 23, order, file, error, {1, adaptive}))
                << error;
            // Decoding uses the order that encoding used, so the bytes must return exactly as they
            // were, whichever order it is.
            const Decoded d = DecodeBytes(file, order);
            ASSERT_TRUE(d.ok) << d.error;
            EXPECT_EQ(d.pixels, rgba);
        }
    }
    Bytes file;
    std::string error;
    // A width of zero has no PNG form and must be refused with a reason.
    EXPECT_FALSE(png::Encode(rgba.data(), 0, 5, png::RowOrder::TopFirst, file, error));
    EXPECT_FALSE(error.empty());
}

// Broken files fail with a reason and never read or write outside the buffers; the target is
// asked for only once the header is known, and its refusal stops the decoding.
TEST(PngCodec, BrokenFilesAndRefusedTargetsFail) {
    const Bytes good = MakePicture(2, 8, true, false).File();
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes badCrc = good;
    // The file has 519 bytes and its image data fills offsets 41 to 502, so the middle, 259, is
    // well inside. The cut in the image data below uses the same spot.
    badCrc[good.size() / 2] ^= 0x55;  // inside the image data: its chunk's CRC no longer fits
    // The cut at 20 bytes ends inside IHDR, just after the width. The last 12 bytes, dropped for
    // "no end", are exactly the IEND chunk.
    std::vector<Case> cases = {
        {"empty", {}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"cut in the header", Bytes(good.begin(), good.begin() + 20)},
        {"cut in the image data",
         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"no end", Bytes(good.begin(), good.end() - 12)},
    };
#ifndef FP_PNG_STB
    // The browser's decoder does not check CRCs.
    cases.push_back({"wrong CRC", badCrc});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = DecodeBytes(c.file);
        // Either verdict is accepted here; the decode only has to return. The string_view makes
        // this a comparison of text, since == on two char pointers compares addresses.
        if (std::string_view(c.name) == "no end") {
            // Every pixel arrived: a missing end chunk is the file's only fault.
            continue;
        }
        EXPECT_FALSE(d.ok);
        EXPECT_FALSE(d.error.empty());
    }
    std::string error;
    bool asked = false;
    EXPECT_FALSE(png::Decode(
        good, png::RowOrder::TopFirst,
        [&asked](int w, int h, std::string& why) -> std::uint8_t* {
            // Proves that the callback ran; without it the size checks here could be skipped
            // unnoticed.
            asked = true;
            EXPECT_EQ(w, 13);
            EXPECT_EQ(h, 11);
            why = "too big for us";
            return nullptr;
        },
        error));
    EXPECT_TRUE(asked);
    // The caller's own reason must come back unchanged.
    EXPECT_EQ(error, "too big for us");
}

}  // namespace
