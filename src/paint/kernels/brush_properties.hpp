#pragma once

// The brush modes belong to the engine's public settings; the kernels read them from there.
#include "paint/brush_properties.hpp"
