#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/brush_settings.hpp"
#include "paint/kernels/fill_workspace.hpp"

namespace paint {

class Tiskora;

// A non-owning reference to something callable as dab(x, y), for the connecting lines: one
// indirect call per dab, never per pixel.
class DabAt {
  public:
    template <class F>
    requires std::is_invocable_v<F&, int, int> &&(!std::is_same_v<std::decay_t<F>, DabAt>)
        DabAt(F& dab)  // NOLINT: made implicitly from a lambda at the call
        : object_(&dab),
          call_([](void* object, int x, int y) { (*static_cast<F*>(object))(x, y); }) {}
    void operator()(int x, int y) const { call_(object_, x, y); }

  private:
    void* object_;
    void (*call_)(void*, int, int);
};

// What a tool paints on: the picture, the brush settings in force, and the engine's dabs, fills
// and connecting lines. Stroke input and undo hand one to every call into a tool. It is a view
// of the engine: it owns nothing and lives no longer than the call.
//
// Positions are canvas pixels, (0, 0) at the bottom left. Every dab clips to the canvas, tests
// the lock area and the black outline as the brush settings say, and leaves the upload to stroke
// input and undo (which upload once per frame or per replay).
class ToolCanvas {
  public:
    explicit ToolCanvas(Tiskora& engine) : engine_(engine) {}

    // The brush settings in force: the engine's while painting, the step's own during a replay.
    const BrushSettings& Brush() const;
    engine::Rgba8 ClearColor() const;
    int Width() const;
    int Height() const;
    // The picture, Width() × Height() pixels of r, g, b, a, row after row; for a tool with a loop
    // of its own. Pixel (x, y) starts at byte (x + y × Width()) × 4.
    std::span<std::uint8_t> Pixels();
    engine::Log& Log() const;

    // Dabs with the brush in force: a disc of radius brushSize in the paint colour, a disc of
    // the tiled pattern, one stamp of the bitmap brush.
    void Circle(int x, int y);
    void PatternCircle(int x, int y);
    void BitmapStamp(int x, int y);
    // The same dabs with other settings, e.g. a circle in the clear colour for an eraser. The
    // brush image and pattern are the ones last read, whatever `brush` names.
    void Circle(int x, int y, const BrushSettings& brush);
    void PatternCircle(int x, int y, const BrushSettings& brush);
    void BitmapStamp(int x, int y, const BrushSettings& brush);

    // The flood fills, in the paint colour in force, of the region under (x, y): of exactly
    // equal colour, within the paint threshold, and the two that follow the mask layer.
    void FloodFill(int x, int y);
    void FloodFillWithThreshold(int x, int y);
    void FloodFillMaskOnly(int x, int y);
    void FloodFillMaskOnlyWithThreshold(int x, int y);

    // The connecting lines of the engine's own dabs.
    void LineOfCircles(engine::Vec2 start, engine::Vec2 end);
    void LineOfPatternCircles(engine::Vec2 start, engine::Vec2 end);
    void LineOfBitmapStamps(engine::Vec2 start, engine::Vec2 end);
    // A connecting line of any dab: walks the integer line from start to end and calls dab(x, y)
    // at every (brushSize / 2 + 1)-th point, skipping points so far off the canvas that a dab
    // reaching `reach` pixels from its centre cannot touch it.
    void Line(engine::Vec2 start, engine::Vec2 end, int reach, DabAt dab);
    // How far a bitmap stamp reaches from its centre (the brush image's longer side).
    int BitmapStampReach() const;

    // For replays: read the brush image of the settings in force into the stamp again, and read
    // a pattern image into the pattern (none keeps the pattern there is).
    void ReadBrushImage();
    void ReadPatternImage(const engine::TextureHandle& pattern);
    // Makes `image` the brush image (and `pattern` the pattern) of the dabs that follow, reading
    // its bytes only when they are not the ones read last (the same image, not applied since,
    // on a surface of the same size): for a tool that changes its image from dab to dab. None
    // leaves the one there is.
    void UseBrushImage(const engine::TextureHandle& image);
    void UsePattern(const engine::TextureHandle& pattern);

    // The lock area, for tools that keep a stroke inside one area of the mask layer (a colouring
    // page): the pixel whose area a stroke anchored at `anchor` stays in, which is the anchor's
    // own unless it lies on a black outline of the mask layer, then the nearest pixel beside the
    // outline; whether the lock mask holds that pixel's area; and building the lock mask of it
    // (with the fill flags in force, as the pointer path's press does).
    std::pair<int, int> LockPixelNear(engine::Vec2 anchor) const;
    bool LockHolds(std::pair<int, int> pixel) const;
    void LockAreaOf(std::pair<int, int> pixel);

    // Areas kept by their runs, so that strokes in different areas need not rebuild the lock
    // mask: how many builds have gone ahead (LockAreaOf changes it when it built one); the runs
    // of the area the lock mask stands for, when the engine knows them; making it stand for
    // another area's runs without writing it (false, changing nothing, when the runs of the
    // mask are not known); and a window while a stroke dabs: the dabs that follow see the area
    // the mask stands for wherever they reach, and closing it (after the held dabs are written)
    // leaves the buffer owing that area. Fills close the window first.
    int LockBuilds() const;
    const std::vector<kernels::FillSpan>* LockAreaRuns() const;
    bool StandForLockArea(const std::vector<kernels::FillSpan>& runs);
    void OpenLockWindow();
    void CloseLockWindow();

  private:
    // A dab is about to reach the pixels within `reach` of (x, y), or of the line to (x1, y1).
    void Reaching(int x, int y, int reach);
    void Reaching(engine::Vec2 start, engine::Vec2 end, int reach);
    int CircleReach(const BrushSettings& brush) const;
    void BeforeFill();

    Tiskora& engine_;
};

}  // namespace paint
