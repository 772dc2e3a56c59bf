/*
 * Splits the text at newlines and stacks the lines downwards from the top of the block. The
 * alignment becomes two factors from 0 to 1, which say what share of the rectangle's spare height
 * and width lies below the block and left of each line.
 */
#include "engine/ui/text.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

namespace {

// 0 for left / lower, 0.5 for centre / middle, 1 for right / upper.
float HorizontalFactor(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            return 0.0f;
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return 0.5f;
        // The three right alignments.
        default:
            return 1.0f;
    }
}

float VerticalFactor(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight:
            return 1.0f;
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return 0.5f;
        default:
            return 0.0f;
    }
}

}  // namespace

TextLayout Text::Layout(const TextMeasure& measure) const {
    TextLayout layout;
    layout.lineHeight = fontSize * lineSpacing;
    const WidgetRect* widget = Object().GetComponent<WidgetRect>();
    const LocalRect rect = widget != nullptr ? widget->Rect() : LocalRect{};

    std::vector<std::string_view> lines;
    std::string_view rest = text;
    // Runs at least once, so an empty text still yields one empty line, and a trailing newline
    // adds one.
    for (;;) {
        const std::size_t newline = rest.find('\n');
        lines.push_back(rest.substr(0, newline));
        if (newline == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(newline + 1);
    }

    const float blockHeight = layout.lineHeight * static_cast<float>(lines.size());
    const float v = VerticalFactor(alignment);
    const float h = HorizontalFactor(alignment);
    // Top of the block: flush with the top, centred, or flush with the bottom.
    const float top = rect.min.y + blockHeight + (rect.Size().y - blockHeight) * v;
    // For a block of 40 in a rectangle from 0 to 100, the top is 100, 70 or 40 for the factors 1,
    // 0.5 and 0.
    float y = top;
    for (std::string_view line : lines) {
        // Stepped down before use, because a line's origin is its bottom edge.
        y -= layout.lineHeight;
        const float width =
            measure ? measure(line, fontSize) : static_cast<float>(line.size()) * fontSize * 0.5f;
        // A line wider than the rectangle makes the spare width negative, so centred text
        // overflows equally on both sides.
        const float x = rect.min.x + (rect.Size().x - width) * h;
        layout.lines.push_back(TextLine{std::string(line), Vec2{x, y}, width});
    }
    return layout;
}

}  // namespace engine
