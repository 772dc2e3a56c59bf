#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/graphics/sprite.hpp"
#include "engine/graphics/texture.hpp"

namespace paint {

class PaintUndoManager;
class Tiskora;

// Drives the paint engine for a screen that shows it off: each operation sets the engine up for
// one kind of brush or mode, or runs undo, redo or a reset, and is bound to one button of that
// screen by name. The textures, image regions and references come from the scene.
class PaintDemoController : public engine::Component {
  public:
    engine::Ref<Tiskora> paintEngine;
    engine::TextureHandle paintSurface;     // the picture a reset installs
    engine::TextureHandle maskTexture;      // the mask layer of lock mode
    engine::TextureHandle brushExample1;    // the brush of the bitmap set-ups
    engine::TextureHandle brushExample2;    // not used by any operation
    engine::TextureHandle brushExample3;    // not used by any operation
    engine::TextureHandle patternExample1;  // the pattern of the second vector set-up
    engine::TextureHandle patternExample2;  // made at start from patternSprite2
    engine::TextureHandle patternExample3;  // not used by any operation
    engine::Sprite patternSprite;           // the pattern of the second bitmap set-up
    engine::Sprite patternSprite2;

  private:
    bool lockMode = false;

  public:
    engine::Ref<PaintUndoManager> undoManager;

    // Makes patternExample2 and resets the screen.
    void OnStart() override;
    const engine::OperationTable& Operations() const override;
    const engine::FieldTable& Fields() const override;

    void DoReset();
    void SetUpQuadPaint();
    void SetUpBitmapBrushType1();
    void SetUpBitmapBrushType2();
    void SetUpBitmapBrushType3();
    void SetUpVectorBrushType();
    void SetUpVectorBrushType2();
    void SetUpFloodFillBrush();
    void ToggleLockMask();
    void ToggleMultitouch();
    void DoUndo();
    void DoRedo();

    bool LockMode() const { return lockMode; }

  private:
    // The engine, or null after a warning naming `operation`.
    Tiskora* Engine(const char* operation);
    PaintUndoManager* UndoManager(const char* operation);
    static void LockFlagsOff(Tiskora& engine);
};

}  // namespace paint
