/*
 * Paints discs, single points and bitmap stamps into a caller's RGBA bytes, one pixel at a time. A
 * Draw function first refuses unusable input, then checks every candidate against the canvas
 * bounds before touching its bytes. The discs and stamps use the same byte offset for the picture
 * and the lock mask, and a surviving pixel is either overwritten or blended through Lerp. Pattern
 * colours are found through Repeat and PatternByte, where -1 means that no whole pixel fits and
 * the target is skipped. Nothing is kept between calls except the canvas itself.
 */
#include "literal/paint/brushes_literal.hpp"

#include <cmath>
#include <cstdint>

namespace paint::literal {

namespace {

using kernels::CanvasView;
using kernels::LockRegionView;
using kernels::PatternImage;

// Float holds every whole number up to 2^24 exactly, so canvas coordinates below 2^23 = 8388608
// become floats without rounding. The pattern lookups depend on that.
constexpr std::int64_t kExactCanvasLimit = std::int64_t{1} << 23;

// The first factor is widened so the product is computed in 64 bits: 30000 x 30000 x 4 is
// 3600000000, too large for a 32-bit int.
std::int64_t CanvasLength(CanvasView canvas) {
    return std::int64_t{canvas.width} * canvas.height * 4;
}

// The buffer may be longer than the canvas needs but not shorter. Later offsets rely on this check
// and do not repeat it.
bool CanvasUsable(CanvasView canvas) {
    return canvas.width > 0 && canvas.height > 0 &&
           static_cast<std::int64_t>(canvas.pixels.size()) >= CanvasLength(canvas);
}

float Clamp01(float t) {
    if (t > 1.0f) {
        return 1.0f;
    }
    if (t >= 0.0f) {
        return t;
    }
    return 0.0f;  // below 0, or NaN
}

// Truncates instead of rounding: from 0 to 255 at 0.5 gives 127.5, stored as 127. A small step
// upward can vanish, as 10 towards 11 at 0.9 gives 10.9 and stays 10. With the clamped weight the
// value lies between a and b, so it fits a byte.
std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, float t) {
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    const float value = fa + (fb - fa) * Clamp01(t);
    return static_cast<std::uint8_t>(std::trunc(value));
}

// Floor makes negative input wrap upward: Repeat(-1, 4) is -1 + 4 = 3. The result can equal length
// itself, since a tiny negative t added to length may round up to it; PatternByte handles that
// end.
float Repeat(float t, float length) {
    float value = t - std::floor(t / length) * length;
    if (value < 0.0f) {
        value = 0.0f;
    }
    if (value > length) {
        value = length;
    }
    return value;
}

// pos is a byte offset, so the mask has four bytes per pixel and only the first of them is read
// here. Only the value 1 permits painting; any other value blocks it.
bool LockedOut(const LockRegionView& lock, std::int64_t pos) {
    if (!lock.enabled) {
        return false;
    }
    if (pos >= static_cast<std::int64_t>(lock.mask.size())) {
        return true;
    }
    return lock.mask[static_cast<std::size_t>(pos)] != 1;
}

// Alpha must be non-zero, so fully transparent black does not count as black.
bool IsBlackPixel(const std::uint8_t* p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] != 0;
}

// The range test has to precede the read, because a dab may be centred off the canvas while part
// of it still lies on it.
bool CentreIsBlack(CanvasView canvas, int x, int y) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
        return false;
    }
    const std::int64_t pos = (std::int64_t{x} + std::int64_t{y} * canvas.width) * 4;
    return IsBlackPixel(canvas.pixels.data() + pos);
}

// The 4095 cap keeps the byte count at or below 4095 * 4095 * 4 = 67076100. That is under 2^26, up
// to which float represents multiples of four exactly.
bool PatternUsable(const PatternImage& pattern) {
    return pattern.width >= 1 && pattern.height >= 1 && pattern.width <= 4095 &&
           pattern.height <= 4095 &&
           static_cast<std::int64_t>(pattern.bytes.size()) >=
               std::int64_t{pattern.width} * pattern.height * 4;
}

// off = trunc(repeat((E + D * width) * 4, length)); -1 when four bytes do not fit there.
std::int64_t PatternByte(const PatternImage& pattern, float e, float d) {
    const std::int64_t length = std::int64_t{pattern.width} * pattern.height * 4;
    // e counts pixels along a row and d counts rows. In a pattern 8 wide and 4 high, e = 2 and d =
    // 3 give (2 + 24) * 4 = 104 of 128 bytes.
    const float offset =
        Repeat((e + d * static_cast<float>(pattern.width)) * 4.0f, static_cast<float>(length));
    const auto off = static_cast<std::int64_t>(std::trunc(offset));
    // Repeat may return length, and then reading four bytes would run past the end.
    if (off < 0 || off + 4 > length) {
        return -1;
    }
    return off;
}

// The canvas row selects the pattern column and the canvas column selects the pattern row, both
// wrapped by the width. For an 8 x 4 pattern, px = 6 and py = 1 give (1 + 48) * 4 = 196, which
// PatternByte wraps by 128 to 68: row 2, column 1.
std::int64_t DiscPatternByte(const PatternImage& pattern, std::int64_t px, std::int64_t py) {
    const float width = static_cast<float>(pattern.width);
    const float e = Repeat(static_cast<float>(py), width);
    const float d = Repeat(static_cast<float>(px), width);
    return PatternByte(pattern, e, d);
}

}  // namespace

// The black guard looks at the centre alone, so a disc that starts on a light pixel also paints
// over black pixels within its radius.
void DrawCircleLiteral(CanvasView canvas, const kernels::CircleBrushSettings& settings, int x,
                       int y) {
    if (!CanvasUsable(canvas)) {
        return;
    }
    // 1. Black guard on the centre only.
    if (!settings.canDrawOnBlack && CentreIsBlack(canvas, x, y)) {
        return;
    }
    // 2. Radius.
    const std::int64_t r = settings.radius;
    // Radius 0 ends here too, which keeps side from being zero in the division below.
    if (r < 0 || 4 * r * r < 1) {
        return;
    }
    // 3. The 2r x 2r square, row by row.
    const std::int64_t side = 2 * r;
    // For r = 2 the side is 4 and i = 6 gives dy = 1 - 2 = -1 and dx = 2 - 2 = 0. Offsets run from
    // -r to r - 1.
    for (std::int64_t i = 0; i < 4 * r * r; ++i) {
        const std::int64_t dy = (i / side) - r;
        const std::int64_t dx = (i % side) - r;
        // The strict comparison drops pixels exactly at distance r: radius 1 paints one pixel and
        // radius 2 paints a 3 x 3 block.
        if (!(dx * dx + dy * dy < r * r)) {
            continue;
        }
        const std::int64_t px = x + dx;
        const std::int64_t py = y + dy;
        // Must come before the offset is used, as px = -1 would otherwise address the last pixel
        // of the previous row.
        if (!(0 <= px && px < canvas.width && 0 <= py && py < canvas.height)) {
            continue;
        }
        const std::int64_t pos = (px + py * canvas.width) * 4;
        if (LockedOut(settings.lock, pos)) {
            continue;
        }
        std::uint8_t* p = canvas.pixels.data() + pos;
        const engine::Rgba8 c = settings.paintColor;
        if (!settings.useAdditiveColors) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        } else {
            // Strength and paint alpha together form the weight: 0.5 with alpha 128 gives about
            // 0.25. Alpha is blended by the same weight as the colours.
            const float t = settings.brushAlphaStrength * (static_cast<float>(c.a) / 255.0f);
            p[0] = Lerp(p[0], c.r, t);
            p[1] = Lerp(p[1], c.g, t);
            p[2] = Lerp(p[2], c.b, t);
            p[3] = Lerp(p[3], c.a, t);
        }
    }
}

// Uses the same disc, guard and lock rules as the plain circle but takes colours from the pattern.
// The lookup uses canvas coordinates, not offsets from the centre, so overlapping dabs continue
// one fixed tiling.
void DrawPatternCircleLiteral(CanvasView canvas, const kernels::PatternCircleSettings& settings,
                              const PatternImage& pattern, int x, int y) {
    if (!CanvasUsable(canvas) || canvas.width >= kExactCanvasLimit ||
        canvas.height >= kExactCanvasLimit) {
        return;
    }
    if (!settings.canDrawOnBlack && CentreIsBlack(canvas, x, y)) {
        return;
    }
    const std::int64_t r = settings.radius;
    if (r < 0 || 4 * r * r < 1) {
        return;
    }
    if (!PatternUsable(pattern)) {
        return;
    }
    const std::int64_t side = 2 * r;
    for (std::int64_t i = 0; i < 4 * r * r; ++i) {
        const std::int64_t dx = (i % side) - r;
        const std::int64_t dy = (i / side) - r;
        if (!(dx * dx + dy * dy < r * r)) {
            continue;
        }
        const std::int64_t px = x + dx;
        const std::int64_t py = y + dy;
        if (!(0 <= px && px < canvas.width && 0 <= py && py < canvas.height)) {
            continue;
        }
        const std::int64_t pos = (px + py * canvas.width) * 4;
        if (LockedOut(settings.lock, pos)) {
            continue;
        }
        const std::int64_t off = DiscPatternByte(pattern, px, py);
        if (off < 0) {
            continue;
        }
        const std::uint8_t* q = pattern.bytes.data() + off;
        std::uint8_t* p = canvas.pixels.data() + pos;
        if (!settings.useAdditiveColors) {
            for (int c = 0; c < 4; ++c) {
                p[c] = q[c];
            }
        } else {
            // The weight uses the pattern pixel's own alpha, so a transparent pattern pixel
            // changes nothing here, while the overwrite branch copies it as it is. The
            // multiplication precedes the division, unlike in the plain circle; since Lerp
            // truncates, another grouping could shift a byte by one.
            const float t = settings.brushAlphaStrength * static_cast<float>(q[3]) / 255.0f;
            for (int c = 0; c < 4; ++c) {
                p[c] = Lerp(p[c], q[c], t);
            }
        }
    }
}

// Writes one pixel without lock mask, black guard or blending. Every mode other than Pattern
// writes paintColor.
void DrawPointAtLiteral(CanvasView canvas, BrushProperties brushMode, engine::Rgba8 paintColor,
                        const PatternImage& pattern, int x, int y) {
    if (!CanvasUsable(canvas) || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
        return;
    }
    const std::int64_t pos = (std::int64_t{x} + std::int64_t{y} * canvas.width) * 4;
    std::uint8_t* p = canvas.pixels.data() + pos;
    if (brushMode == BrushProperties::Pattern) {
        if (canvas.width >= kExactCanvasLimit || canvas.height >= kExactCanvasLimit ||
            !PatternUsable(pattern)) {
            return;
        }
        const std::int64_t off = DiscPatternByte(pattern, x, y);
        if (off < 0) {
            return;
        }
        for (int c = 0; c < 4; ++c) {
            p[c] = pattern.bytes[static_cast<std::size_t>(off + c)];
        }
        return;
    }
    p[0] = paintColor.r;
    p[1] = paintColor.g;
    p[2] = paintColor.b;
    p[3] = paintColor.a;
}

// Stamps a bitmap whose alpha decides which pixels take part. Unlike in the circles, the black
// guard tests every target pixel, so black lines under the stamp survive when canDrawOnBlack is
// off.
void DrawCustomBrush2Literal(CanvasView canvas, const kernels::BitmapBrushSettings& settings,
                             const kernels::BrushImage& brush, const PatternImage& pattern, int px,
                             int py) {
    if (!CanvasUsable(canvas)) {
        return;
    }
    // 1. A brush without rows (or without its bytes) paints nothing.
    if (brush.height < 1 || !brush.IsUsable()) {
        return;
    }
    // 2. The same half width centres both axes.
    const std::int64_t h = brush.width / 2;
    // A brush 6 wide and 2 high at (10, 10) has h = 3 and covers columns 7 to 12 and rows 7 to 8.
    const std::int64_t x0 = px - h;
    const std::int64_t y0 = py - h;
    const std::int64_t length = CanvasLength(canvas);
    // 3. Every brush pixel, row by row.
    for (std::int64_t i = 0; i < brush.height; ++i) {
        for (std::int64_t k = 0; k < brush.width; ++k) {
            const std::int64_t cx = x0 + k;
            const std::int64_t cy = y0 + i;
            const std::int64_t pos = (cx + cy * canvas.width) * 4;
            const std::uint8_t* b = brush.bytes.data() + (k + i * brush.width) * 4;
            // The column needs its own test because an overhang would wrap into a neighbouring row
            // with a valid offset. Once the column is in range, a row above or below the canvas
            // makes pos negative or at least length.
            if (cx < 0 || cx >= canvas.width || pos < 0 || pos >= length) {
                continue;
            }
            std::uint8_t* p = canvas.pixels.data() + pos;
            if (!settings.canDrawOnBlack && IsBlackPixel(p)) {
                continue;
            }
            // Zero brush alpha masks the pixel out in all modes, including plain overwriting.
            if (b[3] == 0) {
                continue;
            }
            if (LockedOut(settings.lock, pos)) {
                continue;
            }
            // 4. Target colour.
            std::uint8_t t[4];
            // Inside this switch, break goes on to the write step, while continue skips to the
            // next brush pixel.
            switch (settings.brushMode) {
                case BrushProperties::Clear:
                    t[0] = settings.clearColor.r;
                    t[1] = settings.clearColor.g;
                    t[2] = settings.clearColor.b;
                    t[3] = settings.clearColor.a;
                    break;
                case BrushProperties::Default:
                    t[0] = settings.paintColor.r;
                    t[1] = settings.paintColor.g;
                    t[2] = settings.paintColor.b;
                    t[3] = settings.paintColor.a;
                    break;
                case BrushProperties::Simple:
                    for (int c = 0; c < 4; ++c) {
                        t[c] = b[c];
                    }
                    break;
                case BrushProperties::Pattern: {
                    if (canvas.width >= kExactCanvasLimit || canvas.height >= kExactCanvasLimit ||
                        !PatternUsable(pattern)) {
                        continue;
                    }
                    // e follows the brush row and wraps by the pattern height; d follows the
                    // column and wraps by the width. Both are measured from the dab position, so
                    // the pattern stays fixed to the canvas as the brush moves.
                    const float e =
                        Repeat(static_cast<float>(i) - static_cast<float>(brush.height / 2) +
                                   static_cast<float>(py),
                               static_cast<float>(pattern.height));
                    const float d =
                        Repeat(static_cast<float>(k) - static_cast<float>(brush.width / 2) +
                                   static_cast<float>(px),
                               static_cast<float>(pattern.width));
                    const std::int64_t off = PatternByte(pattern, e, d);
                    if (off < 0) {
                        continue;
                    }
                    for (int c = 0; c < 4; ++c) {
                        t[c] = pattern.bytes[static_cast<std::size_t>(off + c)];
                    }
                    break;
                }
                default:
                    continue;
            }
            // 5. Write by the write mode.
            if (!settings.useAdditiveColors) {
                for (int c = 0; c < 4; ++c) {
                    p[c] = t[c];
                }
            } else if (settings.useCustomBrushAlpha) {
                // Each brush pixel brings its own weight, which gives soft edges: alpha 128 moves
                // the target about half way.
                const float weight = static_cast<float>(b[3]) / 255.0f;
                for (int c = 0; c < 4; ++c) {
                    p[c] = Lerp(p[c], t[c], weight);
                }
            } else {
                // One weight for the whole stamp. The paint colour's alpha counts even when the
                // target colour comes from the brush, the pattern or clearColor.
                const float weight = settings.brushAlphaStrength *
                                     static_cast<float>(settings.paintColor.a) / 255.0f;
                for (int c = 0; c < 4; ++c) {
                    p[c] = Lerp(p[c], t[c], weight);
                }
            }
        }
    }
}

}  // namespace paint::literal
