#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.hpp"
#include "paint/tiskora_enums.hpp"
#include "paint/tool.hpp"
#include "paint/undo_step.hpp"

namespace paint {

// One line of the tool table: the drawing mode that selects a tool, by the name that scene files
// and scripts write and by its number; the kind of undo step its presses record, by number and by
// the name that saved histories write; and the tool itself.
struct ToolEntry {
    std::string modeName;
    DrawMode mode{};
    std::string stepKindName;
    StepKind stepKind{};
    std::shared_ptr<const Tool> tool;
};

// The drawing tools of the process, by drawing mode: stroke input asks it for the tool of
// `drawMode`, undo for the tool that paints a step again, and the scene fields and scripts for
// the names of the modes (EnumNamesOf<DrawMode>) and of the step kinds (EnumNamesOf<StepKind>).
// It starts with the engine's own tools (tool_table.cpp); a drawing mode that no tool has paints
// nothing, and stroke input warns about it.
//
// Used on the main thread only, like the rest of the engine.
class ToolTable {
  public:
    // The process's table.
    static ToolTable& Get();

    // Adds a tool. Refused, with the reason, when the tool is missing, its mode's name or number
    // is already taken, or its step kind is known under another name (several tools may record
    // one kind of step: the Default and Pattern modes both record vector strokes). An empty text
    // when added.
    std::string Add(ToolEntry entry);
    // Removes the tool of `mode`, if any; its step kind's name goes with the last tool recording
    // it.
    void Remove(DrawMode mode);

    // The line of `mode`; null for a mode without a tool.
    const ToolEntry* ForMode(DrawMode mode) const;
    // The tool that paints `step` again: the tool of the step's recorded drawing mode when that
    // tool records this kind of step, otherwise the first tool that records it; null for a kind
    // that no tool records.
    const Tool* ForStep(const UStep& step) const;

    const engine::EnumNames& ModeNames() const { return modeNames_; }
    const engine::EnumNames& StepKindNames() const { return stepKindNames_; }

  private:
    void RebuildNames();

    std::vector<ToolEntry> entries_;
    engine::EnumNames modeNames_;
    engine::EnumNames stepKindNames_;
};

// A tool added to the process's table for as long as this object lives: how a tool from outside
// the engine (a test's, a game's) joins it.
class ToolRegistration {
  public:
    explicit ToolRegistration(ToolEntry entry);
    ~ToolRegistration();
    ToolRegistration(const ToolRegistration&) = delete;
    ToolRegistration& operator=(const ToolRegistration&) = delete;

    // Whether the table took the tool, and why not.
    bool Registered() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    DrawMode mode_;
    std::string error_;
};

}  // namespace paint

// The step kinds by name, for saved histories and scripts; kept in step with the tool table.
template <>
const engine::EnumNames& engine::EnumNamesOf<paint::StepKind>();
