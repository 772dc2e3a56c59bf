#include "painting/tools/tool_kit.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "paint/paint_undo_manager.hpp"

namespace painting::tools {

namespace {

// Tinted pictures are kept per colour; the rainbow passes through about a hundred colours, so
// this bound is only a guard against a caller that tries every colour there is.
constexpr std::size_t kMaxCachedTints = 512;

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
    return height > 0 ? static_cast<double>(height) / kReferenceHeight : 1.0;
}

int ToolKit::BrushDiameter(int sizeIndex) const {
    const int index = std::clamp(sizeIndex, 0, kSizeCount - 1);
    const auto d = static_cast<int>(std::lround(kBrushDiameters[index] * Scale() / 2.0)) * 2;
    return std::max(2, d);
}

int ToolKit::StampSide() const {
    return std::max(2, static_cast<int>(std::lround(kStampSide * Scale() / 2.0)) * 2);
}

float ToolKit::EdgeSoftness(int sizeIndex) const {
    return std::max(1.5f, static_cast<float>(BrushDiameter(sizeIndex)) / 24.0f);
}

engine::TextureHandle ToolKit::RoundBrush(int sizeIndex, int phaseX, int phaseY) {
    const int d = BrushDiameter(sizeIndex);
    phaseX = std::clamp(phaseX, 0, kPhases - 1);
    phaseY = std::clamp(phaseY, 0, kPhases - 1);
    engine::TextureHandle& brush = roundBrushes_[std::make_tuple(d, phaseX, phaseY)];
    if (!brush) {
        // One pixel of margin round the disc leaves room for the shift. The stamp's first pixel
        // lands side / 2 left of the dab's pixel, so the disc's centre, side / 2 + phase / kPhases
        // into the image, falls on the dab's position. Solid to within the soft rim, which falls
        // off linearly over `softness` pixels: an anti-aliased disc whose alpha is each pixel's
        // share of paint.
        const int side = d + 2;
        brush = engine::MakeTexture(side, side);
        auto bytes = brush->RawData();
        const double r = d / 2.0;
        const double cx = side / 2.0 + static_cast<double>(phaseX) / kPhases;
        const double cy = side / 2.0 + static_cast<double>(phaseY) / kPhases;
        const double softness = EdgeSoftness(sizeIndex);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const double cover =
                    std::clamp((r - softness / 2.0 - distance) / softness + 1.0, 0.0, 1.0);
                std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * side + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(cover * 255.0));
            }
        }
    }
    return brush;
}

engine::TextureHandle ToolKit::RoundBrushAt(int sizeIndex, engine::Vec2 at) {
    const auto phase = [](float v) {
        const float fraction = v - std::floor(v);
        return std::clamp(static_cast<int>(fraction * kPhases), 0, kPhases - 1);
    };
    // Negative positions are off the canvas; their dabs paint only what reaches onto it.
    return RoundBrush(sizeIndex, at.x >= 0.0f ? phase(at.x) : 0, at.y >= 0.0f ? phase(at.y) : 0);
}

paint::BrushSettings ToolKit::StrokeBrushAt(int sizeIndex, engine::Vec2 at) {
    paint::BrushSettings brush = StrokeBrush(sizeIndex);
    brush.customBrush = RoundBrushAt(sizeIndex, at);
    return brush;
}

paint::BrushSettings ToolKit::StrokeBrush(int sizeIndex) {
    paint::BrushSettings brush;
    brush.drawMode = paint::DrawMode::CustomBrush;
    brush.brushMode = paint::BrushProperties::Default;
    brush.customBrush = RoundBrush(sizeIndex);
    brush.brushSize = BrushDiameter(sizeIndex);
    brush.paintColor = chosenColor;
    // Each brush pixel's alpha is its weight: soft edges, and a core of exactly the colour.
    brush.useAdditiveColors = true;
    brush.useCustomBrushAlpha = true;
    brush.connectBrushStokes = true;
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
            const int mixed = (target[c] * cover + 255 * (255 - cover)) / 255;
            out[i + c] = Byte(mixed * light / 255);
        }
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
            return (bytes[i] * 77 + bytes[i + 1] * 150 + bytes[i + 2] * 29) >> 8;
        };
        std::vector<int> fills;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            if (bytes[i + 3] != 0 && lightness(i) > 64) {
                fills.push_back(lightness(i));
            }
        }
        int middle = 200;
        if (!fills.empty()) {
            std::nth_element(fills.begin(), fills.begin() + fills.size() / 2, fills.end());
            middle = std::clamp(fills[fills.size() / 2], 16, 239);
        }
        const int target[3] = {color->r, color->g, color->b};
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            const int light = lightness(i);
            for (int c = 0; c < 3; ++c) {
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

engine::TextureHandle ToolKit::StampPattern(const engine::Texture& stamp, int x, int y) {
    const int side = stamp.Width();
    engine::TextureHandle pattern = engine::MakeTexture(side, stamp.Height());
    if (side <= 0 || stamp.Height() != side) {
        return pattern;
    }
    // The stamp's first column and row land on x - side / 2 and y - side / 2; the pattern
    // holds canvas pixel (cx, cy) at (cx mod side, cy mod side).
    const int left = ((x - side / 2) % side + side) % side;
    const int bottom = ((y - side / 2) % side + side) % side;
    const auto in = stamp.RawData();
    auto out = pattern->RawData();
    const auto row = static_cast<std::size_t>(side) * 4;
    for (int v = 0; v < side; ++v) {
        const int sv = ((v - bottom) % side + side) % side;
        const std::uint8_t* source = &in[static_cast<std::size_t>(sv) * row];
        std::uint8_t* target = &out[static_cast<std::size_t>(v) * row];
        // Pattern columns left.. take the stamp's first columns, the rest wraps round.
        const auto split = static_cast<std::size_t>(left) * 4;
        std::copy(source, source + (row - split), target + split);
        std::copy(source + (row - split), source + row, target);
    }
    return pattern;
}

void ToolKit::Apply(const paint::BrushSettings& brush) {
    engine_.Brush() = brush;
    if (brush.customBrush.get() != loadedBrush_) {
        engine_.ReadCurrentCustomBrush();
        loadedBrush_ = brush.customBrush.get();
    }
    if (brush.brushMode == paint::BrushProperties::Pattern && brush.pattenTexture &&
        brush.pattenTexture.get() != loadedPattern_) {
        engine_.ReadCurrentCustomPattern(brush.pattenTexture);
        loadedPattern_ = brush.pattenTexture.get();
    }
}

void ToolKit::LockTo(engine::Vec2 anchor) {
    const int width = engine_.TexWidth();
    const int height = engine_.TexHeight();
    int x = std::clamp(static_cast<int>(anchor.x), 0, std::max(0, width - 1));
    int y = std::clamp(static_cast<int>(anchor.y), 0, std::max(0, height - 1));
    const auto mask = std::span<const std::uint8_t>(engine_.maskPixels);
    const auto isLine = [&](int px, int py) {
        const std::size_t i = (static_cast<std::size_t>(py) * width + px) * 4;
        return i + 3 < mask.size() && mask[i] == 0 && mask[i + 1] == 0 && mask[i + 2] == 0 &&
               mask[i + 3] != 0;
    };
    // A finger that lands on an outline paints the nearest area beside it.
    if (isLine(x, y)) {
        bool found = false;
        for (int r = 1; r <= 24 && !found; ++r) {
            for (int dy = -r; dy <= r && !found; ++dy) {
                for (int dx = -r; dx <= r && !found; ++dx) {
                    const int px = x + dx;
                    const int py = y + dy;
                    if (px >= 0 && py >= 0 && px < width && py < height && !isLine(px, py)) {
                        x = px;
                        y = py;
                        found = true;
                    }
                }
            }
        }
    }
    const auto lock = engine_.LockMaskPixels();
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    if (lockAnchor_ && lock.size() == static_cast<std::size_t>(width) * height * 4 &&
        at < lock.size() && lock[at] == 1) {
        return;  // the lock mask already holds this area
    }
    engine_.CreateAreaLockMask(x, y);
    lockAnchor_ = std::make_pair(x, y);
}

engine::TextureHandle ToolKit::ClippedToLock(const engine::TextureHandle& brush, int x, int y) {
    if (!brush) {
        return nullptr;
    }
    const int width = engine_.TexWidth();
    const int height = engine_.TexHeight();
    const auto lock = engine_.LockMaskPixels();
    const int bw = brush->Width();
    const int bh = brush->Height();
    // The engine's bitmap brush puts the image's first pixel half its width left and below.
    const int x0 = x - bw / 2;
    const int y0 = y - bw / 2;
    const auto bytes = brush->RawData();
    const auto outside = [&](int k, int i) {
        const int cx = x0 + k;
        const int cy = y0 + i;
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) {
            return false;  // off the canvas: the engine paints nothing there anyway
        }
        const std::size_t at = (static_cast<std::size_t>(cy) * width + cx) * 4;
        return at >= lock.size() || lock[at] != 1;
    };
    bool anyInside = false;
    bool anyOutside = false;
    for (int i = 0; i < bh; ++i) {
        for (int k = 0; k < bw; ++k) {
            if (bytes[(static_cast<std::size_t>(i) * bw + k) * 4 + 3] == 0) {
                continue;
            }
            (outside(k, i) ? anyOutside : anyInside) = true;
        }
    }
    if (!anyOutside) {
        return brush;
    }
    if (!anyInside) {
        return nullptr;
    }
    engine::TextureHandle clipped = engine::MakeTexture(bw, bh);
    auto out = clipped->RawData();
    std::copy(bytes.begin(), bytes.end(), out.begin());
    for (int i = 0; i < bh; ++i) {
        for (int k = 0; k < bw; ++k) {
            if (outside(k, i)) {
                out[(static_cast<std::size_t>(i) * bw + k) * 4 + 3] = 0;
            }
        }
    }
    return clipped;
}

void ToolKit::ForgetLoaded() {
    loadedBrush_ = nullptr;
    loadedPattern_ = nullptr;
    lockAnchor_.reset();
}

bool ToolKit::AddStep(std::unique_ptr<paint::UStep> step) {
    paint::PaintUndoManager* manager = engine_.undoController.Get();
    if (manager == nullptr || !engine_.undoEnabled || !step) {
        return false;
    }
    const int before = manager->StepCount();
    manager->AddStep(std::move(step));
    if (manager->StepCount() == before) {
        return false;
    }
    ++addedSteps_;
    return true;
}

int ToolKit::TakeAddedSteps() {
    return std::exchange(addedSteps_, 0);
}

}  // namespace painting::tools
