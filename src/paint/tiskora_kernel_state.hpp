#pragma once

// Only the paint library's own sources include this header: it brings in the kernels.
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
};

}  // namespace paint
