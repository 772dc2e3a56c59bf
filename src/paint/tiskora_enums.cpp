/*
 * Translates between the paint enums and their names. The three lookup functions compare text
 * exactly, including case, so "default" gives nullopt while "Default" gives an enumerator. The
 * tables below serve scene fields and pair each name with its number, so a new enumerator needs an
 * entry in both places.
 */
#include "paint/tiskora_enums.hpp"

namespace paint {

std::optional<DrawMode> DrawModeFromName(std::string_view name) {
    if (name == "Default") {
        return DrawMode::Default;
    }
    if (name == "CustomBrush") {
        return DrawMode::CustomBrush;
    }
    if (name == "FloodFill") {
        return DrawMode::FloodFill;
    }
    if (name == "Pattern") {
        return DrawMode::Pattern;
    }
    return std::nullopt;
}

std::optional<BrushProperties> BrushPropertiesFromName(std::string_view name) {
    if (name == "Clear") {
        return BrushProperties::Clear;
    }
    if (name == "Default") {
        return BrushProperties::Default;
    }
    if (name == "Simple") {
        return BrushProperties::Simple;
    }
    if (name == "Pattern") {
        return BrushProperties::Pattern;
    }
    return std::nullopt;
}

std::optional<VectorBrush> VectorBrushFromName(std::string_view name) {
    if (name == "Circle") {
        return VectorBrush::Circle;
    }
    return std::nullopt;
}

}  // namespace paint

template <>
const engine::EnumNames& engine::EnumNamesOf<paint::DrawMode>() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The numbers must equal the enumerator values in the header, such as 2 for
    // FloodFill.
    static const EnumNames names{
        {{"Default", 0}, {"CustomBrush", 1}, {"FloodFill", 2}, {"Pattern", 3}}};
    return names;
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
