#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace paint::kernels {

// A non-owning view of an RGBA canvas: width x height pixels of four bytes, rows without gaps.
struct CanvasView {
    std::span<std::uint8_t> pixels;
    int width = 0;
    int height = 0;

    // Bytes the layout needs; 0 for a negative or empty size.
    constexpr std::size_t RequiredBytes() const {
        if (width <= 0 || height <= 0) {
            return 0;
        }
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    }

    // True when the view has at least one pixel and the buffer holds every byte of the layout.
    constexpr bool IsValid() const {
        const std::size_t required = RequiredBytes();
        return required > 0 && pixels.size() >= required;
    }
};

}  // namespace paint::kernels
