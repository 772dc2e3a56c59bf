#pragma once

// Only the paint library's own sources include this header: it brings in the kernels.
#include <memory>
#include <vector>

#include "paint/kernels/bitmap_brush.hpp"
#include "paint/kernels/fill_workspace.hpp"
#include "paint/kernels/prepared_brush.hpp"
#include "paint/tiskora.hpp"

namespace paint {

// The engine's state of kernel types, kept out of tiskora.hpp so that what includes the engine
// does not see the kernels.
struct Tiskora::KernelState {
    // The brush bytes, with the runs of opaque pixels of each row found once per brush.
    kernels::PreparedBrush customBrushBytes;
    kernels::FillWorkspace fillWorkspace;
    // A connecting line's dabs and the runs of one row of them, kept from line to line.
    std::vector<kernels::DabPosition> lineDabs;
    std::vector<kernels::OpaqueRun> lineRuns;
    // Bitmap-brush dabs held to be written together, all with these settings.
    std::vector<kernels::DabPosition> heldDabs;
    kernels::BitmapBrushSettings heldSettings;

    // The images the brush and pattern bytes were last read from, with the version and surface
    // size of that moment, so that a tool switching images often reads each only when it changes.
    // Held weakly: an image freed and another made at its address is not taken for it.
    struct ReadFrom {
        std::weak_ptr<engine::Texture> texture;
        std::uint64_t version = 0;
        std::int32_t surfaceWidth = 0;
        std::int32_t surfaceHeight = 0;
        bool Matches(const engine::TextureHandle& other, std::int32_t width,
                     std::int32_t height) const {
            return other && texture.lock() == other && version == other->Version() &&
                   surfaceWidth == width && surfaceHeight == height;
        }
    };
    ReadFrom brushReadFrom;
    ReadFrom patternReadFrom;
};

}  // namespace paint
