#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/tiskora_enums.hpp"

namespace paint {

class Tiskora;

// One finished press for undo and redo: the brush settings in force and the canvas pixel
// positions at which the press painted. No pixels are stored; replay paints the positions again.
struct UStep {
    std::int32_t type = 0;  // 0 bitmap-brush stroke, 1 vector stroke, 2 flood fill
    BrushProperties brushMode = BrushProperties::Clear;
    DrawMode drawMode = DrawMode::Default;
    std::int32_t brushSize = 0;
    engine::TextureHandle brushTexture;
    engine::TextureHandle patternTexture;
    bool useAdditiveColors = false;
    bool canDrawOnBlack = false;
    engine::ColorF paintColor{};
    bool useLockArea = false;
    bool useCustomBrushAlpha = false;
    std::int32_t vectorBrushIndex = 0;  // kept for the record layout; nothing uses it
    bool isFloodFill = false;           // kept for the record layout; nothing uses it
    bool connectBrushStrokes = false;
    bool useMaskLayerOnly = false;
    bool useTreshold = false;
    bool treshold = false;  // kept for the record layout; nothing uses it
    bool useMaskImage = false;
    float brushAlphaStrength = 0.0f;
    std::vector<engine::Vec2> drawCoordinates;

    // Copies the engine's brush settings into the step (paintColor as a ColorF); type and
    // drawCoordinates stay as they are.
    void SetStepPropertiesFromEngine(const Tiskora& paintEngine);
    // The reverse: gives the engine the step's brush settings (paintColor back as bytes; every
    // byte value survives the round trip). The brush and pattern bytes are not read again here.
    void SetPropertiesFromStep(Tiskora& paintEngine) const;
};

}  // namespace paint
