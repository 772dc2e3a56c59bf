// Set-up of the paint engine: the surface, the canvas quad, clearing and the upload.
#include "paint/tiskora.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/material.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/canvas_quad.hpp"
#include "paint/kernels/fill_pixels.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/texture_bytes.hpp"
#include "paint/tiskora_kernel_state.hpp"

namespace paint {

namespace {

// Byte size of a four-channel picture. A zero or negative side gives 0 rather than a huge unsigned
// number, and widening before the product keeps large sizes exact: 40000 x 40000 needs 6.4 billion
// bytes, too many for 32 bits.
std::size_t BufferBytes(int width, int height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// A brush setting as a field of the engine, for the scene field table.
template <class M>
constexpr M Tiskora::*Setting(M BrushSettings::*member) {
    // Returning the pointer converts it from a member of the base BrushSettings to a member of
    // Tiskora; without this its type would name the base class.
    return member;
}

}  // namespace

Tiskora::Tiskora() : kernelState_(std::make_unique<KernelState>()) {}
Tiskora::~Tiskora() {
    StopSharingPixels();
}

void Tiskora::StopSharingPixels() {
    if (const engine::TextureHandle shared = sharingTexture_.lock()) {
        if (shared->SharesBytesOf(pixels)) {
            shared->StopSharing();
        }
    }
    sharingTexture_.reset();
}

engine::Log& Tiskora::GetLog() const {
    return GetWorld().GetLog();
}

// Returns a borrowed pointer, null when the object has no renderer or the renderer has no
// material, so callers must test it.
engine::Material* Tiskora::CanvasMaterial() const {
    const auto* renderer = Object().GetComponent<engine::MeshRenderer>();
    return renderer != nullptr ? renderer->material.get() : nullptr;
}

// Only launches the routine; the surface is not set up yet when this returns.
void Tiskora::OnStart() {
    StartRoutine(StartUp());
}

// Other components that set the surface up themselves wait longer, relying on this order.
engine::Routine Tiskora::StartUp() {
    co_await engine::WaitSeconds(0.1f);
    InitializeEverything();
}

void Tiskora::InitializeEverything() {
    engine::Log& log = GetLog();
    // The canvas is set up afresh, maybe from the very texture that reads `pixels`: it keeps
    // what it shows until the new picture is uploaded.
    StopSharingPixels();
    pixelUVs.assign(kFingerSlots, engine::Vec2{});
    pixelUVOlds.assign(kFingerSlots, engine::Vec2{});

    if (createCanvasMesh) {
        CreateCanvasQuad();
    } else {
        if (Object().GetComponent<engine::MeshCollider>() == nullptr) {
            log.Error(
                "TKR: The canvas object has no MeshCollider: ray casts to the canvas object will "
                "not work");
        }
        const auto* filter = Object().GetComponent<engine::MeshFilter>();
        if (filter == nullptr || !filter->mesh) {
            log.Warning(
                "TKR: The canvas object has no MeshFilter or its mesh is missing: the canvas "
                "object will not be visible");
        }
    }

    engine::Material* material = CanvasMaterial();
    // Without a usable mask image the size comes from `tex`. (A mask switched off here keeps
    // the size `tex` has, which on a rebuild is the size it had; on the first start-up it is
    // the scene's texture rather than no size at all.)
    const auto sizeFromTexture = [this] {
        texWidth = tex ? tex->Width() : 0;
        texHeight = tex ? tex->Height() : 0;
    };
    if (!useMaskImage) {
        sizeFromTexture();
    } else if (!maskTex) {
        log.Warning("maskImage is not assigned. Setting 'useMaskImage' to false");
        useMaskImage = false;
        sizeFromTexture();
    } else if (material != nullptr && (material->Name().starts_with("CanvasWithAlpha") ||
                                       material->Name().starts_with("CanvasDefault"))) {
        log.Warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
            "Disabling 'useMaskImage'");
        log.Warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). "
            "Disabling 'useMaskLayerOnly'");
        useMaskLayerOnly = false;
        useMaskImage = false;
        maskTex.reset();
        sizeFromTexture();
    } else {
        texWidth = maskTex->Width();
        texHeight = maskTex->Height();
        if (material != nullptr) {
            material->SetTexture("_MaskTex", maskTex);
        }
    }

    if (material == nullptr) {
        log.Error(
            "TKR: The canvas object has no MeshRenderer with a material: the picture will not be "
            "shown");
    } else if (!material->HasProperty(targetTexture)) {
        log.Error("Fatal error: Current shader doesn't have a property: '" + targetTexture + "'");
    }

    const engine::TextureHandle picture =
        material != nullptr ? material->GetTexture(targetTexture) : nullptr;
    if (!picture) {
        tex = engine::MakeTexture(texWidth, texHeight);
        if (material != nullptr) {
            material->SetTexture(targetTexture, tex);
        }
        pixels.assign(BufferBytes(texWidth, texHeight), 0);
    } else {
        usingClearingImage = true;
        texWidth = picture->Width();
        texHeight = picture->Height();
        pixels.assign(BufferBytes(texWidth, texHeight), 0);
        tex = engine::MakeTexture(texWidth, texHeight);
        ReadClearingImage();
        material->SetTexture(targetTexture, tex);
    }
    if (texWidth <= 0 || texHeight <= 0) {
        // Nothing gave the canvas a size; the brushes and fills refuse an empty canvas, so
        // painting waits for a surface operation to provide one.
        log.Warning(
            "TKR: The canvas has no size (no texture, no picture in the material, no mask "
            "image); nothing can be painted until a drawing surface is set");
    }

    ClearImage();
    tex->filterMode = filterMode;
    tex->wrapMode = engine::WrapMode::Clamp;
    if (useMaskImage) {
        ReadMaskImage();
    }
    if (undoEnabled) {
        undoPixels = pixels;
    }
    if (useLockArea) {
        ReplaceLockMask(std::vector<std::uint8_t>(BufferBytes(texWidth, texHeight), 0));
    }
    ReadCurrentCustomBrush();
    initialized_ = true;
}

// Shapes a quad to the object's rectangle and gives the same mesh to the filter, for display, and
// to the collider, for ray casts. Without a WidgetRect it returns before changing anything.
void Tiskora::CreateCanvasQuad() {
    engine::Log& log = GetLog();
    const auto* rect = Object().GetComponent<engine::WidgetRect>();
    if (rect == nullptr) {
        log.Error("TKR: The canvas object has no WidgetRect: no canvas quad can be built");
        return;
    }
    auto* filter = Object().GetComponent<engine::MeshFilter>();
    if (filter == nullptr) {
        filter = &Object().AddComponent<engine::MeshFilter>();
    }
    if (!filter->mesh) {
        filter->mesh = engine::MakeMesh();
    }
    engine::Mesh& mesh = *filter->mesh;
    // A mesh left from an earlier run is reused, so its old geometry has to go first.
    mesh.Clear();

    // The quad is in the object's local space, which its ancestors scale; divide that out so
    // that the scaled quad covers the rectangle exactly. A root object has only its own scale.
    engine::Vec3 scale = Object().localScale;
    // Multiplies the scales axis by axis up to the root: 2 on the object, 0.5 on its parent and 4
    // above that make 4, so the inverse is 0.25.
    for (const engine::SceneObject* ancestor = Object().Parent(); ancestor != nullptr;
         ancestor = ancestor->Parent()) {
        scale = engine::Vec3::Scale(scale, ancestor->localScale);
    }
    // Each axis needs a scale other than zero, otherwise the division gives infinity.
    const engine::Vec3 inverse{1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};

    const engine::Vec3 position = Object().Position();
    // With the object moved to the origin, the corners come out relative to it: an object at x =
    // 100 with a corner at 110 yields 10. The position is put back right after, before anything
    // else uses it.
    Object().SetPosition({0.0f, 0.0f, 0.0f});
    const auto corners = rect->GetWorldCorners();
    Object().SetPosition(position);

    std::array<engine::Vec3, 4> vertices{};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // A corner at 10 under a total scale of 4 is stored as 2.5, which the scale then brings
        // back to 10.
        vertices[i] = engine::Vec3::Scale(corners[i], inverse);
    }
    SetCanvasQuad(mesh, vertices);

    // Building again (a second start-up) reuses the collider rather than stacking another.
    if (auto* collider = Object().GetComponent<engine::MeshCollider>()) {
        // Assigned only after the vertices are set, so the collider receives the finished quad.
        collider->sharedMesh = filter->mesh;
    } else {
        Object().AddComponent<engine::MeshCollider>(filter->mesh);
    }
}

// Takes the material's picture as the new clearing image and copies it into the canvas texture.
// Every check comes before the first change, so after a warning clearPixels and tex are as they
// were. The pixels buffer is not touched.
void Tiskora::ReadClearingImage() {
    engine::Log& log = GetLog();
    const engine::Material* material = CanvasMaterial();
    const engine::TextureHandle picture =
        material != nullptr ? material->GetTexture(targetTexture) : nullptr;
    if (!picture) {
        log.Warning("TKR: ReadClearingImage: the material holds no picture under '" +
                    targetTexture + "'");
        return;
    }
    // ClearImageWithImage later needs as many bytes as the canvas has, so a picture of another
    // size is turned down here.
    if (picture->Width() != texWidth || picture->Height() != texHeight) {
        log.Warning("TKR: ReadClearingImage: the picture is " +
                    SizeText(picture->Width(), picture->Height()) + ", the canvas " +
                    SizeText(texWidth, texHeight) + "; nothing was read");
        return;
    }
    if (!picture->readable) {
        log.Warning("TKR: ReadClearingImage: the picture does not allow reading its pixels");
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadTextureRgba(*picture);
    if (!tex || tex->Width() != texWidth || tex->Height() != texHeight) {
        tex = engine::MakeTexture(texWidth, texHeight);
    }
    // If the material already shows the canvas texture itself, the bytes were just read from it
    // and need no loading back.
    if (tex.get() != picture.get()) {
        tex->LoadRawTextureData(bytes);
    }
    tex->Apply();
    clearPixels = bytes;
}

// Overwrites the working pixels and uploads them at once, without waiting for UpdateTexture. The
// undo snapshot and the clearing image keep their contents.
void Tiskora::ClearImage() {
    const std::uint32_t colour = kernels::PackPixel(clearColor);
    const std::size_t count = pixels.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        // The buffer is an array of bytes, so the packed colour is copied in rather than written
        // through a 32-bit pointer.
        std::memcpy(pixels.data() + i * 4, &colour, sizeof colour);
    }
    UploadToTexture(pixels);
}

void Tiskora::ClearImageWithImage() {
    engine::Log& log = GetLog();
    if (clearPixels.empty()) {
        log.Warning("TKR: ClearImageWithImage: no clearing image has been read; nothing changed");
        return;
    }
    // The copy below does not check its destination, so a longer clearing image would write past
    // the end of pixels. The sizes can differ when the canvas was resized after the image was
    // read.
    if (clearPixels.size() != pixels.size()) {
        log.Warning("TKR: ClearImageWithImage: the clearing image holds " +
                    std::to_string(clearPixels.size()) + " bytes, the picture " +
                    std::to_string(pixels.size()) + "; nothing changed");
        return;
    }
    std::copy(clearPixels.begin(), clearPixels.end(), pixels.begin());
    // Both buffers hold the same bytes by now, so uploading either gives the same picture.
    UploadToTexture(clearPixels);
}

void Tiskora::UpdateTexture() {
    if (!textureNeedsUpdate) {
        return;
    }
    textureNeedsUpdate = false;
    // Anything but dabs since the last upload (a new texture, someone else's Apply or write,
    // pixels written directly) sends the whole picture.
    if (!changeTracked_ || !tex || tex.get() != sentTexture_ || tex->Version() != sentVersion_ ||
        !tex->SharesBytesOf(pixels) || tex->RawData().size() != pixels.size()) {
        UploadToTexture(pixels);
        return;
    }
    // The texture reads `pixels` in place: it needs only the rectangles the dabs changed.
    changeTracked_ = false;
    if (changed_.IsEmpty()) {
        return;  // the dabs were clipped away or painted nothing
    }
    tex->Apply(changed_.Rects());
    changed_.Clear();
    sentVersion_ = tex->Version();
}

bool Tiskora::UploadToTexture(std::span<const std::uint8_t> bytes) {
    if (!tex) {
        return false;
    }
    changed_.Clear();
    changeTracked_ = false;
    const bool ownPixels = bytes.data() == pixels.data() && bytes.size() == pixels.size();
    if (ownPixels && tex->Format() == engine::TextureFormat::RGBA32 &&
        (tex->SharesBytesOf(pixels) || tex->ShareBytes(pixels))) {
        if (sharingTexture_.lock() != tex) {
            StopSharingPixels();  // the texture read before keeps its last picture
        }
        sharingTexture_ = tex;
    } else if (!tex->LoadRawTextureData(bytes)) {
        GetLog().Warning("TKR: " + std::to_string(bytes.size()) +
                         " bytes do not fit the texture of " +
                         SizeText(tex->Width(), tex->Height()) + "; nothing was uploaded");
        return false;
    }
    tex->Apply();
    // Later uploads may send only what dabs change once the texture reads `pixels` itself.
    sentTexture_ = ownPixels && tex->SharesBytesOf(pixels) ? tex.get() : nullptr;
    sentVersion_ = tex->Version();
    return true;
}

// The destination may be larger than the snapshot, in which case the bytes beyond it stay as they
// are. An empty snapshot copies nothing and gives no warning.
void Tiskora::CopyUndoPixels(std::span<std::uint8_t> destination) const {
    if (destination.size() < undoPixels.size()) {
        GetLog().Warning("TKR: CopyUndoPixels: the snapshot holds " +
                         std::to_string(undoPixels.size()) + " bytes, the destination " +
                         std::to_string(destination.size()) + "; nothing was copied");
        return;
    }
    std::copy(undoPixels.begin(), undoPixels.end(), destination.begin());
}

void Tiskora::ReplaceLockMask(std::vector<std::uint8_t> mask) {
    WriteHeldDabs();  // held dabs were locked by the mask they came with
    lockMaskPixels = std::move(mask);
    kernelState_->fillWorkspace.ForgetLockMask();
}

// The scene fields: the public settings, in their declared order.
const engine::FieldTable& Tiskora::Fields() const {
    static const auto table =
        engine::Fields<Tiskora>()
            .Add("drawEnabled", &Tiskora::drawEnabled)
            .Add("undoController", &Tiskora::undoController)
            .Add("brushMode", Setting(&BrushSettings::brushMode))
            .Add("paintLayerMask", &Tiskora::paintLayerMask)
            .Add("createCanvasMesh", &Tiskora::createCanvasMesh)
            .Add("connectBrushStokes", Setting(&BrushSettings::connectBrushStokes))
            .Add("paintColor", Setting(&BrushSettings::paintColor))
            .Add("brushSize", Setting(&BrushSettings::brushSize))
            .Add("useAdditiveColors", Setting(&BrushSettings::useAdditiveColors))
            .Add("brushAlphaStrength", Setting(&BrushSettings::brushAlphaStrength))
            .Add("drawMode", Setting(&BrushSettings::drawMode))
            .Add("useLockArea", Setting(&BrushSettings::useLockArea))
            .Add("useMaskLayerOnly", Setting(&BrushSettings::useMaskLayerOnly))
            .Add("useThreshold", Setting(&BrushSettings::useThreshold))
            .Add("paintThreshold", &Tiskora::paintThreshold)
            .Add("canDrawOnBlack", Setting(&BrushSettings::canDrawOnBlack))
            .Add("targetTexture", &Tiskora::targetTexture)
            .Add("filterMode", &Tiskora::filterMode)
            .Add("clearColor", &Tiskora::clearColor)
            .Add("useMaskImage", Setting(&BrushSettings::useMaskImage))
            .Add("maskTex", &Tiskora::maskTex)
            .Add("customBrush", Setting(&BrushSettings::customBrush))
            .Add("useCustomBrushAlpha", Setting(&BrushSettings::useCustomBrushAlpha))
            .Add("customPattern", &Tiskora::customPattern)
            .Add("undoEnabled", &Tiskora::undoEnabled)
            .Add("tex", &Tiskora::tex)
            .Add("textureNeedsUpdate", &Tiskora::textureNeedsUpdate)
            .Add("pattenTexture", Setting(&BrushSettings::pattenTexture))
            .Add("raySource", &Tiskora::raySource)
            .Add("useAlternativeRay", &Tiskora::useAlternativeRay)
            .Add("multitouchEnabled", &Tiskora::multitouchEnabled)
            .Build();
    // Built on the first call and shared by all instances, which works because the entries are
    // member pointers and not values.
    return table;
}

// Every public operation, bound once with its whole parameter list, for scene bindings,
// messages and the tiskora-run scripts alike. Names that scenes and scripts bind keep their
// spelling here, whatever the C++ name (docs/BOUND_NAMES.md).
const engine::OperationTable& Tiskora::Operations() const {
    using T = Tiskora;
    static const auto table =
        engine::Operations<T>()
            // Surface set-up.
            .Add("InitializeEverything", &T::InitializeEverything)
            .Add("ReadClearingImage", &T::ReadClearingImage)
            .Add("ClearImage", &T::ClearImage)
            .Add("ClearImageWithImage", &T::ClearImageWithImage)
            .Add("SetDrawingTexture", &T::SetDrawingTexture)
            .Add("SetDrawingTexture1", &T::SetDrawingTexture1)
            .Add("SetNewDrawingTexture", &T::SetNewDrawingTexture)
            // Brushes; a bitmap brush without a pattern keeps the pattern there is.
            .Add("SetBitmapBrush", &T::SetBitmapBrush, engine::TextureHandle())
            .Add("SetVectorBrush", &T::SetVectorBrush)
            .Add("SetFloodFIllBrush", &T::SetFloodFillBrush)
            .Add("ReadCurrentCustomBrush", &T::ReadCurrentCustomBrush)
            .Add("ReadCurrentCustomPattern", &T::ReadCurrentCustomPattern)
            .Add("DrawCircle", &T::DrawCircle)
            .Add("DrawCustomBrush2", &T::DrawCustomBrush2)
            .Add("DrawPatternCircle", &T::DrawPatternCircle)
            .Add("DrawPoint", static_cast<void (T::*)(int)>(&T::DrawPoint))
            .Add("DrawPoint", static_cast<void (T::*)(int, int)>(&T::DrawPoint))
            // Strokes.
            .Add("ImmediateDraw", &T::ImmediateDraw)
            .Add("DrawLine", &T::DrawLine)
            .Add("ClearPixelUVs", &T::ClearPixelUVs)
            // Fills.
            .Add("FloodFill", &T::FloodFill)
            .Add("FloodFillWithTreshold", &T::FloodFillWithThreshold)
            .Add("FloodFillMaskOnly", &T::FloodFillMaskOnly)
            .Add("FloodFillMaskOnlyWithThreshold", &T::FloodFillMaskOnlyWithThreshold)
            // Locks and masks.
            .Add("CreateAreaLockMask", &T::CreateAreaLockMask)
            .Add("LockAreaFill", &T::LockAreaFill)
            .Add("LockAreaFillMaskOnly", &T::LockAreaFillMaskOnly)
            .Add("LockMaskFillWithThreshold", &T::LockMaskFillWithThreshold)
            .Add("LockAreaFillWithThresholdMaskOnly", &T::LockAreaFillWithThresholdMaskOnly)
            .Add("ReadMaskImage", &T::ReadMaskImage)
            .Add("SetMaskTextureMode", &T::SetMaskTextureMode)
            .Add("SetDrawingMask", &T::SetDrawingMask)
            .Add("GenerateDrawingMaskBasedOnTexture", &T::GenerateDrawingMaskBasedOnTexture)
            .Add("IsRaycastInsideMask", &T::IsRaycastInsideMask)
            .Build();
    return table;
}

}  // namespace paint
