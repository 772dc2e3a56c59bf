#pragma once

#include <string_view>

namespace paint::kernels {

// What a dab made of its input. Anything but Done means the input could not be used and nothing
// was painted; the caller decides whether that deserves a log line.
enum class DabStatus {
    Done,            // ran; it may still have painted nothing (clipped, locked, black centre)
    InvalidCanvas,   // no pixels, or the buffer is shorter than width x height x 4
    NegativeRadius,  // a disc of radius below 0
    NoBrush,         // the brush image is missing or shorter than its size says
    NoPattern,       // the pattern image is missing, too short or too large to look up exactly
};

constexpr std::string_view DabStatusName(DabStatus status) {
    switch (status) {
        case DabStatus::Done:
            return "done";
        case DabStatus::InvalidCanvas:
            return "invalid canvas";
        case DabStatus::NegativeRadius:
            return "negative radius";
        case DabStatus::NoBrush:
            return "no brush";
        case DabStatus::NoPattern:
            return "no pattern";
    }
    return "unknown";
}

}  // namespace paint::kernels
