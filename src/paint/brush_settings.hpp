#pragma once

#include <cstdint>

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/tiskora_enums.hpp"

namespace paint {

// The brush settings in force: what the paint engine paints with, and what an undo step
// records at a press and gives back to the engine when it is replayed. One record serves both,
// so a setting added here is recorded and restored without further code. The names are the
// engine's scene field names; the defaults are the engine's.
struct BrushSettings {
    BrushProperties brushMode = BrushProperties::Default;
    bool connectBrushStokes = true;
    engine::Rgba8 paintColor{255, 0, 0, 255};
    std::int32_t brushSize = 24;
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    DrawMode drawMode = DrawMode::CustomBrush;
    bool useLockArea = false;
    bool useMaskLayerOnly = false;
    bool useThreshold = false;
    bool canDrawOnBlack = true;
    bool useMaskImage = false;
    engine::TextureHandle customBrush;
    bool useCustomBrushAlpha = true;
    engine::TextureHandle pattenTexture;

    // A record before anything is copied into it: numbers 0, flags false, no textures.
    static BrushSettings Empty() {
        BrushSettings empty;
        empty.brushMode = BrushProperties::Clear;
        empty.connectBrushStokes = false;
        empty.paintColor = {0, 0, 0, 0};
        empty.brushSize = 0;
        empty.useAdditiveColors = false;
        empty.brushAlphaStrength = 0.0f;
        empty.drawMode = DrawMode::Default;
        empty.canDrawOnBlack = false;
        empty.useCustomBrushAlpha = false;
        return empty;
    }
};

}  // namespace paint
