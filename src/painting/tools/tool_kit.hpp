#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/brush_settings.hpp"
#include "paint/tiskora.hpp"
#include "paint/tool_strokes.hpp"

namespace painting::tools {

// What the tools paint with: the paint engine and its finger strokes, the tray's current choices
// and the pictures made from them (crayon and glitter patterns and stamps tinted with the chosen
// colour).
class ToolKit {
  public:
    static constexpr int kSizeCount = 3;
    // Brush diameters and the stamp side at the reference canvas height; larger canvases scale.
    static constexpr int kReferenceHeight = 800;
    static constexpr int kBrushDiameters[kSizeCount] = {16, 36, 72};
    static constexpr int kStampSide = 128;

    explicit ToolKit(paint::Tiskora& engine) : engine_(engine), strokes_(engine) {}

    paint::Tiskora& Engine() { return engine_; }
    paint::ToolStrokes& Strokes() { return strokes_; }

    // The tray's choices, set before each frame's painting.
    engine::Rgba8 chosenColor{255, 0, 0, 255};
    bool rainbowChosen = false;  // stamps keep their own colours then
    bool onPage = false;         // a colouring page's outlines are on the canvas
    engine::TextureHandle crayonPattern;
    engine::TextureHandle glitterPattern;
    std::vector<engine::TextureHandle> stamps;

    // Diameter in canvas pixels of brush size 0..2 (clamped), even so a stamp centres exactly.
    int BrushDiameter(int sizeIndex) const;
    // The settings every stroke tool starts from: the round brush of the size in the chosen
    // colour, blending by the brush's alpha, sparing and locked inside a colouring page's
    // outlines.
    paint::BrushSettings StrokeBrush(int sizeIndex) const;
    // `pattern` (red: share of colour, green: lightness) in `color`.
    engine::TextureHandle TintedPattern(const engine::TextureHandle& pattern, engine::Rgba8 color);
    // Stamp `index` at the canvas's scale, in its own colours or, tinted, in `color`.
    engine::TextureHandle Stamp(int index, std::optional<engine::Rgba8> color);
    int StampSide() const;

  private:
    double Scale() const;

    paint::Tiskora& engine_;
    paint::ToolStrokes strokes_;
    std::map<std::tuple<const engine::Texture*, std::uint32_t>, engine::TextureHandle> patterns_;
    std::map<std::tuple<int, int, bool, std::uint32_t>, engine::TextureHandle> stampCache_;
};

}  // namespace painting::tools
