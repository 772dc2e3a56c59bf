#include "paint/undo_step.hpp"

#include "paint/tiskora.hpp"

namespace paint {

void UStep::SetStepPropertiesFromEngine(const Tiskora& paintEngine) {
    brushMode = paintEngine.brushMode;
    drawMode = paintEngine.drawMode;
    brushSize = paintEngine.brushSize;
    brushTexture = paintEngine.customBrush;
    patternTexture = paintEngine.pattenTexture;
    useAdditiveColors = paintEngine.useAdditiveColors;
    canDrawOnBlack = paintEngine.canDrawOnBlack;
    paintColor = engine::ToColorF(paintEngine.paintColor);
    useLockArea = paintEngine.useLockArea;
    useCustomBrushAlpha = paintEngine.useCustomBrushAlpha;
    connectBrushStrokes = paintEngine.connectBrushStokes;
    useMaskLayerOnly = paintEngine.useMaskLayerOnly;
    useTreshold = paintEngine.useThreshold;
    useMaskImage = paintEngine.useMaskImage;
    brushAlphaStrength = paintEngine.brushAlphaStrength;
}

void UStep::SetPropertiesFromStep(Tiskora& paintEngine) const {
    paintEngine.brushMode = brushMode;
    paintEngine.drawMode = drawMode;
    paintEngine.brushSize = brushSize;
    paintEngine.customBrush = brushTexture;
    paintEngine.pattenTexture = patternTexture;
    paintEngine.useAdditiveColors = useAdditiveColors;
    paintEngine.canDrawOnBlack = canDrawOnBlack;
    paintEngine.paintColor = engine::ToRgba8(paintColor);
    paintEngine.useLockArea = useLockArea;
    paintEngine.useCustomBrushAlpha = useCustomBrushAlpha;
    paintEngine.connectBrushStokes = connectBrushStrokes;
    paintEngine.useMaskLayerOnly = useMaskLayerOnly;
    paintEngine.useThreshold = useTreshold;
    paintEngine.useMaskImage = useMaskImage;
    paintEngine.brushAlphaStrength = brushAlphaStrength;
}

}  // namespace paint
