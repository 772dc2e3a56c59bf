#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "engine/core/types.hpp"

namespace paint::kernels {

// Writes `color` (r, g, b, a) at byte indexes pixel..pixel+3; no clipping to the canvas, no lock
// or black test. An index whose four bytes are not all inside the buffer writes nothing.
inline void DrawPointAtByte(std::span<std::uint8_t> pixels, std::int64_t pixel,
                            engine::Rgba8 color) {
    if (pixel < 0 || pixel > static_cast<std::int64_t>(pixels.size()) - 4) {
        return;
    }
    std::memcpy(pixels.data() + pixel, &color, 4);
}

}  // namespace paint::kernels
