#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/graphics/sprite.hpp"
#include "engine/graphics/texture.hpp"

namespace paint {
class Tiskora;
class PaintUndoManager;
}  // namespace paint

namespace game {

// INTERIM: stands in for the paint engine's PaintDemoController until it exists, so that every
// button of the demo screen already does its job. It offers the same operation names, which the
// buttons call as named messages on the "DemoController" object; once PaintDemoController lands,
// the scene adds that component instead and this file goes (both together would run every press
// twice). Undo and redo are passed on by name to the undo manager, so they work as soon as it
// has those operations and are a logged no-op before.
class InterimDemoOperations : public engine::Component {
  public:
    engine::Ref<paint::Tiskora> paintEngine;
    engine::Ref<paint::PaintUndoManager> undoManager;
    engine::TextureHandle paintSurface;
    engine::TextureHandle maskTexture;
    engine::TextureHandle brushExample1;
    engine::TextureHandle patternExample1;
    engine::TextureHandle patternExample2;
    engine::Sprite patternSprite;
    engine::Sprite patternSprite2;

    void OnStart() override;
    const engine::OperationTable& Operations() const override;

    void DoReset();
    void SetUpQuadPaint();
    void SetUpBitmapBrushType1();
    void SetUpBitmapBrushType2();
    void SetUpBitmapBrushType3();
    void SetUpVectorBrushType();
    void SetUpVectorBrushType2();
    void SetUppFlooodFillBrush();
    void ToogleLockMask();
    void ToogleMultitouch();
    void DoUndo();
    void DoRedo();

    bool LockMode() const { return lockMode_; }

  private:
    engine::Routine StartAfterEngine();
    void LockFlagsOff();
    void SendToUndoManager(const char* operation);

    bool lockMode_ = false;
};

}  // namespace game
