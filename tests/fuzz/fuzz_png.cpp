// PNG loading through the engine's image loader on arbitrary bytes: a picture or a clear error,
// and never a picture beyond the texture limits.
//
// Under libFuzzer the inputs are mutated as PNG files rather than as bytes: byte mutations
// almost never keep a chunk's CRC (or the zlib stream's checksum) right, so nearly every one
// stops at the first check and the decoder behind it is never reached. The mutator changes one
// chunk, the image data (written anew as an uncompressed zlib stream, of the size the header
// asks for), or the list of chunks, and writes every length and CRC afresh.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/image_file.hpp"
#include "engine/graphics/texture_limits.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ImageLoadResult loaded =
        engine::LoadPngFromMemory(std::span(data, size), "fuzz.png");
    if (loaded.texture) {
        const engine::Texture& texture = *loaded.texture;
        if (!engine::FitsTextureLimits(texture.Width(), texture.Height()) ||
            texture.RawData().size() !=
                static_cast<std::size_t>(texture.Width()) * texture.Height() * 4u) {
            std::abort();
        }
    } else if (loaded.error.empty()) {
        std::abort();  // a failure always says why
    }
    return 0;
}

#ifdef FP_LIBFUZZER

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// The mutator's own branches are not the target's coverage.
#define FP_NOT_COVERED __attribute__((no_sanitize("coverage")))

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct Chunk {
    std::string type;
    Bytes data;
};

FP_NOT_COVERED std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size,
                                   std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xffu] ^ (crc >> 8);
    }
    return ~crc;
}

FP_NOT_COVERED std::uint32_t ReadBig(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

FP_NOT_COVERED void WriteBig(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The chunks after the signature; false when the input is not laid out as a PNG.
FP_NOT_COVERED bool Parse(const std::uint8_t* data, std::size_t size, std::vector<Chunk>& chunks) {
    if (size < kSignature.size() || std::memcmp(data, kSignature.data(), kSignature.size()) != 0) {
        return false;
    }
    std::size_t at = kSignature.size();
    while (at + 12 <= size) {
        const std::uint32_t length = ReadBig(data + at);
        if (length > size - at - 12) {
            break;  // a cut-off chunk: keep what came before it
        }
        chunks.push_back({std::string(reinterpret_cast<const char*>(data + at + 4), 4),
                          Bytes(data + at + 8, data + at + 8 + length)});
        at += 12 + length;
    }
    return !chunks.empty();
}

FP_NOT_COVERED Bytes Write(const std::vector<Chunk>& chunks) {
    Bytes out(kSignature.begin(), kSignature.end());
    for (const Chunk& chunk : chunks) {
        WriteBig(out, static_cast<std::uint32_t>(chunk.data.size()));
        const std::size_t typeAt = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        WriteBig(out, Crc32(out.data() + typeAt, out.size() - typeAt));
    }
    return out;
}

// `raw` as a zlib stream of stored (uncompressed) deflate blocks.
FP_NOT_COVERED Bytes StoredZlib(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t block = std::min<std::size_t>(raw.size() - at, 65535);
        out.push_back(at + block == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(block));
        out.push_back(static_cast<std::uint8_t>(block >> 8));
        out.push_back(static_cast<std::uint8_t>(~block));
        out.push_back(static_cast<std::uint8_t>(~block >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + block));
        at += block;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    WriteBig(out, b << 16 | a);
    return out;
}

// The bytes of filtered scanlines the header asks for (all seven passes when interlaced).
FP_NOT_COVERED std::size_t ImageDataSize(const Bytes& header) {
    if (header.size() < 13) {
        return 64;
    }
    const std::uint64_t width = ReadBig(header.data());
    const std::uint64_t height = ReadBig(header.data() + 4);
    const int depth = header[8];
    const int channels = header[9] == 2 ? 3 : header[9] == 4 ? 2 : header[9] == 6 ? 4 : 1;
    auto rows = [&](std::uint64_t w, std::uint64_t h) {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * channels * depth + 7) / 8);
    };
    std::uint64_t total = 0;
    if (header[12] == 1) {
        constexpr int kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        constexpr int kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int pass = 0; pass < 7; ++pass) {
            const auto w = (width + kStep[pass][0] - 1 - kStart[pass][0]) / kStep[pass][0];
            const auto h = (height + kStep[pass][1] - 1 - kStart[pass][1]) / kStep[pass][1];
            total += rows(width > static_cast<std::uint64_t>(kStart[pass][0]) ? w : 0,
                          height > static_cast<std::uint64_t>(kStart[pass][1]) ? h : 0);
        }
    } else {
        total = rows(width, height);
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(total, 1u << 20));
}

// LLVMFuzzerMutate on a byte vector, letting it grow to `limit`.
FP_NOT_COVERED void MutateBytes(Bytes& bytes, std::size_t limit) {
    const std::size_t size = bytes.size();
    bytes.resize(std::max(limit, size));
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

FP_NOT_COVERED void MutateChunks(std::vector<Chunk>& chunks, std::size_t maxSize,
                                 std::mt19937& random) {
    auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    switch (pick(4)) {
        case 0: {  // one chunk's contents (IHDR, PLTE, tRNS, ...)
            Chunk& chunk = chunks[pick(chunks.size())];
            MutateBytes(chunk.data, std::max<std::size_t>(chunk.data.size() * 2, 16));
            return;
        }
        case 1: {  // the image data, anew, of the size the header asks for
            const Bytes& header = chunks.front().data;
            Bytes raw(std::min(ImageDataSize(header), maxSize / 2));
            for (std::uint8_t& byte : raw) {
                byte = static_cast<std::uint8_t>(random());
            }
            for (std::size_t row = 0; row < raw.size(); row += 1 + raw.size() / 8) {
                raw[row] = static_cast<std::uint8_t>(pick(6));  // filter types, one invalid
            }
            std::erase_if(chunks, [](const Chunk& c) { return c.type == "IDAT"; });
            const auto end = std::find_if(chunks.begin(), chunks.end(),
                                          [](const Chunk& c) { return c.type == "IEND"; });
            chunks.insert(end, {"IDAT", StoredZlib(raw)});
            return;
        }
        case 2: {  // a chunk more, less or moved
            static const char* const kTypes[] = {"PLTE", "tRNS", "gAMA", "sBIT", "bKGD",
                                                 "IDAT", "IEND", "IHDR", "zzZz"};
            const std::size_t at = pick(chunks.size() + 1);
            switch (pick(3)) {
                case 0:
                    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at),
                                  {kTypes[pick(std::size(kTypes))],
                                   Bytes(pick(16), static_cast<std::uint8_t>(random()))});
                    return;
                case 1:
                    if (chunks.size() > 1) {
                        chunks.erase(chunks.begin() +
                                     static_cast<std::ptrdiff_t>(pick(chunks.size())));
                    }
                    return;
                default:
                    std::swap(chunks[pick(chunks.size())], chunks[pick(chunks.size())]);
                    return;
            }
        }
        default: {  // a chunk's type
            Chunk& chunk = chunks[pick(chunks.size())];
            chunk.type[pick(4)] ^= 0x20;  // the case bits say critical, private, ...
            return;
        }
    }
}

}  // namespace

extern "C" FP_NOT_COVERED std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                                              std::size_t maxSize,
                                                              unsigned int seed) {
    std::vector<Chunk> chunks;
    std::mt19937 random(seed);
    // Now and then a plain byte mutation, so that broken layouts are tried too.
    if (!Parse(data, size, chunks) || random() % 8 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    MutateChunks(chunks, maxSize, random);
    const Bytes out = Write(chunks);
    if (out.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

#endif  // FP_LIBFUZZER
