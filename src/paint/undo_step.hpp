#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/types.hpp"
#include "paint/brush_settings.hpp"

namespace paint {

class Tiskora;

// The kinds of press an undo step records, by the number stored in steps and scripts. Other
// numbers are kept as they are and replay nothing.
enum class StepKind : std::int32_t {
    BitmapStroke = 0,  // the bitmap brush
    VectorStroke = 1,  // a circle or a circle of pattern
    FloodFill = 2,     // flood fills
};

// One finished press for undo and redo: the brush settings in force and the canvas pixel
// positions at which the press painted. No pixels are stored; replay paints the positions again.
struct UStep {
    StepKind type = StepKind::BitmapStroke;
    BrushSettings settings = BrushSettings::Empty();
    std::int32_t vectorBrushIndex = 0;  // in the record, but nothing uses it
    bool isFloodFill = false;           // in the record, but nothing uses it
    bool treshold = false;              // in the record, but nothing uses it
    std::vector<engine::Vec2> drawCoordinates;

    // Records the engine's brush settings in the step; type and drawCoordinates stay as they
    // are.
    void SetStepPropertiesFromEngine(const Tiskora& paintEngine);
    // The reverse: gives the engine the step's brush settings. The brush and pattern bytes are
    // not read again here.
    void SetPropertiesFromStep(Tiskora& paintEngine) const;
};

}  // namespace paint
