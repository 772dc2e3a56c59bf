/*
 * Holds the drawing tools in one process-wide list that is looked up by drawing mode or by undo
 * step. Add checks an entry against the ones already held, and Add and Remove both rebuild the two
 * name lists from the entries, so the names follow the tools. A ToolRegistration adds its tool by
 * the same path and takes it out again when it ends.
 */
#include "paint/tool_table.hpp"

#include <algorithm>

#include "paint/tools/bitmap_tool.hpp"
#include "paint/tools/circle_tool.hpp"
#include "paint/tools/fill_tool.hpp"
#include "paint/tools/pattern_tool.hpp"

namespace paint {

namespace {

// The engine's tools. A new tool is a file pair in paint/tools and one line here.
std::vector<ToolEntry> EngineTools() {
    return {
        {"Default", DrawMode::Default, "VectorStroke", StepKind::VectorStroke,
         std::make_shared<CircleTool>()},
        {"CustomBrush", DrawMode::CustomBrush, "BitmapStroke", StepKind::BitmapStroke,
         std::make_shared<BitmapTool>()},
        {"FloodFill", DrawMode::FloodFill, "FloodFill", StepKind::FloodFill,
         std::make_shared<FillTool>()},
        {"Pattern", DrawMode::Pattern, "VectorStroke", StepKind::VectorStroke,
         std::make_shared<PatternTool>()},
    };
}

std::string ModeText(const ToolEntry& entry) {
    return "\"" + entry.modeName + "\" (" + std::to_string(static_cast<std::int32_t>(entry.mode)) +
           ")";
}

}  // namespace

ToolTable& ToolTable::Get() {
    // Built on the first call, so a static ToolRegistration in another file finds the engine's
    // tools already there, whatever the order of initialization.
    static ToolTable table = [] {
        ToolTable engineTools;
        for (ToolEntry& entry : EngineTools()) {
            engineTools.Add(std::move(entry));
        }
        return engineTools;
    }();
    return table;
}

std::string ToolTable::Add(ToolEntry entry) {
    if (!entry.tool) {
        return "the drawing mode " + ModeText(entry) + " has no tool";
    }
    for (const ToolEntry& existing : entries_) {
        if (existing.mode == entry.mode || existing.modeName == entry.modeName) {
            return "the drawing mode " + ModeText(entry) + " clashes with the tool of " +
                   ModeText(existing);
        }
        // The number and the name of a step kind must both match or both differ. Pattern repeats
        // the pair that Default brought and passes, while the name "VectorStroke" with another
        // number is refused.
        if ((existing.stepKind == entry.stepKind) !=
            (existing.stepKindName == entry.stepKindName)) {
            return "the step kind \"" + entry.stepKindName + "\" (" +
                   std::to_string(static_cast<std::int32_t>(entry.stepKind)) + ") clashes with \"" +
                   existing.stepKindName + "\" (" +
                   std::to_string(static_cast<std::int32_t>(existing.stepKind)) + ") of " +
                   ModeText(existing);
        }
    }
    entries_.push_back(std::move(entry));
    RebuildNames();
    return {};
}

void ToolTable::Remove(DrawMode mode) {
    std::erase_if(entries_, [mode](const ToolEntry& entry) { return entry.mode == mode; });
    RebuildNames();
}

// The pointer leads into entries_, so it holds only until the next Add or Remove.
const ToolEntry* ToolTable::ForMode(DrawMode mode) const {
    for (const ToolEntry& entry : entries_) {
        if (entry.mode == mode) {
            return &entry;
        }
    }
    return nullptr;
}

const Tool* ToolTable::ForStep(const UStep& step) const {
    // A vector stroke recorded in Pattern mode finds PatternTool here; without this test the loop
    // below would give it CircleTool, the first entry of that kind.
    if (const ToolEntry* painter = ForMode(step.settings.drawMode);
        painter != nullptr && painter->stepKind == step.type) {
        return painter->tool.get();
    }
    for (const ToolEntry& entry : entries_) {
        if (entry.stepKind == step.type) {
            return entry.tool.get();
        }
    }
    return nullptr;
}

void ToolTable::RebuildNames() {
    // Rebuilt in place: the scene fields hold on to these two objects.
    modeNames_.entries.clear();
    stepKindNames_.entries.clear();
    for (const ToolEntry& entry : entries_) {
        modeNames_.entries.emplace_back(entry.modeName, static_cast<std::int32_t>(entry.mode));
        const auto kind = static_cast<std::int32_t>(entry.stepKind);
        // Kinds shared by several tools are listed once: Default and Pattern give one VectorStroke
        // name.
        if (!stepKindNames_.ValueOf(entry.stepKindName)) {
            stepKindNames_.entries.emplace_back(entry.stepKindName, kind);
        }
    }
    std::sort(stepKindNames_.entries.begin(), stepKindNames_.entries.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
}

ToolRegistration::ToolRegistration(ToolEntry entry) : mode_(entry.mode) {
    error_ = ToolTable::Get().Add(std::move(entry));
}

ToolRegistration::~ToolRegistration() {
    // A refused registration must remove nothing, since its mode may belong to the tool it clashed
    // with.
    if (Registered()) {
        ToolTable::Get().Remove(mode_);
    }
}

}  // namespace paint

template <>
const engine::EnumNames& engine::EnumNamesOf<paint::StepKind>() {
    return paint::ToolTable::Get().StepKindNames();
}
