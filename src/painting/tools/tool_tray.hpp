#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/tiskora.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/tools/paint_tool.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

// The tool tray of the painting screen: picture buttons for the tools (each a PaintTool), the
// three brush sizes, undo and redo, the stamp picker and the choice of paper (blank or a
// colouring page). Every touch that did not begin on a button goes to the tool it went down
// with, by press, move and release, in single- and multi-touch mode alike (the desktop mouse
// arrives as one more finger); the tools paint through the engine's finger strokes
// (paint::ToolStrokes), each finger with its own engine tool. The paint engine's pointer paths,
// which paint every finger with one drawing mode, are told that every finger is taken, so
// nothing paints twice; the engine still uploads the picture once at the end of the frame.
//
// Its buttons are children of its object named after what they choose: the tools by their
// names ("brush", "crayon", ...), "size0".."size2", "undo" and "redo". A button's SoundSource,
// if any, is its voice in the effects sound mode.
class ToolTray : public engine::Component {
  public:
    // After the controller (which claims fingers that began on buttons), before the engine.
    static constexpr int kHookOrder = -100;
    int HookOrder() const override { return kHookOrder; }

    // The page the next painting screen starts on (set by a page picker on another screen);
    // empty for blank paper.
    static std::optional<std::string> pendingPage;

    engine::Ref<paint::Tiskora> paintEngine;
    engine::Ref<MiniGamePainting> board;
    engine::TextureHandle crayonPattern;
    engine::TextureHandle glitterPattern;
    // In the order of the stamp picker's buttons.
    std::vector<engine::TextureHandle> stamps;
    engine::Ref<engine::SceneObject> stampPicker;
    engine::ColorF ActiveTint{1.0f, 0.93f, 0.55f, 1.0f};
    engine::ColorF IdleTint{1.0f, 1.0f, 1.0f, 1.0f};
    engine::ColorF UnavailableTint{0.7f, 0.7f, 0.72f, 1.0f};
    float activeScale = 1.2f;
    std::int32_t sizeIndex = 1;
    std::int32_t stampIndex = 0;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    // Button handlers.
    void SelectTool(const std::string& name);
    void SelectSize(int index);
    void SelectStamp(int index);
    void ShowStampPicker();
    void CloseStampPicker();
    void Undo();
    void Redo();
    // Starts a new picture on colouring page `name` (assets/pages/NAME.png), or on blank paper
    // for "" or "blank". The history starts anew.
    void StartOnPage(const std::string& name);
    // A reopened picture painted on colouring page `name`: its outlines and lock areas (the mask
    // layer) come back from the page, while the picture on the canvas and its undo history stay
    // as they are. An unknown page leaves the picture on plain paper, with a warning.
    void ResumeOnPage(const std::string& name);
    // After clear-all: a colouring page starts again with its outlines; blank paper stays blank.
    void PaperCleared();

    // What the tests and the page picker look at.
    const PaintTool* CurrentTool() const { return current_; }
    const std::string& CurrentPage() const { return page_; }
    bool CanUndo() const;
    // How many of the undo manager's steps make each press (oldest first), and each undone press
    // (most recently undone last), so that a saved picture's undo goes back a touch at a time.
    const std::vector<int>& PressSizes() const { return undoGroups_; }
    const std::vector<int>& UndonePressSizes() const { return redoGroups_; }
    void RestorePresses(std::vector<int> presses, std::vector<int> undonePresses);
    bool CanRedo() const;
    static const std::vector<std::unique_ptr<PaintTool>>& Tools();

  private:
    engine::Routine StartUp();
    ToolKit* Kit();
    std::optional<engine::Vec2> CanvasPosition(engine::Vec2 screen) const;
    void RefitPage();
    void EndStroke(std::int32_t finger);
    void EndAllStrokes();
    void MovePress(bool back);  // undo (back) or redo the last press
    void CloseGroupIfIdle();
    bool AnyFingerDown() const;
    void ShowChoices();
    void Voice(const std::string& button);
    void Block(float seconds);

    std::unique_ptr<ToolKit> kit_;
    const PaintTool* current_ = nullptr;
    std::string page_;
    // The fingers down on the canvas: the tool and choices each went down with.
    struct HeldFinger {
        const PaintTool* tool = nullptr;
        FingerChoice choice;
        engine::Vec2 last{};  // the canvas position it last painted toward
    };
    std::array<std::optional<HeldFinger>, paint::Tiskora::kFingerSlots> fingers_;
    // The undo steps of each finished press (several fingers at once make one), so one press of
    // undo takes back one touch however many steps the rainbow split it into.
    std::vector<int> undoGroups_;
    std::vector<int> redoGroups_;
    int openGroup_ = 0;
};

}  // namespace painting::tools
