#pragma once

#include <cstdint>

namespace paint {

// What a pixel of the bitmap brush paints. Values outside the four paint nothing.
enum class BrushProperties : std::int32_t {
    Clear = 0,    // the clear colour
    Default = 1,  // the paint colour
    Simple = 2,   // the brush image's own colour
    Pattern = 3,  // the tiled pattern image
};

}  // namespace paint
