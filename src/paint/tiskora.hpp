#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/sprite.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/raycast.hpp"
#include "paint/brush_settings.hpp"
#include "paint/tiskora_enums.hpp"
#include "paint/undo_step.hpp"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

// The pixel kernels are the paint library's own; the engine names their types only here.
namespace paint::kernels {
struct CanvasView;
struct LockRegionView;
struct PatternImage;
struct FillSettings;
struct DabPosition;
struct BitmapBrushSettings;
}  // namespace paint::kernels

namespace paint {

class PaintUndoManager;

// The paint engine: one component on the canvas object. The picture is a CPU-side RGBA buffer
// (`pixels`, texWidth × texHeight pixels, row 0 at the bottom) that the brushes and fills paint
// into; the frame hook turns pointer and touch input into painting and uploads the buffer to
// `tex` at most once per frame.
//
// The canvas object also carries a MeshRenderer (whose material shows the picture under
// `targetTexture`), a MeshFilter and a MeshCollider for the ray casts, and, when
// createCanvasMesh is set, a WidgetRect and a RawImage.
class Tiskora : public engine::Component, public BrushSettings {
  public:
    static constexpr int kFingerSlots = 20;  // finger ids 0..19 have a position slot

    // Scene settings. With the brush settings (brushMode, paintColor, drawMode, ...: the
    // BrushSettings base) they are the engine's scene fields; Fields() lists them in the scene's
    // order.
    bool drawEnabled = false;
    bool multitouchEnabled = false;  // read every touch instead of the single pointer
    engine::LayerMask paintLayerMask{0};
    engine::Ref<engine::SceneObject> raySource;
    bool useAlternativeRay = false;  // aim the pointer ray through raySource
    bool createCanvasMesh = false;
    std::string targetTexture = "_MainTex";
    engine::FilterMode filterMode = engine::FilterMode::Point;
    engine::Rgba8 clearColor{255, 255, 255, 255};
    std::uint8_t paintThreshold = 128;
    engine::TextureHandle maskTex;
    engine::TextureHandle customPattern;
    bool undoEnabled = false;
    engine::Ref<PaintUndoManager> undoController;

    // The picture: `pixels` (texWidth × texHeight × 4 bytes, row 0 at the bottom), uploaded to
    // `tex` by the frame hook when textureNeedsUpdate; the mask layer in the same layout.
    engine::TextureHandle tex;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> maskPixels;
    bool textureNeedsUpdate = false;

    Tiskora();
    ~Tiskora() override;

    // Hooks: the start waits 0.1 s and sets up the surface; every frame paints, then uploads.
    void OnStart() override;
    void OnFrame() override;
    const engine::OperationTable& Operations() const override;
    const engine::FieldTable& Fields() const override;

    // ---- Surface set-up: building, clearing and replacing the drawing surface ----
    void InitializeEverything();
    void ReadClearingImage();
    void ClearImage();
    void ClearImageWithImage();
    // Builds the canvas quad again from the object's widget rectangle (createCanvasMesh), after
    // the rectangle has moved or changed size on the screen.
    void RebuildCanvasQuad() { CreateCanvasQuad(); }
    bool SetDrawingTexture(engine::TextureHandle texture);
    bool SetDrawingTexture1(engine::TextureHandle texture);
    bool SetNewDrawingTexture(std::int32_t width, std::int32_t height);
    engine::TextureHandle ConvertImageToTexture(const engine::Sprite& image);

    // ---- Brushes: choosing them, and their single dabs ----
    bool SetBitmapBrush(engine::TextureHandle brushTexture, BrushProperties brushType,
                        bool isAdditiveBrush, bool brushCanDrawOnBlack, engine::ColorF brushColor,
                        bool usesLockMasks, bool useBrushAlpha, engine::TextureHandle brushPattern);
    bool SetVectorBrush(VectorBrush type, std::int32_t size, engine::ColorF brushColor,
                        engine::TextureHandle pattern, bool isAdditiveBrush,
                        bool brushCanDrawOnBlack, bool usesLockMasks, bool useBrushAlpha);
    bool SetFloodFillBrush(engine::ColorF floodColor, bool usesLockMasks);
    void ReadCurrentCustomBrush();
    void ReadCurrentCustomPattern(engine::TextureHandle patternTexture);
    void DrawCircle(int x, int y);
    void DrawCustomBrush2(int px, int py);
    void DrawPatternCircle(int x, int y);
    void DrawPoint(int pixel);     // paintColor at a byte index; no clipping
    void DrawPoint(int x, int y);  // the pattern or paintColor at a pixel; no clipping
    // While a HeldDabs lives, bitmap-brush dabs are gathered and written together when it ends
    // (or when anything else reaches the pixels first), in the order they came: a finger's dab
    // and connecting line of one frame become one pass over their rows. Holds may nest.
    class HeldDabs {
      public:
        explicit HeldDabs(Tiskora& engine) : engine_(engine) { ++engine_.dabHolds_; }
        ~HeldDabs() {
            if (--engine_.dabHolds_ == 0) {
                engine_.WriteHeldDabs();
            }
        }
        HeldDabs(const HeldDabs&) = delete;
        HeldDabs& operator=(const HeldDabs&) = delete;

      private:
        Tiskora& engine_;
    };

    // ---- Strokes: what the frame hook does with input, and the lines between dabs ----
    void ImmediateDraw(engine::SceneObject* raySource);
    void DrawLine(engine::Vec2 start, engine::Vec2 end);
    void ClearPixelUVs();

    // ---- Fills ----
    void FloodFill(int x, int y);
    void FloodFillWithThreshold(int x, int y);
    void FloodFillMaskOnly(int x, int y);
    void FloodFillMaskOnlyWithThreshold(int x, int y);

    // ---- Locks and masks: the lock area a press builds, and the mask layer ----
    void CreateAreaLockMask(int x, int y);
    void LockAreaFill(int x, int y);
    void LockAreaFillMaskOnly(int x, int y);
    void LockMaskFillWithThreshold(int x, int y);
    void LockAreaFillWithThresholdMaskOnly(int x, int y);
    void ReadMaskImage();
    void SetMaskTextureMode();
    bool SetDrawingMask(engine::TextureHandle texture);
    engine::TextureHandle GenerateDrawingMaskBasedOnTexture(engine::TextureHandle source);
    bool IsRaycastInsideMask(engine::Vec3 screenPosition);

    // ---- Undo ----
    // Copies all of undoPixels to the start of `destination`; a destination too short for it
    // gets a warning and nothing.
    void CopyUndoPixels(std::span<std::uint8_t> destination) const;
    // The brush settings in force, as one record: what an undo step records and gives back.
    BrushSettings& Brush() { return *this; }
    const BrushSettings& Brush() const { return *this; }

    // ---- Read-only views of the private state, for the undo manager, tools and tests ----
    int TexWidth() const { return texWidth; }
    int TexHeight() const { return texHeight; }
    std::span<const std::uint8_t> LockMaskPixels() const { return lockMaskPixels; }
    std::span<const std::uint8_t> UndoPixels() const { return undoPixels; }
    std::span<const std::uint8_t> ClearPixels() const { return clearPixels; }
    std::span<const std::uint8_t> CustomBrushBytes() const;
    std::span<const std::uint8_t> PatternBrushBytes() const { return patternBrushBytes; }
    int CustomBrushWidth() const { return customBrushWidth; }
    int CustomBrushHeight() const { return customBrushHeight; }
    int CustomBrushWidthHalf() const { return customBrushWidthHalf; }
    int CustomPatternWidth() const { return customPatternWidth; }
    int CustomPatternHeight() const { return customPatternHeight; }
    engine::Vec2 PixelUV() const { return pixelUV; }
    engine::Vec2 PixelUVOld() const { return pixelUVOld; }
    std::span<const engine::Vec2> PixelUVs() const { return pixelUVs; }
    std::span<const engine::Vec2> PixelUVOlds() const { return pixelUVOlds; }
    bool WentOutside() const { return wentOutside; }
    bool IsFingerSlotLive(std::int32_t fingerId) const {
        return fingerId >= 0 && fingerId < kFingerSlots &&
               liveFingerSlots[static_cast<std::size_t>(fingerId)];
    }
    bool PressInProgress() const { return pressInProgress; }
    bool UsingClearingImage() const { return usingClearingImage; }
    const UStep* DrawUndoStep() const { return drawUndoStep.get(); }
    const engine::RaycastHit& Hit() const { return hit; }
    const engine::Touch& LastTouch() const { return touch; }
    // Whether start-up has built the surface at least once.
    bool IsInitialized() const { return initialized_; }

  private:
    // Undo and redo repaint the picture and upload it once at the end, outside a frame.
    friend class PaintUndoManager;
    // The tools' view of the engine: its dabs, fills and lines.
    friend class ToolCanvas;

    // Set-up and upload.
    engine::Routine StartUp();
    void CreateCanvasQuad();
    void UpdateTexture();
    // Uploads raw bytes to `tex` and applies it; false (with a warning) when they do not fit.
    bool UploadToTexture(std::span<const std::uint8_t> bytes);
    // Publishing a new surface: upload, material, raw image, undo snapshot (steps in order).
    void UploadAndSetOnMaterial();
    void ShowOnWidgetAndSnapshot();
    void TakeUndoSnapshot();
    engine::Material* CanvasMaterial() const;
    engine::Log& GetLog() const;

    // Stroke input.
    void MousePaint();
    void TouchPaint();
    // One dab of the current mode's tool; false for a mode without a tool.
    bool DrawAt(int x, int y);
    // The connecting line of the current mode's tool (none for fills and unknown modes).
    void DrawConnectingLine(engine::Vec2 start, engine::Vec2 end);
    void DrawLineWithBrush(engine::Vec2 start, engine::Vec2 end);
    void DrawLineWithPattern(engine::Vec2 start, engine::Vec2 end);
    // A new undo step of the current settings in drawUndoStep.
    void StartUndoStep();
    // The pointer ray of the single-pointer path into `hit`; false on a miss.
    bool CastPointerRay();
    bool HitIsOwnCollider() const;
    engine::Vec2 PositionFromHit() const;

    // The brushes' kernels. The dabs with other brush settings than the engine's (the brush
    // image and pattern are the engine's) are for tools.
    void DrawCircleWith(const BrushSettings& brush, int x, int y);
    void DrawPatternCircleWith(const BrushSettings& brush, int x, int y);
    void DrawCustomBrushWith(const BrushSettings& brush, int px, int py);
    // DrawCustomBrush2 at each of `dabs` in turn, with the same bytes and changed rectangles.
    void DrawCustomBrushDabs(std::span<const kernels::DabPosition> dabs);
    // Gathers the dabs while held (false: the caller writes them now).
    bool HoldDabs(const kernels::BitmapBrushSettings& settings,
                  std::span<const kernels::DabPosition> dabs);
    void WriteHeldDabs();
    int dabHolds_ = 0;
    bool CompareThreshold(std::uint8_t a, std::uint8_t b) const;
    kernels::CanvasView Canvas();
    kernels::LockRegionView LockRegion(const BrushSettings& brush) const;
    kernels::PatternImage Pattern() const;
    kernels::FillSettings FillSettingsNow() const;
    // Runs a fill kernel on the engine's buffers; `fill` returns whether it wrote the lock mask.
    template <class Fill>
    void RunWithLockMask(Fill&& fill);
    void ReplaceLockMask(std::vector<std::uint8_t> mask);

    // The surface.
    std::int32_t texWidth = 0;
    std::int32_t texHeight = 0;
    std::vector<std::uint8_t> clearPixels;  // the picture the material held at start-up
    bool usingClearingImage = false;
    bool initialized_ = false;

    // The brush image and the pattern, as bytes.
    std::int32_t customBrushWidth = 0;
    std::int32_t customBrushHeight = 0;
    std::int32_t customBrushWidthHalf = 0;
    std::int32_t texWidthMinusCustomBrushWidth = 0;
    std::int32_t texHeightMinusCustomBrushHeight = 0;
    std::vector<std::uint8_t> patternBrushBytes;  // column after column
    std::int32_t customPatternWidth = 0;
    std::int32_t customPatternHeight = 0;

    // Locks: the lock area (and the fills' visited set), a byte of 1 per pixel inside.
    std::vector<std::uint8_t> lockMaskPixels;

    // Stroke input.
    engine::Touch touch;
    engine::Ref<engine::Camera> cam;
    engine::RaycastHit hit;
    bool wentOutside = false;
    engine::Vec2 pixelUV{};
    engine::Vec2 pixelUVOld{};
    std::vector<engine::Vec2> pixelUVs;     // kFingerSlots entries once set up
    std::vector<engine::Vec2> pixelUVOlds;  // kFingerSlots entries once set up
    // The touch path's fingers found on the canvas since they began, whose end it has not seen.
    std::array<bool, kFingerSlots> liveFingerSlots{};
    // The touch path's fingers whose last ray missed the canvas (a picture fitted into a window
    // of another shape leaves room beside it).
    std::array<bool, kFingerSlots> fingerOffCanvas{};
    // The single-pointer path saw the press that is still held.
    bool pressInProgress = false;

    // Undo: the snapshot replays start from, and the press being recorded.
    std::vector<std::uint8_t> undoPixels;
    std::unique_ptr<UStep> drawUndoStep;

    // The upload.
    // The texels the dabs since the last upload may have changed, so that the upload sends only
    // those; `changeTracked_` once a dab was counted. Without it an upload sends everything, as
    // for code that wrote `pixels` directly.
    void MarkChanged(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void MarkDisc(int x, int y, int radius);  // a circle of `radius` around (x, y)
    engine::TexelRegion changed_;
    bool changeTracked_ = false;
    // The texture and version that the last upload left equal to `pixels`.
    const engine::Texture* sentTexture_ = nullptr;
    std::uint64_t sentVersion_ = 0;
    // The texture that reads `pixels` in place, so that an upload only tells it what changed;
    // it takes a copy when it stops (another texture, or this engine's end).
    std::weak_ptr<engine::Texture> sharingTexture_;
    void StopSharingPixels();

    // The brush bytes and the fills' scratch memory (tiskora_kernel_state.hpp).
    struct KernelState;
    std::unique_ptr<KernelState> kernelState_;
};

}  // namespace paint
