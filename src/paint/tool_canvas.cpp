#include "paint/tool_canvas.hpp"

#include <algorithm>

#include "paint/kernels/line_walk.hpp"
#include "paint/tiskora.hpp"

namespace paint {

const BrushSettings& ToolCanvas::Brush() const {
    return engine_.Brush();
}

engine::Rgba8 ToolCanvas::ClearColor() const {
    return engine_.clearColor;
}

int ToolCanvas::Width() const {
    return engine_.texWidth;
}

int ToolCanvas::Height() const {
    return engine_.texHeight;
}

std::span<std::uint8_t> ToolCanvas::Pixels() {
    return engine_.pixels;
}

engine::Log& ToolCanvas::Log() const {
    return engine_.GetLog();
}

void ToolCanvas::Circle(int x, int y) {
    engine_.DrawCircle(x, y);
}

void ToolCanvas::PatternCircle(int x, int y) {
    engine_.DrawPatternCircle(x, y);
}

void ToolCanvas::BitmapStamp(int x, int y) {
    engine_.DrawCustomBrush2(x, y);
}

void ToolCanvas::Circle(int x, int y, const BrushSettings& brush) {
    engine_.DrawCircleWith(brush, x, y);
}

void ToolCanvas::PatternCircle(int x, int y, const BrushSettings& brush) {
    engine_.DrawPatternCircleWith(brush, x, y);
}

void ToolCanvas::BitmapStamp(int x, int y, const BrushSettings& brush) {
    engine_.DrawCustomBrushWith(brush, x, y);
}

void ToolCanvas::FloodFill(int x, int y) {
    engine_.FloodFill(x, y);
}

void ToolCanvas::FloodFillWithThreshold(int x, int y) {
    engine_.FloodFillWithThreshold(x, y);
}

void ToolCanvas::FloodFillMaskOnly(int x, int y) {
    engine_.FloodFillMaskOnly(x, y);
}

void ToolCanvas::FloodFillMaskOnlyWithThreshold(int x, int y) {
    engine_.FloodFillMaskOnlyWithThreshold(x, y);
}

void ToolCanvas::LineOfCircles(engine::Vec2 start, engine::Vec2 end) {
    engine_.DrawLine(start, end);
}

void ToolCanvas::LineOfPatternCircles(engine::Vec2 start, engine::Vec2 end) {
    engine_.DrawLineWithPattern(start, end);
}

void ToolCanvas::LineOfBitmapStamps(engine::Vec2 start, engine::Vec2 end) {
    engine_.DrawLineWithBrush(start, end);
}

void ToolCanvas::Line(engine::Vec2 start, engine::Vec2 end, int reach, DabAt dab) {
    kernels::WalkConnectingLine(start, end, engine_.brushSize,
                                {engine_.texWidth, engine_.texHeight, reach}, dab);
}

int ToolCanvas::BitmapStampReach() const {
    return std::max(engine_.customBrushWidth, engine_.customBrushHeight);
}

void ToolCanvas::ReadBrushImage() {
    engine_.ReadCurrentCustomBrush();
}

void ToolCanvas::ReadPatternImage(const engine::TextureHandle& pattern) {
    engine_.ReadCurrentCustomPattern(pattern);
}

}  // namespace paint
