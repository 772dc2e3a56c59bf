#pragma once

#include <filesystem>
#include <span>

namespace engine {

// The playing time of an Ogg Vorbis stream in seconds, read from its headers alone (the sample
// rate of the identification header, the sample count of the last page), without decoding.
// 0 when the bytes are not an Ogg Vorbis stream or are cut short.
double OggVorbisSeconds(std::span<const unsigned char> bytes);

// The same for a file; only its first and last pages are read. 0 when it cannot be read.
double OggVorbisFileSeconds(const std::filesystem::path& path);

}  // namespace engine
