#pragma once

#include <cstdint>

namespace paint::kernels {

// Two channel values count as equal when the larger minus the smaller is at most `threshold`.
constexpr bool CompareThreshold(std::uint8_t a, std::uint8_t b, std::uint8_t threshold) {
    const int difference = a > b ? a - b : b - a;
    return difference <= threshold;
}

}  // namespace paint::kernels
