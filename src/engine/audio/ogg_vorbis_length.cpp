#include "engine/audio/ogg_vorbis_length.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// An Ogg page: "OggS", version, flags, 64-bit granule position, serial, sequence, checksum,
// segment count, segment table, then the data.
constexpr std::size_t kPageHeaderBytes = 27;
constexpr unsigned char kCapture[] = {'O', 'g', 'g', 'S'};
// The largest page there can be: the header, 255 lacing values and 255 segments of 255 bytes.
constexpr std::size_t kMaxPageBytes = kPageHeaderBytes + 255 + 255 * 255;

std::uint64_t LittleEndian(std::span<const unsigned char> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

bool IsPageAt(std::span<const unsigned char> bytes, std::size_t at) {
    return at + kPageHeaderBytes <= bytes.size() &&
           std::memcmp(bytes.data() + at, kCapture, sizeof(kCapture)) == 0 && bytes[at + 4] == 0;
}

// The sample rate from the first page, which holds the identification header alone:
// packet type 1, "vorbis", version, channels, rate.
std::uint32_t SampleRate(std::span<const unsigned char> bytes) {
    if (!IsPageAt(bytes, 0)) {
        return 0;
    }
    const std::size_t data = kPageHeaderBytes + bytes[26];
    constexpr unsigned char kVorbis[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    if (data + 16 > bytes.size() || std::memcmp(bytes.data() + data, kVorbis, 7) != 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(LittleEndian(bytes.subspan(data + 12, 4)));
}

// Where the page at `at` ends, or 0 when its segment table or data run past the bytes.
std::size_t PageEnd(std::span<const unsigned char> bytes, std::size_t at) {
    const std::size_t segments = bytes[at + 26];
    std::size_t end = at + kPageHeaderBytes + segments;
    if (end > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 0; i < segments; ++i) {
        end += bytes[at + kPageHeaderBytes + i];
    }
    return end <= bytes.size() ? end : 0;
}

// The granule position of the last whole page that has one: the stream's sample count. A page
// counts when it ends where the bytes end or where another page begins, so that "OggS" inside
// the sound data is not taken for one.
std::uint64_t LastGranule(std::span<const unsigned char> bytes) {
    if (bytes.size() < kPageHeaderBytes) {
        return 0;
    }
    for (std::size_t at = bytes.size() - kPageHeaderBytes;; --at) {
        if (IsPageAt(bytes, at)) {
            const std::size_t end = PageEnd(bytes, at);
            const std::uint64_t granule = LittleEndian(bytes.subspan(at + 6, 8));
            if (end != 0 && (end == bytes.size() || IsPageAt(bytes, end)) &&
                granule != ~std::uint64_t{0}) {
                return granule;
            }
        }
        if (at == 0) {
            return 0;
        }
    }
}

double Seconds(std::uint32_t rate, std::uint64_t samples) {
    return rate == 0 ? 0.0 : static_cast<double>(samples) / rate;
}

}  // namespace

double OggVorbisSeconds(std::span<const unsigned char> bytes) {
    return Seconds(SampleRate(bytes), LastGranule(bytes));
}

double OggVorbisFileSeconds(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!in || ec) {
        return 0.0;
    }
    const auto read = [&in](std::uintmax_t from, std::size_t count) {
        std::vector<unsigned char> bytes(count);
        in.seekg(static_cast<std::streamoff>(from));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
        bytes.resize(in ? count
                        : static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
        in.clear();
        return bytes;
    };
    const auto head =
        read(0, static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxPageBytes)));
    const std::uintmax_t tailBytes = std::min<std::uintmax_t>(size, kMaxPageBytes);
    const auto tail = read(size - tailBytes, static_cast<std::size_t>(tailBytes));
    return Seconds(SampleRate(head), LastGranule(tail));
}

}  // namespace engine
