// Brush and surface configuration of the paint engine.
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/material.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/graphics/texture_limits.hpp"
#include "engine/ui/raw_image.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/texture_bytes.hpp"
#include "paint/tiskora.hpp"

namespace paint {

namespace {

// Sets up what the engine paints with and what it paints on. The brush setters store their
// arguments in the fields the drawing code reads later, and load brush or pattern images on the
// way. The surface setters check their input before changing anything, then detach the old pixels,
// fill the buffer, upload it and show it, and finish with the undo snapshot. That order matters:
// the upload and the snapshot both take the picture from the pixel buffer, so it has to be filled
// by then.
std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

// Switches to a bitmap brush and leaves drawMode as it was. Without a brushPattern, the pattern
// read earlier stays loaded.
bool Tiskora::SetBitmapBrush(engine::TextureHandle brushTexture, BrushProperties brushType,
                             bool isAdditiveBrush, bool brushCanDrawOnBlack,
                             engine::ColorF brushColor, bool usesLockMasks, bool useBrushAlpha,
                             engine::TextureHandle brushPattern) {
    customBrush = std::move(brushTexture);
    // Has to follow the assignment above, because it reads the image from customBrush rather than
    // from an argument.
    ReadCurrentCustomBrush();
    brushMode = brushType;
    useAdditiveColors = isAdditiveBrush;
    canDrawOnBlack = brushCanDrawOnBlack;
    paintColor = engine::ToRgba8(brushColor);
    // One argument drives three flags: the lock area limits the brushes, while the other two
    // choose how CreateAreaLockMask builds its mask.
    useLockArea = usesLockMasks;
    useMaskLayerOnly = usesLockMasks;
    useThreshold = usesLockMasks;
    useCustomBrushAlpha = useBrushAlpha;
    if (brushPattern) {
        ReadCurrentCustomPattern(std::move(brushPattern));
    }
    return true;
}

// The type is ignored, as the circle is the only vector brush. Of the lock flags only useLockArea
// is set here; useThreshold and useMaskLayerOnly keep their values.
bool Tiskora::SetVectorBrush(VectorBrush /*type*/, std::int32_t size, engine::ColorF brushColor,
                             engine::TextureHandle pattern, bool isAdditiveBrush,
                             bool brushCanDrawOnBlack, bool usesLockMasks, bool useBrushAlpha) {
    // A negative size is only warned about; it is still stored, and the call still succeeds.
    if (size < 0) {
        GetLog().Warning("TKR: brush size " + std::to_string(size) +
                         " is negative; the circle brushes paint nothing at that size");
    }
    brushSize = size;
    // A pattern takes the place of the colour: brushColor is then ignored and paintColor keeps its
    // old value for a later brush.
    if (pattern) {
        ReadCurrentCustomPattern(std::move(pattern));
        brushMode = BrushProperties::Pattern;
    } else {
        paintColor = engine::ToRgba8(brushColor);
        brushMode = BrushProperties::Default;
    }
    useAdditiveColors = isAdditiveBrush;
    canDrawOnBlack = brushCanDrawOnBlack;
    useLockArea = usesLockMasks;
    useCustomBrushAlpha = useBrushAlpha;
    drawMode = DrawMode::Default;
    return true;
}

// The brush fields other than colour and lock use stay as they are, including canDrawOnBlack,
// which the fills also read.
bool Tiskora::SetFloodFillBrush(engine::ColorF floodColor, bool usesLockMasks) {
    drawMode = DrawMode::FloodFill;
    paintColor = engine::ToRgba8(floodColor);
    useLockArea = usesLockMasks;
    return true;
}

void Tiskora::UploadAndSetOnMaterial() {
    UploadToTexture(pixels);
    // A surface setter may just have made a new tex, and the material would go on showing the old
    // one unless it is set again. Without a material the upload still takes place.
    if (engine::Material* material = CanvasMaterial()) {
        material->SetTexture(targetTexture, tex);
    }
}

void Tiskora::ShowOnWidgetAndSnapshot() {
    // With a canvas mesh, the picture moves from the mesh renderer to the RawImage; either
    // component may be absent. The snapshot below is taken in both cases.
    if (createCanvasMesh) {
        if (auto* renderer = Object().GetComponent<engine::MeshRenderer>()) {
            renderer->SetEnabled(false);
        }
        if (auto* image = Object().GetComponent<engine::RawImage>()) {
            image->texture = tex;
            image->SetEnabled(true);
        }
    }
    TakeUndoSnapshot();
}

void Tiskora::TakeUndoSnapshot() {
    if (undoEnabled) {
        undoPixels = pixels;
    }
}

// Makes a new texture of the source's size, so the canvas may change size here, unlike in
// SetDrawingTexture1.
bool Tiskora::SetDrawingTexture(engine::TextureHandle texture) {
    if (!texture) {
        GetLog().Warning("TKR: SetDrawingTexture needs a texture; the surface is unchanged");
        return false;
    }
    if (!texture->readable) {
        GetLog().Warning(
            "TKR: SetDrawingTexture: the texture does not allow reading its pixels; the surface "
            "is unchanged");
        return false;
    }
    texWidth = texture->Width();
    texHeight = texture->Height();
    StopSharingPixels();  // the old texture keeps the old picture
    tex = engine::MakeTexture(texWidth, texHeight);
    pixels = ReadTextureRgba(*texture);
    UploadAndSetOnMaterial();
    ShowOnWidgetAndSnapshot();
    return true;
}

bool Tiskora::SetDrawingTexture1(engine::TextureHandle texture) {
    if (!texture || !texture->readable) {
        GetLog().Warning(
            "TKR: SetDrawingTexture1 needs a readable texture; the surface is unchanged");
        return false;
    }
    // The picture is uploaded into the existing texture, so it must have that texture's size.
    if (!tex || texture->Width() != tex->Width() || texture->Height() != tex->Height()) {
        GetLog().Warning("TKR: SetDrawingTexture1 needs a texture of the canvas size " +
                         (tex ? SizeText(tex->Width(), tex->Height()) : std::string("(none)")) +
                         ", got " + SizeText(texture->Width(), texture->Height()) +
                         "; the surface is unchanged");
        return false;
    }
    StopSharingPixels();
    pixels = ReadTextureRgba(*texture);
    UploadAndSetOnMaterial();
    texWidth = texture->Width();
    texHeight = texture->Height();
    ShowOnWidgetAndSnapshot();
    return true;
}

bool Tiskora::SetNewDrawingTexture(std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1) {
        GetLog().Warning("TKR: SetNewDrawingTexture needs a size of at least 1x1, got " +
                         SizeText(width, height) + "; the surface is unchanged");
        return false;
    }
    // Comes after the test for sizes below 1, so the limit check gets positive sizes only.
    if (!engine::FitsTextureLimits(width, height)) {
        GetLog().Warning("TKR: SetNewDrawingTexture: " + engine::TextureSizeRefusal(width, height) +
                         "; the surface is unchanged");
        return false;
    }
    // Every pixel of an opaque white texture reads as bytes 255, so the temporary white texture
    // of the copy is the buffer filled with 255.
    texWidth = width;
    texHeight = height;
    StopSharingPixels();
    tex = engine::MakeTexture(texWidth, texHeight);
    // The casts come before the multiplication: 32768 × 16384 × 4 is 2147483648, one more than a
    // 32-bit int can hold.
    pixels.assign(static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(texHeight) * 4u,
                  255);
    UploadAndSetOnMaterial();
    ShowOnWidgetAndSnapshot();
    return true;
}

// Copies the sprite's rectangle into a texture of its own, with the rectangle's corner landing at
// (0, 0). Returns null when the rectangle or its texture cannot be used.
engine::TextureHandle Tiskora::ConvertImageToTexture(const engine::Sprite& image) {
    const engine::Texture* source = image.texture.get();
    const int x = kernels::TruncateToPixel(image.rect.x);
    const int y = kernels::TruncateToPixel(image.rect.y);
    const int width = kernels::TruncateToPixel(image.rect.width);
    const int height = kernels::TruncateToPixel(image.rect.height);
    // The null test has to come first, since the later ones read through source. The sums are
    // 64-bit so they cannot wrap. In a texture 64 wide, x = 60 with width 4 ends at 64 and passes,
    // while x = 61 is refused.
    if (source == nullptr || !source->readable || width < 1 || height < 1 || x < 0 || y < 0 ||
        static_cast<std::int64_t>(x) + width > source->Width() ||
        static_cast<std::int64_t>(y) + height > source->Height()) {
        GetLog().Warning(
            "TKR: ConvertImageToTexture needs a readable texture and a rectangle of at least one "
            "pixel inside it; no texture was made");
        return nullptr;
    }
    auto result = engine::MakeTexture(width, height, engine::TextureFormat::ARGB32);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            result->SetPixel(column, row, source->GetPixel(x + column, y + row));
        }
    }
    result->Apply();
    // SetDrawingTexture and the other setters that take an image refuse one that is not readable.
    result->readable = true;
    return result;
}

}  // namespace paint
