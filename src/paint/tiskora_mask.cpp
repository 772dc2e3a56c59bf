// The mask layer of the paint engine: a second image, never painted, whose regions steer the
// mask-only fills and lock areas.
#include <string>

#include "engine/core/world.hpp"
#include "engine/graphics/material.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/texture_bytes.hpp"
#include "paint/tiskora.hpp"

namespace paint {

// Loads the mask layer, makes mask textures from the alpha of other images, and tests whether a
// screen position falls on the locked area. The layer in maskPixels is kept apart from the lock
// mask in lockMaskPixels: the loaders here write the first, and the ray test reads the second.
// Each replacement of maskPixels here is followed by a step of maskLayerVersion_, and a new way of
// loading the layer has to keep to that.
void Tiskora::ReadMaskImage() {
    const std::size_t bytes =
        texWidth > 0 && texHeight > 0
            ? static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(texHeight) * 4u
            : 0;
    std::vector<std::uint8_t> mask(bytes, 0);
    // An unusable image still replaces the layer, with zeros at the canvas size, so the version
    // steps here too.
    if (!maskTex || !maskTex->readable) {
        GetLog().Warning("TKR: ReadMaskImage needs a readable mask image");
        maskPixels = std::move(mask);
        ++maskLayerVersion_;
        return;
    }
    // Read at the canvas size; pixels beyond the mask image (a mask of another size) read as the
    // texture's clamped edge, as a lookup by position does.
    std::size_t next = 0;
    for (int y = 0; y < texHeight; ++y) {
        for (int x = 0; x < texWidth; ++x) {
            const engine::Rgba8 c = engine::ToRgba8(maskTex->GetPixel(x, y));
            mask[next++] = c.r;
            mask[next++] = c.g;
            mask[next++] = c.b;
            mask[next++] = c.a;
        }
    }
    maskPixels = std::move(mask);
    ++maskLayerVersion_;
}

// Both flags are set before the image is read and stay on even if it turns out to be unreadable.
void Tiskora::SetMaskTextureMode() {
    useMaskImage = true;
    useLockArea = true;
    ReadMaskImage();
    if (engine::Material* material = CanvasMaterial()) {
        material->SetTexture("_MaskTex", maskTex);
    }
}

// A refused texture leaves both the layer and its version untouched, whereas ReadMaskImage clears
// the layer.
bool Tiskora::SetDrawingMask(engine::TextureHandle texture) {
    if (!texture || !texture->readable) {
        GetLog().Warning("TKR: SetDrawingMask needs a readable texture; the mask is unchanged");
        return true;
    }
    if (texture->Width() != texWidth || texture->Height() != texHeight) {
        // Kept as given; the mask-only fills and lock areas refuse it while the sizes differ.
        GetLog().Warning("TKR: SetDrawingMask: the mask is " + std::to_string(texture->Width()) +
                         "x" + std::to_string(texture->Height()) + ", the canvas " +
                         std::to_string(texWidth) + "x" + std::to_string(texHeight) +
                         "; mask-only fills and lock areas cannot use it");
    }
    maskPixels = ReadTextureRgba(*texture);
    ++maskLayerVersion_;
    return true;
}

// Turns the source's alpha around: opaque pixels become clear and the rest become opaque black. A
// refused source returns the shared texture with its earlier content, not null.
engine::TextureHandle Tiskora::GenerateDrawingMaskBasedOnTexture(engine::TextureHandle source) {
    // One result texture for the whole process, overwritten by every call.
    static const engine::TextureHandle result =
        engine::MakeTexture(1, 1, engine::TextureFormat::ARGB32);
    if (!source || !source->readable) {
        GetLog().Warning(
            "TKR: GenerateDrawingMaskBasedOnTexture needs a readable texture; the mask texture "
            "is unchanged");
        return result;
    }
    result->Resize(source->Width(), source->Height());
    result->filterMode = engine::FilterMode::Bilinear;
    for (int x = 0; x < source->Width(); ++x) {
        for (int y = 0; y < source->Height(); ++y) {
            // Exactly 0.5 does not count as opaque: alpha 0.6 gives 0, and alpha 0.5 gives 1.
            const bool opaque = source->GetPixel(x, y).a > 0.5f;
            result->SetPixel(x, y,
                             opaque ? engine::ColorF{0, 0, 0, 0} : engine::ColorF{0, 0, 0, 1});
        }
    }
    result->Apply();
    return result;
}

bool Tiskora::IsRaycastInsideMask(engine::Vec3 screenPosition) {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    // The ray test also stores its result in the member hit, which the lines below read.
    if (camera == nullptr ||
        !engine::Raycast(GetWorld(), camera->ScreenPointToRay({screenPosition.x, screenPosition.y}),
                         hit, engine::kUnlimitedDistance, paintLayerMask)) {
        return false;
    }
    const std::int64_t column =
        kernels::TruncateToPixel(hit.textureCoord.x * static_cast<float>(texWidth));
    const std::int64_t row =
        kernels::TruncateToPixel(hit.textureCoord.y * static_cast<float>(texHeight));
    // Byte index of the pixel's first byte, in 64 bits. On a 100x50 canvas, texture coordinates
    // (0.25, 0.5) give column 25 and row 25, so (25 + 100 × 25) × 4 = 10100.
    const std::int64_t index = (column + std::int64_t{texWidth} * row) * 4;
    SettleLockMask();
    // Both buffers are checked because the lock mask may still have the size of an earlier
    // surface.
    if (index < 0 || index >= static_cast<std::int64_t>(pixels.size()) ||
        index >= static_cast<std::int64_t>(lockMaskPixels.size())) {
        return false;
    }
    return lockMaskPixels[static_cast<std::size_t>(index)] == 1;
}

}  // namespace paint
