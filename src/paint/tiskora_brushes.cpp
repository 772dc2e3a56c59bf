// The three brushes of the paint engine and their pixel helpers: thin wrappers that hand the
// engine's buffers and settings to the brush kernels.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/world.hpp"
#include "paint/kernels/bitmap_brush.hpp"
#include "paint/kernels/circle_brush.hpp"
#include "paint/kernels/pattern_brush.hpp"
#include "paint/kernels/point_at_byte.hpp"
#include "paint/kernels/threshold.hpp"
#include "paint/texture_bytes.hpp"
#include "paint/tiskora.hpp"
#include "paint/tiskora_kernel_state.hpp"

namespace paint {

namespace {

// Paints circles, bitmap brushes, patterns and single points into the engine's pixel buffer by
// packing the current settings into kernel structs and calling the kernels. Each draw reports the
// box it may touch through MarkChanged before it paints. Bitmap dabs can instead be held while
// dabHolds_ is not zero, and are then written later in one kernel call. That call reads the brush
// and pattern bytes as they are at that moment, so code that replaces those bytes or touches the
// pixels has to write the held dabs first; Canvas() does this for the kernels that get their view
// from it.
std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Tells whether two dabs can share one held batch. The strength is compared by its bits, so a NaN
// equals itself and 0.0 differs from -0.0, which at worst splits a batch. The lock mask is
// compared by address and length, not by content: bytes changed in place still count as the same
// mask, so held dabs have to be written before such a change.
bool SameStamp(const kernels::BitmapBrushSettings& a, const kernels::BitmapBrushSettings& b) {
    return a.brushMode == b.brushMode && a.paintColor == b.paintColor &&
           a.clearColor == b.clearColor && a.useAdditiveColors == b.useAdditiveColors &&
           a.useCustomBrushAlpha == b.useCustomBrushAlpha &&
           std::bit_cast<std::uint32_t>(a.brushAlphaStrength) ==
               std::bit_cast<std::uint32_t>(b.brushAlphaStrength) &&
           a.canDrawOnBlack == b.canDrawOnBlack && a.lock.enabled == b.lock.enabled &&
           a.lock.mask.data() == b.lock.mask.data() && a.lock.mask.size() == b.lock.mask.size();
}

}  // namespace

std::span<const std::uint8_t> Tiskora::CustomBrushBytes() const {
    return kernelState_->customBrushBytes.Bytes();
}

kernels::CanvasView Tiskora::Canvas() {
    WriteHeldDabs();  // whoever reads or writes the pixels next sees every dab before it
    return {pixels, texWidth, texHeight};
}

bool Tiskora::HoldDabs(const kernels::BitmapBrushSettings& settings,
                       std::span<const kernels::DabPosition> dabs) {
    // With no hold in force the caller gets false and has to draw the dabs itself.
    if (dabHolds_ == 0) {
        return false;
    }
    std::vector<kernels::DabPosition>& held = kernelState_->heldDabs;
    // One kernel call takes one set of settings, so a dab with other settings ends the batch: two
    // red dabs and then a blue one give a write of two and a new batch of one. Writing the old
    // batch first keeps overlapping dabs in the order they were made.
    if (!held.empty() && !SameStamp(kernelState_->heldSettings, settings)) {
        WriteHeldDabs();
    }
    kernelState_->heldSettings = settings;
    held.insert(held.end(), dabs.begin(), dabs.end());
    return true;
}

void Tiskora::WriteHeldDabs() {
    std::vector<kernels::DabPosition>& held = kernelState_->heldDabs;
    if (held.empty()) {
        return;
    }
    // The view is built by hand because Canvas() calls this method, and with the list still full
    // the two would call each other without end. Nothing is marked as changed here; the callers of
    // HoldDabs did that when the dabs came in.
    kernels::DrawCustomBrush2Dabs({pixels, texWidth, texHeight}, kernelState_->heldSettings,
                                  kernelState_->customBrushBytes, Pattern(), held,
                                  kernelState_->lineRuns);
    held.clear();
}

kernels::LockRegionView Tiskora::LockRegion(const BrushSettings& brush) const {
    return {brush.useLockArea, lockMaskPixels};
}

kernels::PatternImage Tiskora::Pattern() const {
    return {patternBrushBytes, customPatternWidth, customPatternHeight};
}

// The box is half-open: x1 and y1 are one past the last pixel. Corners may lie outside the surface
// and are clipped to it, so on a width of 100 the span -3 to 104 becomes 0 to 100, and a box
// wholly to the right becomes 100 to 100, which is empty.
void Tiskora::MarkChanged(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    changeTracked_ = true;
    const auto clip = [](std::int64_t v, int size) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, size));
    };
    changed_.Add(
        {clip(x0, texWidth), clip(y0, texHeight), clip(x1, texWidth), clip(y1, texHeight)});
}

// Marks one pixel more than the radius on each side. Radius 5 at x = 10 gives r = 6 and the span 4
// to 17, end excluded. A negative radius counts as 0, and the 64-bit sums keep positions near the
// int limits from overflowing.
void Tiskora::MarkDisc(int x, int y, int radius) {
    const std::int64_t r = std::max(radius, 0) + std::int64_t{1};
    MarkChanged(std::int64_t{x} - r, std::int64_t{y} - r, std::int64_t{x} + r + 1,
                std::int64_t{y} + r + 1);
}

void Tiskora::DrawCircle(int x, int y) {
    DrawCircleWith(Brush(), x, y);
}

void Tiskora::DrawCircleWith(const BrushSettings& brush, int x, int y) {
    MarkDisc(x, y, brush.brushSize);
    const kernels::CircleBrushSettings settings{brush.brushSize,         brush.paintColor,
                                                brush.useAdditiveColors, brush.brushAlphaStrength,
                                                brush.canDrawOnBlack,    LockRegion(brush)};
    kernels::DrawCircle(Canvas(), settings, x, y);
}

void Tiskora::DrawPoint(int pixel) {
    // The index counts bytes, not pixels. On a width of 100, byte 398 starts in pixel 99 of row 0
    // and its fourth byte, 401, is in pixel 100, the first of row 1, so rows 0 and 1 are marked.
    if (texWidth > 0 && pixel >= 0) {
        // Four bytes from any byte index: the rows of both pixels they may touch, whole.
        MarkChanged(0, pixel / 4 / texWidth, texWidth, (pixel + 3) / 4 / texWidth + 1);
    }
    // Needed here because the kernel gets the pixel buffer directly, without going through
    // Canvas().
    WriteHeldDabs();
    kernels::DrawPointAtByte(pixels, pixel, paintColor);
}

bool Tiskora::CompareThreshold(std::uint8_t a, std::uint8_t b) const {
    return kernels::CompareThreshold(a, b, paintThreshold);
}

// Reads customBrush, which the caller sets beforehand, into the prepared bytes and the sizes
// derived from it. Both early returns leave the bytes and sizes of the previous brush in place.
void Tiskora::ReadCurrentCustomBrush() {
    if (!customBrush) {
        return;
    }
    if (!customBrush->readable) {
        GetLog().Warning("TKR: the brush image does not allow reading its pixels");
        return;
    }
    WriteHeldDabs();  // they were dabbed with the brush before this one
    // Row-major in the brush's own width, so non-square brushes are read as they look.
    customBrushWidth = customBrush->Width();
    customBrushHeight = customBrush->Height();
    kernelState_->customBrushBytes =
        kernels::PreparedBrush(ReadTextureRgba(*customBrush), customBrushWidth, customBrushHeight);
    if (kernelState_->customBrushBytes.IsEmpty() && customBrushWidth >= 1 &&
        customBrushHeight >= 1) {
        GetLog().Warning("TKR: the brush image is " +
                         SizeText(customBrushWidth, customBrushHeight) + "; brushes larger than " +
                         std::to_string(kernels::PreparedBrush::kMaxSide) +
                         " pixels on a side paint nothing");
    }
    // Integer division: a brush 5 wide has a half of 2, so it covers 2 pixels left of the
    // position, the position itself and 2 to the right.
    customBrushWidthHalf = customBrushWidth / 2;
    texWidthMinusCustomBrushWidth = texWidth - customBrushWidth;
    texHeightMinusCustomBrushHeight = texHeight - customBrushHeight;
    // The surface size is recorded along with the image version because the two differences above
    // depend on it; a new surface size makes them stale even if the image is the same.
    kernelState_->brushReadFrom = {customBrush, customBrush->Version(), texWidth, texHeight};
}

void Tiskora::DrawCustomBrushDabs(std::span<const kernels::DabPosition> dabs) {
    if (customBrushHeight < 1 || dabs.empty()) {
        return;
    }
    // Marked even if the dabs end up held, since the later write does not mark them. A 10x4 brush
    // at (20, 20) has its corner at (15, 15) and marks x 14 to 26 and y 14 to 20, ends excluded.
    for (const kernels::DabPosition dab : dabs) {
        const std::int64_t left = std::int64_t{dab.x} - customBrushWidthHalf;
        const std::int64_t bottom = std::int64_t{dab.y} - customBrushWidthHalf;
        MarkChanged(left - 1, bottom - 1, left + customBrushWidth + 1,
                    bottom + customBrushHeight + 1);
    }
    const BrushSettings& brush = Brush();
    const kernels::BitmapBrushSettings settings{
        brush.brushMode,         brush.paintColor,          clearColor,
        brush.useAdditiveColors, brush.useCustomBrushAlpha, brush.brushAlphaStrength,
        brush.canDrawOnBlack,    LockRegion(brush)};
    if (!HoldDabs(settings, dabs)) {
        kernels::DrawCustomBrush2Dabs(Canvas(), settings, kernelState_->customBrushBytes, Pattern(),
                                      dabs, kernelState_->lineRuns);
    }
}

void Tiskora::DrawCustomBrush2(int px, int py) {
    DrawCustomBrushWith(Brush(), px, py);
}

void Tiskora::DrawCustomBrushWith(const BrushSettings& brush, int px, int py) {
    if (customBrushHeight < 1) {
        return;
    }
    // The brush's corner is half its width left of and below the position.
    const std::int64_t left = std::int64_t{px} - customBrushWidthHalf;
    const std::int64_t bottom = std::int64_t{py} - customBrushWidthHalf;
    MarkChanged(left - 1, bottom - 1, left + customBrushWidth + 1, bottom + customBrushHeight + 1);
    const kernels::BitmapBrushSettings settings{
        brush.brushMode,         brush.paintColor,          clearColor,
        brush.useAdditiveColors, brush.useCustomBrushAlpha, brush.brushAlphaStrength,
        brush.canDrawOnBlack,    LockRegion(brush)};
    const kernels::DabPosition dab{px, py};
    // The span points at a local dab, which is fine because HoldDabs copies the positions into its
    // own list.
    if (!HoldDabs(settings, std::span(&dab, 1))) {
        kernels::DrawCustomBrush2(Canvas(), settings, kernelState_->customBrushBytes, Pattern(), px,
                                  py);
    }
}

// Replaces the pattern bytes, their size and the recorded source together; a null or unreadable
// image changes none of them. With a height of 8, pixel (2, 3) starts at byte (2 × 8 + 3) × 4 =
// 76.
void Tiskora::ReadCurrentCustomPattern(engine::TextureHandle patternTexture) {
    if (!patternTexture) {
        return;
    }
    if (!patternTexture->readable) {
        GetLog().Warning("TKR: the pattern image does not allow reading its pixels");
        return;
    }
    WriteHeldDabs();  // they were dabbed with the pattern before this one
    pattenTexture = patternTexture;
    customPatternWidth = patternTexture->Width();
    customPatternHeight = patternTexture->Height();
    // Pixel (x, y) of the image at (x × height + y) × 4, whatever its shape.
    patternBrushBytes = ReadTextureRgbaByColumns(*patternTexture);
    kernelState_->patternReadFrom = {patternTexture, patternTexture->Version(), texWidth,
                                     texHeight};
    // Beyond this side the float pattern index is no longer exact (and may point past the bytes).
    if (customPatternWidth > kernels::PatternImage::kMaxSide ||
        customPatternHeight > kernels::PatternImage::kMaxSide) {
        GetLog().Warning(
            "TKR: the pattern image is " + SizeText(customPatternWidth, customPatternHeight) +
            "; patterns larger than " + std::to_string(kernels::PatternImage::kMaxSide) +
            " pixels on a side paint nothing");
    }
}

void Tiskora::DrawPatternCircle(int x, int y) {
    DrawPatternCircleWith(Brush(), x, y);
}

// The settings carry no paint colour; the image from Pattern() is handed to the kernel instead.
void Tiskora::DrawPatternCircleWith(const BrushSettings& brush, int x, int y) {
    MarkDisc(x, y, brush.brushSize);
    const kernels::PatternCircleSettings settings{brush.brushSize, brush.useAdditiveColors,
                                                  brush.brushAlphaStrength, brush.canDrawOnBlack,
                                                  LockRegion(brush)};
    kernels::DrawPatternCircle(Canvas(), settings, Pattern(), x, y);
}

// Uses the members brushMode and paintColor directly, where the circle and bitmap brushes go
// through a BrushSettings.
void Tiskora::DrawPoint(int x, int y) {
    MarkChanged(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
    kernels::DrawPointAt(Canvas(), brushMode, paintColor, Pattern(), x, y);
}

}  // namespace paint
