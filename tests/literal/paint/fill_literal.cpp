/*
 * Spreads from a start pixel to side-connected pixels and either paints them or only marks them in
 * the lock mask. Each fill validates its buffers with CheckInput, copies the start colour, may
 * leave early, and then gives BreadthFirst a lambda that accepts and marks one position at a time.
 * FillFields carries the shared state: the picture, the mask layer that some fills compare
 * instead, and the lock mask, which is both the record of visited pixels and a result left for the
 * caller. FloodFill alone works without the lock mask, because its paint marks where it has been.
 */
#include "literal/paint/fill_literal.hpp"

#include <cstddef>
#include <queue>
#include <string>
#include <string_view>

namespace paint::literal {
namespace {

// Names the buffer whose colours steer the fill, so CheckInput demands a mask layer only from
// fills that read one.
enum class Source { Pixels, Mask };

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The bounds checks the fills perform before reading the start pixel. Returns true when the fill
// may go on.
bool CheckInput(const FillFields& f, int x, int y, std::string_view name, Source source,
                bool usesLockMask, engine::Log& log) {
    const std::string prefix = "TKR: " + std::string(name) + ": ";
    if (f.texWidth <= 0 || f.texHeight <= 0) {
        log.Warning(prefix + "the canvas is empty (" + SizeText(f.texWidth, f.texHeight) + ")");
        return false;
    }
    // Both sides are converted before multiplying, so the product is not computed in int.
    const std::size_t needed =
        static_cast<std::size_t>(f.texWidth) * static_cast<std::size_t>(f.texHeight) * 4u;
    const std::string needs = " bytes, the " + SizeText(f.texWidth, f.texHeight) +
                              " canvas needs " + std::to_string(needed);
    // The size must match exactly; a longer buffer is refused as well. This is checked for mask
    // fills too, since they size the lock mask from the picture and some paint into it.
    if (f.pixels.size() != needed) {
        log.Warning(prefix + "the picture holds " + std::to_string(f.pixels.size()) + needs);
        return false;
    }
    if (source == Source::Mask) {
        // An absent layer gets its own message, apart from one of the wrong size.
        if (f.maskPixels.empty()) {
            log.Warning(prefix + "no mask layer is loaded");
            return false;
        }
        if (f.maskPixels.size() != needed) {
            log.Warning(prefix + "the mask layer holds " + std::to_string(f.maskPixels.size()) +
                        needs);
            return false;
        }
    }
    // The old lock mask must already have the right size, although a fill that goes ahead replaces
    // it with a new one.
    if (usesLockMask && f.lockMaskPixels.size() != needed) {
        log.Warning(prefix + "the lock mask holds " + std::to_string(f.lockMaskPixels.size()) +
                    needs);
        return false;
    }
    // Comes last, so a wrong buffer is reported before a wrong position. The callers index the
    // start pixel directly after this.
    if (x < 0 || y < 0 || x >= f.texWidth || y >= f.texHeight) {
        log.Warning(prefix + "position (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is outside the " + SizeText(f.texWidth, f.texHeight) + " canvas");
        return false;
    }
    return true;
}

// The bytes are promoted to int and the larger comes first, so the difference cannot wrap. The
// limit is inclusive: with threshold 10, 100 matches 110 but not 111, and threshold 0 means
// equality.
bool CompareThreshold(std::uint8_t a, std::uint8_t b, std::uint8_t paintThreshold) {
    const int difference = a > b ? a - b : b - a;
    return difference <= paintThreshold;
}

// pixel is a byte offset, already multiplied by four, not a pixel index.
void DrawPoint(FillFields& f, int pixel) {
    f.pixels[pixel] = f.paintColor.r;
    f.pixels[pixel + 1] = f.paintColor.g;
    f.pixels[pixel + 2] = f.paintColor.b;
    f.pixels[pixel + 3] = f.paintColor.a;
}

bool IsOpaqueBlack(std::uint8_t r0, std::uint8_t g0, std::uint8_t b0, std::uint8_t a0) {
    return a0 != 0 && r0 == 0 && g0 == 0 && b0 == 0;
}

bool EqualsPaintColor(const FillFields& f, std::uint8_t r0, std::uint8_t g0, std::uint8_t b0,
                      std::uint8_t a0) {
    return r0 == f.paintColor.r && g0 == f.paintColor.g && b0 == f.paintColor.b &&
           a0 == f.paintColor.a;
}

// Walks the four side neighbours of each popped position in the fixed order: below, right,
// left, above (in row numbers: y - 1, x + 1, x - 1, y + 1), handing each to `visit`.
template <class Visit>
void BreadthFirst(FillFields& f, int x, int y, Visit visit) {
    // The two queues hold the halves of one position and must be pushed and popped together.
    std::queue<int> queueX;
    std::queue<int> queueY;
    // The start is queued without being visited. It is handled only when an accepted neighbour
    // looks back at it, so a start with no matching neighbour stays unchanged.
    queueX.push(x);
    queueY.push(y);
    auto examine = [&](int nx, int ny) {
        // The walk ends only if visit accepts a position at most once. It must therefore change
        // something on acceptance that makes it refuse the same position later.
        if (visit(nx, ny)) {
            queueX.push(nx);
            queueY.push(ny);
        }
    };
    while (!queueX.empty()) {
        const int px = queueX.front();
        const int py = queueY.front();
        queueX.pop();
        queueY.pop();
        // The edges are tested here, so visit can turn its coordinates into an offset without
        // checking them.
        if (py - 1 >= 0) {
            examine(px, py - 1);
        }
        if (px + 1 < f.texWidth) {
            examine(px + 1, py);
        }
        if (px - 1 >= 0) {
            examine(px - 1, py);
        }
        if (py + 1 < f.texHeight) {
            examine(px, py + 1);
        }
    }
}

}  // namespace

// Replaces the connected area of exactly the start colour. A painted pixel no longer equals that
// colour, and this is what stops it from being queued again.
void FloodFill(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("FloodFill");
    if (!CheckInput(f, x, y, "FloodFill", Source::Pixels, false, log)) {
        return;
    }
    // With a width of 10, position (3, 2) gives (3 + 20) * 4 = 92.
    const int start = (x + y * f.texWidth) * 4;
    // Copied by value, because the fill overwrites the start pixel while later pixels are still
    // compared with its old colour.
    const std::uint8_t r0 = f.pixels[start];
    const std::uint8_t g0 = f.pixels[start + 1];
    const std::uint8_t b0 = f.pixels[start + 2];
    const std::uint8_t a0 = f.pixels[start + 3];
    if (!f.canDrawOnBlack && IsOpaqueBlack(r0, g0, b0, a0)) {
        return;
    }
    // Without this exit a painted pixel would still match the start colour, and neighbours would
    // queue each other for ever.
    if (EqualsPaintColor(f, r0, g0, b0, a0)) {
        return;
    }
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        if (f.pixels[pixel] == r0 && f.pixels[pixel + 1] == g0 && f.pixels[pixel + 2] == b0 &&
            f.pixels[pixel + 3] == a0) {
            DrawPoint(f, pixel);
            return true;
        }
        return false;
    });
}

// Like FloodFill but accepts colours near the start colour, and leaves the filled area marked in
// the lock mask.
void FloodFillWithTreshold(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("FloodFillWithThreshold");
    if (!CheckInput(f, x, y, "FloodFillWithThreshold", Source::Pixels, true, log)) {
        return;
    }
    const int start = (x + y * f.texWidth) * 4;
    const std::uint8_t r0 = f.pixels[start];
    const std::uint8_t g0 = f.pixels[start + 1];
    const std::uint8_t b0 = f.pixels[start + 2];
    const std::uint8_t a0 = f.pixels[start + 3];
    if (!f.canDrawOnBlack && IsOpaqueBlack(r0, g0, b0, a0)) {
        return;
    }
    // Leaving before the reset below keeps the previous lock mask, as the black guard above does.
    if (EqualsPaintColor(f, r0, g0, b0, a0)) {
        return;
    }
    // Starts from all zeros. Colour cannot mark visited pixels here: with start 100, paint 105 and
    // threshold 10, a painted pixel still matches.
    f.lockMaskPixels = std::vector<std::uint8_t>(f.pixels.size());
    const std::uint8_t t = f.paintThreshold;
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        // Every pixel is compared with the start colour, not with the neighbour it was reached
        // from, so a gradient cannot carry the fill further and further away.
        if (f.lockMaskPixels[pixel] != 1 && CompareThreshold(f.pixels[pixel], r0, t) &&
            CompareThreshold(f.pixels[pixel + 1], g0, t) &&
            CompareThreshold(f.pixels[pixel + 2], b0, t) &&
            CompareThreshold(f.pixels[pixel + 3], a0, t)) {
            DrawPoint(f, pixel);
            // Only the first of the pixel's four bytes is set, and the visited test reads that
            // same byte.
            f.lockMaskPixels[pixel] = 1;
            return true;
        }
        return false;
    });
}

// Takes the shape from the mask layer and paints into the picture, so whatever is already painted
// there does not limit the area.
void FloodFillMaskOnly(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("FloodFillMaskOnly");
    if (!CheckInput(f, x, y, "FloodFillMaskOnly", Source::Mask, true, log)) {
        return;
    }
    const int start = (x + y * f.texWidth) * 4;
    const std::uint8_t r0 = f.maskPixels[start];
    const std::uint8_t g0 = f.maskPixels[start + 1];
    const std::uint8_t b0 = f.maskPixels[start + 2];
    const std::uint8_t a0 = f.maskPixels[start + 3];
    if (!f.canDrawOnBlack && a0 == 0) {
        return;
    }
    // The mask layer does not change during the fill, so these marks are the only thing that ends
    // the walk. They also make an exit for an equal paint colour unnecessary.
    f.lockMaskPixels = std::vector<std::uint8_t>(f.pixels.size());
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        if (f.lockMaskPixels[pixel] != 1 && f.maskPixels[pixel] == r0 &&
            f.maskPixels[pixel + 1] == g0 && f.maskPixels[pixel + 2] == b0 &&
            f.maskPixels[pixel + 3] == a0) {
            DrawPoint(f, pixel);
            f.lockMaskPixels[pixel] = 1;
            return true;
        }
        return false;
    });
}

// Combines the mask layer as the source of the shape with the per-channel tolerance; the picture
// is only written.
void FloodFillMaskOnlyWithThreshold(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("FloodFillMaskOnlyWithThreshold");
    if (!CheckInput(f, x, y, "FloodFillMaskOnlyWithThreshold", Source::Mask, true, log)) {
        return;
    }
    const int start = (x + y * f.texWidth) * 4;
    const std::uint8_t r0 = f.maskPixels[start];
    const std::uint8_t g0 = f.maskPixels[start + 1];
    const std::uint8_t b0 = f.maskPixels[start + 2];
    const std::uint8_t a0 = f.maskPixels[start + 3];
    if (!f.canDrawOnBlack && a0 != 0) {
        return;
    }
    // Compares the mask layer's colour, not the picture's, with the paint colour. The lock mask
    // already bounds the walk, so this exit only decides that nothing is painted or marked.
    if (EqualsPaintColor(f, r0, g0, b0, a0)) {
        return;
    }
    f.lockMaskPixels = std::vector<std::uint8_t>(f.pixels.size());
    const std::uint8_t t = f.paintThreshold;
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        if (f.lockMaskPixels[pixel] != 1 && CompareThreshold(f.maskPixels[pixel], r0, t) &&
            CompareThreshold(f.maskPixels[pixel + 1], g0, t) &&
            CompareThreshold(f.maskPixels[pixel + 2], b0, t) &&
            CompareThreshold(f.maskPixels[pixel + 3], a0, t)) {
            DrawPoint(f, pixel);
            f.lockMaskPixels[pixel] = 1;
            return true;
        }
        return false;
    });
}

// The two flags select one of four fills: the threshold flag picks tolerant or exact comparison,
// the mask flag picks the mask layer or the picture. None of the four changes the picture.
void CreateAreaLockMask(FillFields& f, int x, int y, engine::Log& log) {
    if (!f.useThreshold && !f.useMaskLayerOnly) {
        LockAreaFill(f, x, y, log);
    } else if (!f.useThreshold && f.useMaskLayerOnly) {
        LockAreaFillMaskOnly(f, x, y, log);
    } else if (f.useThreshold && !f.useMaskLayerOnly) {
        LockMaskFillWithThreshold(f, x, y, log);
    } else {
        LockAreaFillWithThresholdMaskOnly(f, x, y, log);
    }
}

// Marks the area that may be painted without painting it. The paint colour is accepted beside the
// start colour, so parts already coloured with the current paint stay in the area.
void LockAreaFill(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("LockAreaFill");
    if (!CheckInput(f, x, y, "LockAreaFill", Source::Pixels, true, log)) {
        return;
    }
    const int start = (x + y * f.texWidth) * 4;
    const std::uint8_t r0 = f.pixels[start];
    const std::uint8_t g0 = f.pixels[start + 1];
    const std::uint8_t b0 = f.pixels[start + 2];
    const std::uint8_t a0 = f.pixels[start + 3];
    if (!f.canDrawOnBlack && IsOpaqueBlack(r0, g0, b0, a0)) {
        return;
    }
    // Reset only after all checks, so a refused call leaves the earlier lock mask in force.
    f.lockMaskPixels = std::vector<std::uint8_t>(f.pixels.size());
    const engine::Rgba8 p = f.paintColor;
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        // Each channel may match either colour on its own. With start (255, 255, 255) and paint
        // (255, 0, 0), a pixel of (255, 0, 255) is accepted too.
        if (f.lockMaskPixels[pixel] == 0 && (f.pixels[pixel] == r0 || f.pixels[pixel] == p.r) &&
            (f.pixels[pixel + 1] == g0 || f.pixels[pixel + 1] == p.g) &&
            (f.pixels[pixel + 2] == b0 || f.pixels[pixel + 2] == p.b) &&
            (f.pixels[pixel + 3] == a0 || f.pixels[pixel + 3] == p.a)) {
            f.lockMaskPixels[pixel] = 1;
            return true;
        }
        return false;
    });
}

// The rule of LockAreaFill applied to the mask layer: the black guard, the start colour and the
// comparisons all read maskPixels.
void LockAreaFillMaskOnly(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("LockAreaFillMaskOnly");
    if (!CheckInput(f, x, y, "LockAreaFillMaskOnly", Source::Mask, true, log)) {
        return;
    }
    const int start = (x + y * f.texWidth) * 4;
    const std::uint8_t r0 = f.maskPixels[start];
    const std::uint8_t g0 = f.maskPixels[start + 1];
    const std::uint8_t b0 = f.maskPixels[start + 2];
    const std::uint8_t a0 = f.maskPixels[start + 3];
    if (!f.canDrawOnBlack && IsOpaqueBlack(r0, g0, b0, a0)) {
        return;
    }
    f.lockMaskPixels = std::vector<std::uint8_t>(f.pixels.size());
    const engine::Rgba8 p = f.paintColor;
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        if (f.lockMaskPixels[pixel] == 0 &&
            (f.maskPixels[pixel] == r0 || f.maskPixels[pixel] == p.r) &&
            (f.maskPixels[pixel + 1] == g0 || f.maskPixels[pixel + 1] == p.g) &&
            (f.maskPixels[pixel + 2] == b0 || f.maskPixels[pixel + 2] == p.b) &&
            (f.maskPixels[pixel + 3] == a0 || f.maskPixels[pixel + 3] == p.a)) {
            f.lockMaskPixels[pixel] = 1;
            return true;
        }
        return false;
    });
}

// The tolerant form of LockAreaFill on the picture, useful where edges are not one flat colour.
void LockMaskFillWithThreshold(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("LockMaskFillWithTreshold");
    if (!CheckInput(f, x, y, "LockMaskFillWithTreshold", Source::Pixels, true, log)) {
        return;
    }
    const int start = (x + y * f.texWidth) * 4;
    const std::uint8_t r0 = f.pixels[start];
    const std::uint8_t g0 = f.pixels[start + 1];
    const std::uint8_t b0 = f.pixels[start + 2];
    const std::uint8_t a0 = f.pixels[start + 3];
    if (!f.canDrawOnBlack && IsOpaqueBlack(r0, g0, b0, a0)) {
        return;
    }
    f.lockMaskPixels = std::vector<std::uint8_t>(f.pixels.size());
    const engine::Rgba8 p = f.paintColor;
    const std::uint8_t t = f.paintThreshold;
    // Accepts two ranges, one around each colour. With threshold 10, start 200 and paint 50,
    // values 190 to 210 and 40 to 60 pass, while 120 does not.
    auto channel = [&](std::uint8_t c, std::uint8_t c0, std::uint8_t paint) {
        return CompareThreshold(c, c0, t) || CompareThreshold(c, paint, t);
    };
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        if (f.lockMaskPixels[pixel] == 0 && channel(f.pixels[pixel], r0, p.r) &&
            channel(f.pixels[pixel + 1], g0, p.g) && channel(f.pixels[pixel + 2], b0, p.b) &&
            channel(f.pixels[pixel + 3], a0, p.a)) {
            f.lockMaskPixels[pixel] = 1;
            return true;
        }
        return false;
    });
}

// Compares the mask layer with the start colour only. Unlike in the other three lock fills, the
// paint colour is no alternative match.
void LockAreaFillWithThresholdMaskOnly(FillFields& f, int x, int y, engine::Log& log) {
    log.Info("LockAreaFillWithThresholdMaskOnly");
    if (!CheckInput(f, x, y, "LockAreaFillWithThresholdMaskOnly", Source::Mask, true, log)) {
        return;
    }
    const int start = (x + y * f.texWidth) * 4;
    const std::uint8_t r0 = f.maskPixels[start];
    const std::uint8_t g0 = f.maskPixels[start + 1];
    const std::uint8_t b0 = f.maskPixels[start + 2];
    const std::uint8_t a0 = f.maskPixels[start + 3];
    if (!f.canDrawOnBlack && IsOpaqueBlack(r0, g0, b0, a0)) {
        return;
    }
    f.lockMaskPixels = std::vector<std::uint8_t>(f.pixels.size());
    const std::uint8_t t = f.paintThreshold;
    BreadthFirst(f, x, y, [&](int nx, int ny) {
        const int pixel = (nx + ny * f.texWidth) * 4;
        // The zero test comes first, so a marked pixel is refused before its colours are compared.
        if (f.lockMaskPixels[pixel] == 0 && CompareThreshold(f.maskPixels[pixel], r0, t) &&
            CompareThreshold(f.maskPixels[pixel + 1], g0, t) &&
            CompareThreshold(f.maskPixels[pixel + 2], b0, t) &&
            CompareThreshold(f.maskPixels[pixel + 3], a0, t)) {
            f.lockMaskPixels[pixel] = 1;
            return true;
        }
        return false;
    });
}

}  // namespace paint::literal
