#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace paint::kernels {

// The locked region a stroke is confined to: byte 0 of each pixel's group is 1 when the pixel may
// be painted. A mask shorter than the canvas locks out the pixels it does not reach, so a missing
// mask with the lock on paints nothing rather than reading past its end.
struct LockRegionView {
    bool enabled = false;
    std::span<const std::uint8_t> mask;

    // Pixel indexes (x + y * width) at or past this limit are locked out.
    std::int64_t PixelLimit() const {
        if (!enabled) {
            return std::numeric_limits<std::int64_t>::max();
        }
        return static_cast<std::int64_t>((mask.size() + 3) / 4);
    }

    // Only for indexes below PixelLimit() with the lock enabled.
    bool AllowsBelowLimit(std::int64_t pixelIndex) const {
        return mask[static_cast<std::size_t>(pixelIndex) * 4] == 1;
    }
};

}  // namespace paint::kernels
