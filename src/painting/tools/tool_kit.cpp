/*
 * Works out brush sizes and settings for the tools and makes the tinted pictures they paint with.
 * Sizes follow the height of the engine's texture, so a stroke covers the same share of a larger
 * canvas. StrokeBrush is the common start, which tools then alter. TintedPattern and Stamp look in
 * their caches before making a picture, because tools ask for one at each move; a cache that
 * reaches its bound is emptied whole before the next entry goes in.
 */
#include "painting/tools/tool_kit.hpp"

#include <algorithm>
#include <cmath>

#include "painting/tools/round_brush.hpp"

namespace painting::tools {

namespace {

// Tinted pictures are kept per colour; the rainbow passes through about a hundred colours, so
// this bound is only a guard against a caller that tries every colour there is.
constexpr std::size_t kMaxCachedTints = 512;

// Packs the four channels into one number, red highest, so different colours never share a cache
// key: (255, 128, 0, 255) becomes 0xFF8000FF.
std::uint32_t Key(engine::Rgba8 c) {
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// A nearest-neighbour copy of `source` at side × side pixels (stamps are square).
engine::TextureHandle Resampled(const engine::Texture& source, int side) {
    engine::TextureHandle out = engine::MakeTexture(side, side);
    const auto in = source.RawData();
    auto bytes = out->RawData();
    const int w = source.Width();
    const int h = source.Height();
    for (int y = 0; y < side; ++y) {
        // Integer division picks the source row, and the column likewise: 10 source pixels at side
        // 4 give 0, 2, 5 and 7. Pixels are copied whole, so no new colours or half-transparent
        // edges arise.
        const int sy = std::min(h - 1, y * h / side);
        for (int x = 0; x < side; ++x) {
            const int sx = std::min(w - 1, x * w / side);
            std::copy_n(&in[(static_cast<std::size_t>(sy) * w + sx) * 4], 4,
                        &bytes[(static_cast<std::size_t>(y) * side + x) * 4]);
        }
    }
    return out;
}

}  // namespace

double ToolKit::Scale() const {
    const int height = engine_.TexHeight();
    // Before the texture has a height the sizes stay unscaled instead of shrinking to nothing.
    return height > 0 ? static_cast<double>(height) / kReferenceHeight : 1.0;
}

int ToolKit::BrushDiameter(int sizeIndex) const {
    const int index = std::clamp(sizeIndex, 0, kSizeCount - 1);
    // Halving, rounding and doubling gives an even diameter: a scaled 33 becomes 16.5, then 17,
    // then 34. The result is never below 2.
    const auto d = static_cast<int>(std::lround(kBrushDiameters[index] * Scale() / 2.0)) * 2;
    return std::max(2, d);
}

int ToolKit::StampSide() const {
    return std::max(2, static_cast<int>(std::lround(kStampSide * Scale() / 2.0)) * 2);
}

paint::BrushSettings ToolKit::StrokeBrush(int sizeIndex) const {
    paint::BrushSettings brush;
    brush.drawMode = RoundBrush::kMode;
    brush.brushMode = paint::BrushProperties::Default;
    brush.brushSize = BrushDiameter(sizeIndex);
    brush.paintColor = chosenColor;
    // Each brush pixel's alpha is its weight: soft edges, and a core of exactly the colour.
    brush.useAdditiveColors = true;
    brush.useCustomBrushAlpha = true;
    brush.connectBrushStokes = true;
    // On a page the stroke keeps off black and within its locked area; on blank paper all three
    // limits are lifted.
    brush.canDrawOnBlack = !onPage;
    brush.useLockArea = onPage;
    brush.useMaskLayerOnly = onPage;
    brush.useThreshold = false;
    return brush;
}

engine::TextureHandle ToolKit::TintedPattern(const engine::TextureHandle& pattern,
                                             engine::Rgba8 color) {
    if (!pattern) {
        return nullptr;
    }
    const auto key = std::make_tuple(pattern.get(), Key(color));
    if (const auto found = patterns_.find(key); found != patterns_.end()) {
        return found->second;
    }
    engine::TextureHandle tinted = engine::MakeTexture(pattern->Width(), pattern->Height());
    const auto in = pattern->RawData();
    auto out = tinted->RawData();
    const std::uint8_t target[3] = {color.r, color.g, color.b};
    for (std::size_t i = 0; i + 3 < in.size() && i + 3 < out.size(); i += 4) {
        const int cover = in[i];
        const int light = in[i + 1];
        for (int c = 0; c < 3; ++c) {
            // Red mixes the colour with white, then green darkens the mix. For a channel of 100
            // with cover 128 and light 128, the mix is 177 and the result 88. Cover 0 gives white
            // before darkening.
            const int mixed = (target[c] * cover + 255 * (255 - cover)) / 255;
            out[i + c] = Byte(mixed * light / 255);
        }
        // The tinted pattern is opaque throughout; the source's alpha is not used.
        out[i + 3] = 255;
    }
    if (patterns_.size() >= kMaxCachedTints) {
        patterns_.clear();
    }
    patterns_.emplace(key, tinted);
    return tinted;
}

engine::TextureHandle ToolKit::Stamp(int index, std::optional<engine::Rgba8> color) {
    if (index < 0 || static_cast<std::size_t>(index) >= stamps.size() || !stamps[index]) {
        return nullptr;
    }
    const int side = StampSide();
    // The side is part of the key, so a change of canvas height makes a new picture. The has_value
    // flag keeps an untinted stamp, whose colour part is 0, apart from one tinted with (0, 0, 0,
    // 0).
    const auto key = std::make_tuple(index, side, color.has_value(), color ? Key(*color) : 0u);
    const bool tinted = color.has_value();
    if (const auto found = stampCache_.find(key); found != stampCache_.end()) {
        return found->second;
    }
    engine::TextureHandle stamp = Resampled(*stamps[index], side);
    if (tinted) {
        // The stamp's own main lightness (the median of its pixels that are not outline) becomes
        // the colour itself; darker parts darken towards black, so outlines stay dark, and
        // lighter ones lighten towards white, so shines stay: the stamp keeps its drawing.
        auto bytes = stamp->RawData();
        const auto lightness = [&](std::size_t i) {
            // The weights add up to 256, so the shift brings the sum back to 0 to 255, with white
            // at exactly 255.
            return (bytes[i] * 77 + bytes[i + 1] * 150 + bytes[i + 2] * 29) >> 8;
        };
        std::vector<int> fills;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            if (bytes[i + 3] != 0 && lightness(i) > 64) {
                fills.push_back(lightness(i));
            }
        }
        // Used when every pixel is transparent or as dark as outline.
        int middle = 200;
        if (!fills.empty()) {
            std::nth_element(fills.begin(), fills.begin() + fills.size() / 2, fills.end());
            // The clamp keeps both divisors below, middle and 255 - middle, at 16 or more, even
            // for a stamp filled with pure white.
            middle = std::clamp(fills[fills.size() / 2], 16, 239);
        }
        const int target[3] = {color->r, color->g, color->b};
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            // Must be read before the loop overwrites the channels it is computed from.
            const int light = lightness(i);
            for (int c = 0; c < 3; ++c) {
                // With middle 200 and a channel of 100, light 200 gives 100, light 100 gives 50,
                // light 228 gives 178 and light 255 gives 255. Alpha is left alone, so the stamp
                // keeps its shape.
                bytes[i + c] =
                    Byte(light <= middle
                             ? target[c] * light / middle
                             : target[c] + (255 - target[c]) * (light - middle) / (255 - middle));
            }
        }
    }
    if (stampCache_.size() >= kMaxCachedTints) {
        stampCache_.clear();
    }
    stampCache_[key] = stamp;
    return stamp;
}

}  // namespace painting::tools
