#include "paint/tiskora_enums.hpp"

#include "paint/tool_table.hpp"

template <>
const engine::EnumNames& engine::EnumNamesOf<paint::DrawMode>() {
    // The modes that have a tool, so a tool added to the table is named in scenes and scripts.
    return paint::ToolTable::Get().ModeNames();
}

template <>
const engine::EnumNames& engine::EnumNamesOf<paint::BrushProperties>() {
    static const EnumNames names{{{"Clear", 0}, {"Default", 1}, {"Simple", 2}, {"Pattern", 3}}};
    return names;
}

template <>
const engine::EnumNames& engine::EnumNamesOf<paint::VectorBrush>() {
    static const EnumNames names{{{"Circle", 0}}};
    return names;
}
