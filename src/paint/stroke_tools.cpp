#include "paint/stroke_tools.hpp"

#include "paint/kernels/flood_fill.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/tiskora.hpp"

namespace paint {

bool StrokeTool::PaintsAgainAtRest(const Tiskora& engine) const {
    return engine.useAdditiveColors;
}

void StrokeTool::ConnectingLine(Tiskora& /*engine*/, engine::Vec2 /*start*/,
                                engine::Vec2 /*end*/) const {}

void StrokeTool::DabAtEachPosition(Tiskora& engine, const UStep& step) const {
    for (const engine::Vec2 position : step.drawCoordinates) {
        Dab(engine, kernels::TruncateToPixel(position.x), kernels::TruncateToPixel(position.y));
    }
}

void StrokeTool::LineWithBrush(Tiskora& engine, engine::Vec2 start, engine::Vec2 end) {
    engine.DrawLineWithBrush(start, end);
}

void StrokeTool::LineWithPattern(Tiskora& engine, engine::Vec2 start, engine::Vec2 end) {
    engine.DrawLineWithPattern(start, end);
}

namespace {

// The vector brush (drawing mode Default): a plain circle, or a circle of pattern when the
// brush mode is Pattern; other brush modes paint nothing. Its line is always of plain circles.
class CircleTool : public StrokeTool {
  public:
    StepKind Kind() const override { return StepKind::VectorStroke; }

    void Dab(Tiskora& engine, int x, int y) const override {
        if (engine.brushMode == BrushProperties::Pattern) {
            engine.DrawPatternCircle(x, y);
        } else if (engine.brushMode == BrushProperties::Default) {
            engine.DrawCircle(x, y);
        }
    }

    void ConnectingLine(Tiskora& engine, engine::Vec2 start, engine::Vec2 end) const override {
        engine.DrawLine(start, end);
    }

    // A vector step replays by its brush mode, whichever mode recorded it.
    void Replay(Tiskora& engine, const UStep& step, ReplayPass /*pass*/,
                engine::Log& /*log*/) const override {
        if (engine.brushMode == BrushProperties::Pattern) {
            engine.ReadCurrentCustomPattern(step.settings.pattenTexture);
        } else if (engine.brushMode != BrushProperties::Default) {
            return;
        }
        DabAtEachPosition(engine, step);
    }
};

// The pattern circle (drawing mode Pattern), recorded and replayed as a vector stroke.
class PatternTool : public CircleTool {
  public:
    void Dab(Tiskora& engine, int x, int y) const override { engine.DrawPatternCircle(x, y); }

    void ConnectingLine(Tiskora& engine, engine::Vec2 start, engine::Vec2 end) const override {
        LineWithPattern(engine, start, end);
    }
};

// The bitmap brush (drawing mode CustomBrush).
class BitmapTool : public StrokeTool {
  public:
    StepKind Kind() const override { return StepKind::BitmapStroke; }

    void Dab(Tiskora& engine, int x, int y) const override { engine.DrawCustomBrush2(x, y); }

    void ConnectingLine(Tiskora& engine, engine::Vec2 start, engine::Vec2 end) const override {
        LineWithBrush(engine, start, end);
    }

    // Only the Pattern and Default brush modes are painted again.
    void Replay(Tiskora& engine, const UStep& step, ReplayPass pass,
                engine::Log& log) const override {
        if (engine.brushMode == BrushProperties::Pattern) {
            engine.ReadCurrentCustomBrush();
            engine.ReadCurrentCustomPattern(step.settings.pattenTexture);
        } else if (engine.brushMode == BrushProperties::Default) {
            log.Info(pass == ReplayPass::Undo ? "DEF MODE" : "DEF-R MODE");
            engine.ReadCurrentCustomBrush();
        } else {
            return;
        }
        DabAtEachPosition(engine, step);
    }
};

// The flood fill (drawing mode FloodFill): a tap fills the region under it with the variant
// that the threshold and mask-layer flags choose.
class FillTool : public StrokeTool {
  public:
    StepKind Kind() const override { return StepKind::FloodFill; }

    void Dab(Tiskora& engine, int x, int y) const override {
        switch (kernels::ChooseFloodFill({engine.useThreshold, engine.useMaskLayerOnly})) {
            case kernels::FloodFillVariant::FloodFill:
                engine.FloodFill(x, y);
                return;
            case kernels::FloodFillVariant::FloodFillMaskOnly:
                engine.FloodFillMaskOnly(x, y);
                return;
            case kernels::FloodFillVariant::FloodFillWithThreshold:
                engine.FloodFillWithTreshold(x, y);
                return;
            case kernels::FloodFillVariant::FloodFillMaskOnlyWithThreshold:
                engine.FloodFillMaskOnlyWithThreshold(x, y);
                return;
        }
    }

    // A resting pointer does not fill again, whatever the blending.
    bool PaintsAgainAtRest(const Tiskora& /*engine*/) const override { return false; }

    void Replay(Tiskora& engine, const UStep& step, ReplayPass /*pass*/,
                engine::Log& /*log*/) const override {
        DabAtEachPosition(engine, step);
    }
};

const CircleTool kCircleTool;
const PatternTool kPatternTool;
const BitmapTool kBitmapTool;
const FillTool kFillTool;

}  // namespace

const StrokeTool* StrokeToolFor(DrawMode mode) {
    switch (mode) {
        case DrawMode::Default:
            return &kCircleTool;
        case DrawMode::CustomBrush:
            return &kBitmapTool;
        case DrawMode::FloodFill:
            return &kFillTool;
        case DrawMode::Pattern:
            return &kPatternTool;
    }
    return nullptr;
}

const StrokeTool* StrokeToolFor(StepKind kind) {
    switch (kind) {
        case StepKind::BitmapStroke:
            return &kBitmapTool;
        case StepKind::VectorStroke:
            return &kCircleTool;
        case StepKind::FloodFill:
            return &kFillTool;
    }
    return nullptr;
}

}  // namespace paint
