#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/ui/raw_image.hpp"
#include "paint/tiskora.hpp"

namespace painting {

// The painting board: between the screen's buttons and the paint engine. It prepares a fresh
// white surface when the screen opens, holds the palette, applies a chosen colour with a short
// scale animation of the two palette buttons concerned, cycles the rainbow entry on every fixed
// step, clears the canvas and passes the touch mode on to the engine.
class MiniGamePainting : public engine::Component {
  public:
    static constexpr int kRainbowIndex = 8;
    static constexpr int kDefaultColorIndex = 5;

    engine::Ref<paint::Tiskora> paintEngine;
    engine::TextureHandle paintSurface;
    engine::TextureHandle paintMaskSurface;
    engine::TextureHandle brush;
    engine::Ref<engine::RawImage> PanitingBoard;
    std::vector<engine::ColorF> PaintingColors;
    bool bShowRoom = false;
    bool bEnableChangeColor = true;
    std::int32_t activeColorIndex = kDefaultColorIndex;
    // The picture kept when a board was last closed; it belongs to the process, so the next
    // painting scene's board gets it back.
    static engine::TextureHandle tmpDrawingTex;
    std::int32_t r = 0;
    std::int32_t g = 120;
    std::int32_t b = 240;
    std::int32_t dirR = 5;
    std::int32_t dirG = 5;
    std::int32_t dirB = 5;

    void OnStart() override;
    void OnFixedStep() override;
    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    void ChangeColor(int colorInd);
    engine::Routine ChangeColor(int colorInd, float pauseTime);
    void Eraser();
    void SetMoultitouch(bool multitouchEnabled);
    void ShowRoom();
    void btnClosePaintingClick();

    // "MiniGame_Painting/Colors/Color01" for index 0 ... "Color09" for index 8.
    static std::string PaletteButtonPath(int colorInd);

  private:
    engine::Routine StartUp();
    paint::Tiskora* Engine(std::string_view operation) const;
    engine::SceneObject* PaletteButton(int colorInd) const;
};

}  // namespace painting
