#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/types.hpp"
#include "paint/brush_settings.hpp"
#include "paint/tiskora.hpp"
#include "paint/tool.hpp"
#include "paint/undo_step.hpp"

namespace paint {

// Whether two brush records paint alike (the same textures, colour, modes and flags).
bool SameBrush(const BrushSettings& a, const BrushSettings& b);

// The strokes of fingers that each paint with a tool and brush of their own, from the moment a
// finger goes down until it lifts: the engine's stroke input for a screen where every finger
// keeps the tool it went down with (the pointer and touch paths paint every finger with the one
// drawing mode of the moment). The brush's drawMode picks the tool from the tool table; the tool
// dabs where the finger lands and, as it moves, wherever its StrokeDabs say, and each finger's
// press is recorded as an undo step of the tool's kind holding every position it dabbed at, so
// that the tool's Replay paints it again exactly.
//
// A brush with useLockArea keeps the finger inside the area of the mask layer where it went
// down; its steps start with that anchor (see ReplayStroke). A brush that changes along the way
// (the rainbow's colour) ends the step and begins the next, since a step replays with one
// setting. The engine's settings are the last finger's brush afterwards: a caller that keeps
// settings of its own gives them back.
class ToolStrokes {
  public:
    static constexpr int kFingers = Tiskora::kFingerSlots;

    explicit ToolStrokes(Tiskora& engine) : engine_(engine) {}
    ~ToolStrokes();
    ToolStrokes(const ToolStrokes&) = delete;
    ToolStrokes& operator=(const ToolStrokes&) = delete;

    Tiskora& Engine() { return engine_; }

    // Finger `finger` (0 .. kFingers - 1) goes down at `at` with `brush`; a stroke it still had
    // ends first. False, painting nothing, for another finger id or a drawing mode without a
    // tool.
    bool Press(int finger, const BrushSettings& brush, engine::Vec2 at);
    // The finger moved to `to`, with `brush` now.
    void Move(int finger, const BrushSettings& brush, engine::Vec2 to);
    // The finger left the canvas: where it comes back, its line starts afresh.
    void LeaveCanvas(int finger);
    // The finger lifted: its undo step goes to the engine's undo manager.
    void Lift(int finger);
    void LiftAll();
    bool IsDown(int finger) const;
    bool AnyDown() const;

    // Undo steps handed to the undo manager since the last call.
    int TakeAddedSteps() { return std::exchange(addedSteps_, 0); }
    // Something else replaced the lock mask (an undo, a new surface): the next locked dab builds
    // it again.
    void ForgetLock();
    // With areas kept (the default), a finger's lock area found by its first locked dab is kept
    // by its runs while the mask layer and the settings it depends on stay, and fingers in other
    // areas make the lock mask hold theirs only where their dabs reach; off, the lock mask is
    // built again whenever it holds another finger's area. Both paint the same bytes.
    void KeepAreas(bool keep);

  private:
    // What a lock area found on the mask layer depends on: the pixel, the variant's flags, the
    // settings its colour test reads and the mask layer (the same buffer of the same size).
    struct AreaKey {
        std::pair<int, int> pixel{};
        bool useThreshold = false;
        bool canDrawOnBlack = false;
        std::int32_t threshold = 0;
        // The paint colour's channels, or -1 for one that no pixel of the mask layer has.
        std::array<int, 4> paintColor{};
        const std::uint8_t* mask = nullptr;
        std::size_t maskSize = 0;
        std::uint64_t maskVersion = 0;
        int width = 0;
        int height = 0;
        bool operator==(const AreaKey&) const = default;
    };
    struct KeptArea {
        AreaKey key;
        std::vector<kernels::FillSpan> runs;
    };
    struct Finger {
        DrawMode mode{};
        engine::Vec2 anchor{};
        std::optional<engine::Vec2> lastDab;
        std::unique_ptr<UStep> step;
        std::optional<KeptArea> area;
    };
    // Which values each channel takes somewhere in the mask layer.
    struct MaskValues {
        const std::uint8_t* mask = nullptr;
        std::size_t size = 0;
        std::uint64_t version = 0;
        std::array<std::array<bool, 256>, 4> present{};
    };

    // Makes the lock mask stand for the finger's area before it dabs.
    void KeepToLockArea(Finger& finger, ToolCanvas& canvas, const BrushSettings& brush);
    std::optional<AreaKey> KeyOf(std::pair<int, int> pixel, const BrushSettings& brush);

    // Paints `points` with the finger's tool and `brush`, recording them.
    void Paint(Finger& finger, const Tool& tool, StepKind kind, const BrushSettings& brush,
               std::span<const engine::Vec2> points);
    void Finish(Finger& finger);

    Tiskora& engine_;
    std::array<std::unique_ptr<Finger>, kFingers> fingers_;
    std::optional<std::pair<int, int>> lockedPixel_;
    int addedSteps_ = 0;
    bool keepAreas_ = true;
    MaskValues maskValues_;
};

// How a step that ToolStrokes recorded is painted again: a locked step builds the lock area of
// its anchor (its first position) and the tool dabs at each of the others; any other step is a
// DabAt at each position. For the Replay of tools that paint finger strokes.
void ReplayStroke(ToolCanvas& canvas, const Tool& tool, const UStep& step);

}  // namespace paint
