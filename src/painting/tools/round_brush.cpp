#include "painting/tools/round_brush.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "paint/tool_strokes.hpp"
#include "painting/tools/dab_line.hpp"

namespace painting::tools {

namespace {

int PhaseOf(float position) {
    // Negative positions are off the canvas; their dabs paint only what reaches onto it.
    if (!(position >= 0.0f)) {
        return 0;
    }
    const float fraction = position - std::floor(position);
    return std::clamp(static_cast<int>(fraction * RoundBrush::kPhases), 0, RoundBrush::kPhases - 1);
}

}  // namespace

paint::ToolEntry RoundBrush::Entry() {
    static const auto tool = std::make_shared<const RoundBrush>();
    return {"RoundBrush", kMode, "RoundStroke", kStepKind, tool};
}

float RoundBrush::EdgeSoftness(int diameter) {
    return std::max(1.5f, static_cast<float>(diameter) / 24.0f);
}

float RoundBrush::DabSpacing(int diameter) {
    // Dabs overlap so closely that the scallops between them (s² / 4d deep for spacing s and
    // diameter d) stay well inside the soft rim: an eighth of the diameter, or the rim's width
    // for the smallest brush.
    return std::max(EdgeSoftness(diameter), static_cast<float>(diameter) / 8.0f);
}

engine::TextureHandle RoundBrush::Image(int diameter, int phaseX, int phaseY) const {
    const int d = std::max(2, diameter);
    phaseX = std::clamp(phaseX, 0, kPhases - 1);
    phaseY = std::clamp(phaseY, 0, kPhases - 1);
    engine::TextureHandle& image = images_[std::make_tuple(d, phaseX, phaseY)];
    if (!image) {
        // One pixel of margin round the disc leaves room for the shift. The stamp's first pixel
        // lands side / 2 left of the dab's pixel, so the disc's centre, side / 2 + phase / kPhases
        // into the image, falls on the dab's position. Solid to within the soft rim, which falls
        // off linearly over `softness` pixels: an anti-aliased disc whose alpha is each pixel's
        // share of paint.
        const int side = d + 2;
        image = engine::MakeTexture(side, side);
        auto bytes = image->RawData();
        const double r = d / 2.0;
        const double cx = side / 2.0 + static_cast<double>(phaseX) / kPhases;
        const double cy = side / 2.0 + static_cast<double>(phaseY) / kPhases;
        const double softness = EdgeSoftness(d);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const double cover =
                    std::clamp((r - softness / 2.0 - distance) / softness + 1.0, 0.0, 1.0);
                std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * side + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(cover * 255.0));
            }
        }
    }
    return image;
}

void RoundBrush::Dab(paint::ToolCanvas& canvas, int x, int y) const {
    DabAt(canvas, {static_cast<float>(x), static_cast<float>(y)});
}

void RoundBrush::DabAt(paint::ToolCanvas& canvas, engine::Vec2 at) const {
    const paint::BrushSettings& brush = canvas.Brush();
    canvas.UseBrushImage(Image(brush.brushSize, PhaseOf(at.x), PhaseOf(at.y)));
    if (brush.brushMode == paint::BrushProperties::Pattern) {
        canvas.UsePattern(brush.pattenTexture);
    }
    canvas.BitmapStamp(paint::PixelOf(at.x), paint::PixelOf(at.y));
}

bool RoundBrush::PaintsAgainAtRest(const paint::BrushSettings& /*brush*/) const {
    return false;
}

void RoundBrush::ConnectingLine(paint::ToolCanvas& canvas, engine::Vec2 start,
                                engine::Vec2 end) const {
    for (const engine::Vec2 at : StrokeDabs(canvas.Brush(), start, end)) {
        DabAt(canvas, at);
    }
}

std::vector<engine::Vec2> RoundBrush::StrokeDabs(const paint::BrushSettings& brush,
                                                 std::optional<engine::Vec2> from,
                                                 engine::Vec2 to) const {
    return DabLine(from, to, DabSpacing(brush.brushSize));
}

void RoundBrush::Replay(paint::ToolCanvas& canvas, const paint::UStep& step,
                        paint::ReplayPass /*pass*/) const {
    paint::ReplayStroke(canvas, *this, step);
}

}  // namespace painting::tools
