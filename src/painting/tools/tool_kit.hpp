#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/brush_settings.hpp"
#include "paint/tiskora.hpp"
#include "paint/undo_step.hpp"

namespace painting::tools {

// What the tools paint with: the paint engine, the tray's current choices and the pictures made
// from them (round brushes of each size, crayon and glitter patterns and stamps tinted with the
// chosen colour). It sets the engine up for a dab, reading the brush and pattern bytes again only
// when they change, and keeps the lock area of a stroke on a colouring page.
class ToolKit {
  public:
    static constexpr int kSizeCount = 3;
    // Brush diameters and the stamp side at the reference canvas height; larger canvases scale.
    static constexpr int kReferenceHeight = 800;
    static constexpr int kBrushDiameters[kSizeCount] = {16, 36, 72};
    static constexpr int kStampSide = 128;

    explicit ToolKit(paint::Tiskora& engine) : engine_(engine) {}

    paint::Tiskora& Engine() { return engine_; }

    // The tray's choices, set before each frame's painting.
    engine::Rgba8 chosenColor{255, 0, 0, 255};
    bool rainbowChosen = false;  // stamps keep their own colours then
    bool onPage = false;         // a colouring page's outlines are on the canvas
    engine::TextureHandle crayonPattern;
    engine::TextureHandle glitterPattern;
    std::vector<engine::TextureHandle> stamps;

    // Diameter in canvas pixels of brush size 0..2 (clamped), even so a stamp centres exactly.
    int BrushDiameter(int sizeIndex) const;
    // Width in pixels of the anti-aliased rim of brush size 0..2.
    float EdgeSoftness(int sizeIndex) const;
    // Sub-pixel positions of the round brushes, per axis.
    static constexpr int kPhases = 8;
    // A round brush image of that size with a soft, anti-aliased rim, its disc shifted by
    // (phaseX, phaseY) / kPhases of a pixel: the brush lands on whole pixels, and the shifted
    // images put each dab's disc where the finger really was, to an eighth of a pixel.
    engine::TextureHandle RoundBrush(int sizeIndex, int phaseX = 0, int phaseY = 0);
    // The round brush for a dab centred on `at`.
    engine::TextureHandle RoundBrushAt(int sizeIndex, engine::Vec2 at);
    // The settings every stroke tool starts from: the round brush of the size in the chosen
    // colour, blending by the brush's alpha, sparing and locked inside a colouring page's
    // outlines.
    paint::BrushSettings StrokeBrush(int sizeIndex);
    // The same for a dab centred on `at`, with the round brush of that sub-pixel position.
    paint::BrushSettings StrokeBrushAt(int sizeIndex, engine::Vec2 at);
    // `pattern` (red: share of colour, green: lightness) in `color`.
    engine::TextureHandle TintedPattern(const engine::TextureHandle& pattern, engine::Rgba8 color);
    // Stamp `index` at the canvas's scale, in its own colours or, tinted, in `color`.
    engine::TextureHandle Stamp(int index, std::optional<engine::Rgba8> color);
    int StampSide() const;
    // The stamp as a pattern fixed to the canvas for a stamp centred on pixel (x, y): the
    // pattern brush then paints the stamp's own pixels through the stamp's shape, a form the
    // undo history repaints exactly.
    static engine::TextureHandle StampPattern(const engine::Texture& stamp, int x, int y);

    // Gives the engine `brush`; the brush and pattern bytes are read only when they changed.
    void Apply(const paint::BrushSettings& brush);
    // Confines painting to the colouring page's area around `anchor` (a finger's first point);
    // the area is found again only when the lock mask holds another one.
    void LockTo(engine::Vec2 anchor);
    // `brush` for a dab centred on pixel (x, y), with every pixel outside the current lock area
    // made transparent: the same dab as the engine's lock would paint, in a form the undo
    // history repaints without the lock mask (which fills replace). The brush itself when the
    // dab lies wholly inside, none when wholly outside.
    engine::TextureHandle ClippedToLock(const engine::TextureHandle& brush, int x, int y);
    // The lock mask was replaced (a fill, an undo): find the area again at the next locked dab.
    void ForgetLock() { lockAnchor_.reset(); }
    // Undo, redo or a new surface may have read other brush bytes into the engine.
    void ForgetLoaded();

    // Hands a finished step to the engine's undo manager; false when none takes it.
    bool AddStep(std::unique_ptr<paint::UStep> step);
    // Steps handed over since the last call.
    int TakeAddedSteps();

  private:
    double Scale() const;

    paint::Tiskora& engine_;
    const engine::Texture* loadedBrush_ = nullptr;
    const engine::Texture* loadedPattern_ = nullptr;
    std::optional<std::pair<int, int>> lockAnchor_;
    std::map<std::tuple<int, int, int>, engine::TextureHandle> roundBrushes_;
    std::map<std::tuple<const engine::Texture*, std::uint32_t>, engine::TextureHandle> patterns_;
    std::map<std::tuple<int, int, bool, std::uint32_t>, engine::TextureHandle> stampCache_;
    int addedSteps_ = 0;
};

}  // namespace painting::tools
