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
