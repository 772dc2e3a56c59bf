#pragma once

// Only the paint library's own sources include this header: it brings in the kernels.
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
};

}  // namespace paint
