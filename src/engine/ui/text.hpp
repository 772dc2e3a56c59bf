#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

// Where the block of lines sits in the rectangle: vertical part first, as widget editors name it.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One laid-out line: its text and the bottom-left corner of its line box in the widget's local
// canvas units (pivot at the origin); the box is `width` × the layout's lineHeight.
struct TextLine {
    std::string text;
    Vec2 origin{};
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0.0f;
};

// Measures the width of one line of text at a font size, in canvas units.
using TextMeasure = std::function<float(std::string_view line, float fontSize)>;

// A text widget. This layer only lays the text out; the backend draws it with its own font, using
// `text`, DrawColor(), `fontSize` and Layout() (passing its font's measure for exact widths).
class Text : public Graphic {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    std::string text;
    float fontSize = 14.0f;
    float lineSpacing = 1.0f;  // line height = fontSize × lineSpacing
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Whether the backend reads <color=…>, <size=…>, <b> and <i> markup in `text` (layout here
    // counts the markup as text).
    bool richText = true;

    // Splits at '\n' and places each line in the WidgetRect by the alignment (lines are not
    // wrapped and may overflow the rectangle). Without a measure every character (byte) is taken
    // to be 0.5 × fontSize wide. Without a WidgetRect the rectangle is a point at the pivot.
    TextLayout Layout(const TextMeasure& measure = {}) const;
};

}  // namespace engine
