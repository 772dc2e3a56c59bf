/*
 * Passes a tool's calls on to the engine the canvas was built over, reading the engine's fields at
 * the moment of the call, so a change of brush or canvas size shows at once. Beyond plain
 * forwarding, it settles held dabs before handing out pixels, rereads brush and pattern images
 * only when they changed, and handles the lock area. There, LockPixelNear picks the pixel that
 * LockHolds then tests and LockAreaOf builds the mask from.
 */
#include "paint/tool_canvas.hpp"

#include <algorithm>

#include "paint/kernels/line_walk.hpp"
#include "paint/tiskora.hpp"
#include "paint/tiskora_kernel_state.hpp"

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
    // Dabs still held back must reach the picture first; otherwise the tool's loop would read
    // pixels without them, and they would later land on top of what it wrote.
    engine_.WriteHeldDabs();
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
    // Spacing comes from the engine's brushSize, while reach only decides which far-off points are
    // skipped. With brushSize 10 the walk dabs at every 6th point, whatever the reach.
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

void ToolCanvas::UseBrushImage(const engine::TextureHandle& image) {
    if (!image) {
        return;
    }
    // Set before the read, which takes no argument and so relies on this field, and set even when
    // the bytes are already loaded.
    engine_.customBrush = image;
    if (!engine_.kernelState_->brushReadFrom.Matches(image, engine_.texWidth, engine_.texHeight)) {
        engine_.ReadCurrentCustomBrush();
    }
}

void ToolCanvas::UsePattern(const engine::TextureHandle& pattern) {
    if (!pattern) {
        return;
    }
    if (!engine_.kernelState_->patternReadFrom.Matches(pattern, engine_.texWidth,
                                                       engine_.texHeight)) {
        engine_.ReadCurrentCustomPattern(pattern);
    }
    engine_.pattenTexture = pattern;
}

namespace {

// The furthest a stroke anchored on an outline looks for the area beside it.
constexpr int kOutlineReach = 24;

}  // namespace

std::pair<int, int> ToolCanvas::LockPixelNear(engine::Vec2 anchor) const {
    const int width = engine_.texWidth;
    const int height = engine_.texHeight;
    // The inner max keeps the upper bound from dropping below 0 on an empty canvas, which
    // std::clamp does not allow.
    int x = std::clamp(kernels::TruncateToPixel(anchor.x), 0, std::max(0, width - 1));
    int y = std::clamp(kernels::TruncateToPixel(anchor.y), 0, std::max(0, height - 1));
    const std::span<const std::uint8_t> mask = engine_.maskPixels;
    const auto isLine = [&](int px, int py) {
        // Black counts as outline only where alpha is not 0. Pixels beyond the end of the mask
        // never count, so with an empty mask layer the anchor's own pixel is returned.
        const std::size_t i = (static_cast<std::size_t>(py) * width + px) * 4;
        return i + 3 < mask.size() && mask[i] == 0 && mask[i + 1] == 0 && mask[i + 2] == 0 &&
               mask[i + 3] != 0;
    };
    if (!isLine(x, y)) {
        return {x, y};
    }
    // Squares grow one pixel at a time, so the first hit is the nearest, counting a diagonal step
    // as one. Ties go to the lowest row, then the lowest x: a lone outline pixel at (10, 10)
    // yields (9, 9).
    for (int r = 1; r <= kOutlineReach; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < width && py < height && !isLine(px, py)) {
                    return {px, py};
                }
            }
        }
    }
    // Nothing but outline within reach: the stroke stays with the clamped anchor pixel itself.
    return {x, y};
}

bool ToolCanvas::LockHolds(std::pair<int, int> pixel) const {
    const std::span<const std::uint8_t> lock = engine_.lockMaskPixels;
    const auto pixels = static_cast<std::size_t>(engine_.texWidth) * engine_.texHeight;
    const std::size_t at = (static_cast<std::size_t>(pixel.second) * engine_.texWidth +
                            static_cast<std::size_t>(pixel.first)) *
                           4;
    // A lock mask of another size than the canvas holds no area. The mark is the first of a
    // pixel's four bytes: on a canvas 4 wide, pixel (2, 1) is tested at byte 24.
    return lock.size() == pixels * 4 && at < lock.size() && lock[at] == 1;
}

void ToolCanvas::LockAreaOf(std::pair<int, int> pixel) {
    engine_.CreateAreaLockMask(pixel.first, pixel.second);
}

}  // namespace paint
