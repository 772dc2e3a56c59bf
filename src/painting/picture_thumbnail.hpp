#pragma once

#include <cstdint>
#include <span>

#include "engine/storage/picture_store.hpp"

namespace painting {

// A small copy of a width × height RGBA picture (rows from the bottom) that fits within
// maxWidth × maxHeight with the picture's own shape, for the gallery. Each thumbnail pixel is the
// mean of four samples of the picture, so it costs a few samples per thumbnail pixel whatever the
// picture's size: cheap enough for the moment of a save. A picture already small enough is
// copied as it is.
engine::RgbaImage MakeThumbnail(std::span<const std::uint8_t> pixels, int width, int height,
                                int maxWidth, int maxHeight);

}  // namespace painting
