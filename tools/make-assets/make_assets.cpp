// Draws the pictures the demo screen paints with and writes them as PNGs: a soft round brush,
// cheerful tiling patterns, a colouring page with clear outlines and its mask layer. Everything is
// generated here, so the assets can be rebuilt (and changed) from this file alone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/image_file.hpp"

namespace {

struct Color {
    std::uint8_t r, g, b, a;
};

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kOutline{20, 20, 20, 255};

// An RGBA picture with row 0 at the bottom, as the engine's textures are.
class Picture {
  public:
    Picture(int width, int height, Color fill)
        : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * height * 4) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Set(x, y, fill);
            }
        }
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Color PixelAt(int x, int y) const {
        const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return;
        }
        std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

    // Every pixel whose centre passes the test gets the colour.
    template <class Inside>
    void Paint(Color c, Inside inside) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (inside(x + 0.5, y + 0.5)) {
                    Set(x, y, c);
                }
            }
        }
    }

    bool Save(const std::filesystem::path& path) const {
        std::string error;
        if (!engine::SaveRgbaPng(bytes_.data(), width_, height_, path.string(), &error)) {
            std::fprintf(stderr, "make-assets: %s\n", error.c_str());
            return false;
        }
        std::printf("wrote %s (%d x %d)\n", path.string().c_str(), width_, height_);
        return true;
    }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((px - ax) * dx + (py - ay) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Outlines for the colouring page: crisp, thick and closed, so that a fill stays inside.
struct Pen {
    Picture& picture;
    double width;

    void Line(double ax, double ay, double bx, double by) {
        const double half = width / 2;
        const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - half));
        const int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + half));
        const int y0 = static_cast<int>(std::floor(std::min(ay, by) - half));
        const int y1 = static_cast<int>(std::ceil(std::max(ay, by) + half));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (DistanceToSegment(x + 0.5, y + 0.5, ax, ay, bx, by) <= half) {
                    picture.Set(x, y, kOutline);
                }
            }
        }
    }
    void Polygon(const std::vector<std::pair<double, double>>& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            Line(a.first, a.second, b.first, b.second);
        }
    }
    void Ellipse(double cx, double cy, double rx, double ry) {
        constexpr int kSteps = 96;
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < kSteps; ++i) {
            const double a = 2 * M_PI * i / kSteps;
            points.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
        Polygon(points);
    }
    void Circle(double cx, double cy, double r) { Ellipse(cx, cy, r, r); }
};

// White with an alpha that falls smoothly from the centre to the rim.
Picture SoftRoundBrush(int size) {
    Picture brush(size, size, {255, 255, 255, 0});
    const double centre = size / 2.0;
    const double radius = size / 2.0 - 1.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre) / radius;
            if (d >= 1.0) {
                continue;
            }
            // Solid in the middle, then a smooth shoulder to nothing at the rim.
            const double t = std::clamp((1.0 - d) / 0.45, 0.0, 1.0);
            const double alpha = t * t * (3 - 2 * t);
            brush.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255))});
        }
    }
    return brush;
}

// Pattern textures for the tinted brushes: red is how much of the chosen colour a pixel takes
// (the rest is paper white), green how light it stays (255 keeps the colour, less darkens it).
// The painting screen tints them with the chosen colour, so the rainbow works with them too.

// A repeatable pseudo-random number in 0..1 for a lattice point; the lattice wraps at
// `periodX` cells across and `periodY` up.
double LatticeNoise(int x, int y, int periodX, int periodY, std::uint32_t seed) {
    x = ((x % periodX) + periodX) % periodX;
    y = ((y % periodY) + periodY) % periodY;
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 374761393u) ^
                      (static_cast<std::uint32_t>(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

// Smooth noise over a lattice of periodX × periodY cells that repeats seamlessly.
double TilingNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double a = LatticeNoise(x0, y0, periodX, periodY, seed);
    const double b = LatticeNoise(x0 + 1, y0, periodX, periodY, seed);
    const double c = LatticeNoise(x0, y0 + 1, periodX, periodY, seed);
    const double d = LatticeNoise(x0 + 1, y0 + 1, periodX, periodY, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Wax crayon: dense colour with the paper showing through in flecks that run along the strokes,
// where the wax skipped over the grain of the paper.
Picture CrayonGrain(int size) {
    Picture p(size, size, kWhite);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double u = static_cast<double>(x) / size;
            const double v = static_cast<double>(y) / size;
            // Features of a couple of pixels whatever the size; the streaks are long and thin.
            const int cells = size / 2;
            const double streak = TilingNoise(u * cells / 8.0, v * cells, cells / 8, cells, 7u);
            const double paper = TilingNoise(u * cells, v * cells, cells, cells, 11u);
            const double fleck = 0.55 * paper + 0.45 * streak;
            const double cover =
                fleck > 0.66 ? 0.25 : std::clamp(0.8 + 0.3 * (0.66 - fleck), 0.0, 1.0);
            const double shade = 0.88 + 0.12 * streak;
            p.Set(x, y,
                  {static_cast<std::uint8_t>(std::lround(cover * 255)),
                   static_cast<std::uint8_t>(std::lround(shade * 255)), 0, 255});
        }
    }
    return p;
}

// Glitter: the colour in tiny flakes of light and shade, with white four-pointed sparkles.
Picture GlitterFlakes(int size) {
    Picture p(size, size, kWhite);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double flake = LatticeNoise(x / 2, y / 2, size / 2, size / 2, 23u);
            const double shade = 0.68 + 0.32 * flake;
            const double cover = flake > 0.93 ? 0.35 : 1.0;
            p.Set(x, y,
                  {static_cast<std::uint8_t>(std::lround(cover * 255)),
                   static_cast<std::uint8_t>(std::lround(shade * 255)), 0, 255});
        }
    }
    const Color sparkle{0, 255, 0, 255};
    for (int i = 0; i < size / 10; ++i) {
        const int cx = static_cast<int>(LatticeNoise(i, 1, 97, 97, 5u) * size);
        const int cy = static_cast<int>(LatticeNoise(i, 2, 97, 97, 5u) * size);
        const int arm = 2 + i % 3;
        for (int d = -arm; d <= arm; ++d) {
            p.Set((cx + d + size) % size, cy, sparkle);
            p.Set(cx, (cy + d + size) % size, sparkle);
        }
    }
    return p;
}

Color Rainbow(double t) {
    static const Color kColors[] = {{239, 71, 111, 255}, {255, 166, 43, 255}, {255, 214, 10, 255},
                                    {6, 214, 160, 255},  {17, 138, 178, 255}, {131, 56, 236, 255}};
    const int n = static_cast<int>(std::size(kColors));
    const int i = static_cast<int>(std::floor(t * n)) % n;
    return kColors[(i + n) % n];
}

// Diagonal rainbow stripes that tile seamlessly.
Picture RainbowStripes(int size) {
    Picture p(size, size, kWhite);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            p.Set(x, y, Rainbow(static_cast<double>((x + y) % size) / size));
        }
    }
    return p;
}

// Yellow polka dots on pink, offset every other row; tiles seamlessly.
Picture PolkaDots(int size) {
    Picture p(size, size, {255, 143, 171, 255});
    const double step = size / 2.0;
    const double r = size / 7.0;
    p.Paint({255, 230, 90, 255}, [&](double x, double y) {
        for (int row = -1; row <= 2; ++row) {
            for (int col = -1; col <= 2; ++col) {
                const double cx = col * step + (row % 2 == 0 ? 0 : step / 2) + step / 4;
                const double cy = row * step + step / 2;
                if (std::hypot(x - cx, y - cy) <= r) {
                    return true;
                }
            }
        }
        return false;
    });
    return p;
}

// Little red hearts on sky blue.
Picture Hearts(int size) {
    Picture p(size, size, {160, 216, 255, 255});
    const double s = size / 2.0;
    auto heart = [](double u, double v) {  // u, v in -1.3..1.3 around the heart's centre
        const double a = u * u + v * v - 1.0;
        return a * a * a - u * u * v * v * v <= 0.0;
    };
    p.Paint({230, 57, 70, 255}, [&](double x, double y) {
        for (double cx : {s / 2, s / 2 + s}) {
            for (double cy : {s / 2, s / 2 + s}) {
                const double u = (x - cx) / (s * 0.32);
                const double v = (y - cy) / (s * 0.32) + 0.15;
                if (heart(u, v)) {
                    return true;
                }
            }
        }
        return false;
    });
    return p;
}

// Two patterns side by side on one sheet, from which the demo cuts image regions.
Picture PatternSheet(const Picture& left, const Picture& right) {
    Picture sheet(left.Width() + right.Width(), std::max(left.Height(), right.Height()), kWhite);
    auto copy = [&sheet](const Picture& from, int offsetX) {
        for (int y = 0; y < from.Height(); ++y) {
            for (int x = 0; x < from.Width(); ++x) {
                sheet.Set(offsetX + x, y, from.PixelAt(x, y));
            }
        }
    };
    copy(left, 0);
    copy(right, left.Width());
    return sheet;
}

// A sunny landscape to colour in: hills, a house, a tree, a flower, the sun and a cloud.
void DrawColouringPage(Picture& page, double lineWidth) {
    Pen pen{page, lineWidth};
    const double w = page.Width();
    const double h = page.Height();
    // Frame, so that every region is closed.
    pen.Polygon({{4, 4}, {w - 4, 4}, {w - 4, h - 4}, {4, h - 4}});
    // The house and the tree stand in front of rolling hills; the hill line stops at their
    // walls so that every region stays closed and no line runs through them.
    const double hx = w * 0.18, hy = h * 0.16, hw = w * 0.22, hh = h * 0.42;
    const double tx = w * 0.62, ty = h * 0.20;
    auto behindSomething = [&](double x) {
        return (x > hx && x < hx + hw) || (x > tx - 18 && x < tx + 18);
    };
    std::vector<std::pair<double, double>> hill;
    for (int i = 0; i <= 256; ++i) {
        const double x = 4 + (w - 8) * i / 256.0;
        hill.emplace_back(x, h * 0.30 + h * 0.06 * std::sin(x / w * 2 * M_PI * 1.5));
    }
    for (std::size_t i = 0; i + 1 < hill.size(); ++i) {
        if (!behindSomething(hill[i].first) && !behindSomething(hill[i + 1].first)) {
            pen.Line(hill[i].first, hill[i].second, hill[i + 1].first, hill[i + 1].second);
        }
    }
    // The house: walls, roof, door, window with a cross.
    pen.Polygon({{hx, hy}, {hx + hw, hy}, {hx + hw, hy + hh}, {hx, hy + hh}});
    pen.Polygon(
        {{hx - hw * 0.08, hy + hh}, {hx + hw / 2, hy + hh + h * 0.20}, {hx + hw * 1.08, hy + hh}});
    pen.Polygon({{hx + hw * 0.15, hy},
                 {hx + hw * 0.38, hy},
                 {hx + hw * 0.38, hy + hh * 0.55},
                 {hx + hw * 0.15, hy + hh * 0.55}});
    const double wx = hx + hw * 0.55, wy = hy + hh * 0.45, ww = hw * 0.3, wh = hh * 0.3;
    pen.Polygon({{wx, wy}, {wx + ww, wy}, {wx + ww, wy + wh}, {wx, wy + wh}});
    pen.Line(wx + ww / 2, wy, wx + ww / 2, wy + wh);
    pen.Line(wx, wy + wh / 2, wx + ww, wy + wh / 2);
    // The tree: trunk and a round crown.
    pen.Polygon({{tx - 18, ty}, {tx + 18, ty}, {tx + 18, ty + h * 0.26}, {tx - 18, ty + h * 0.26}});
    pen.Circle(tx, ty + h * 0.26 + h * 0.12, h * 0.13);
    // A flower in the grass: stem, centre and five petals.
    const double fx = w * 0.84, fy = h * 0.12;
    pen.Line(fx, fy - h * 0.08, fx, fy + h * 0.10);
    const double petalRadius = h * 0.045;
    const double centreY = fy + h * 0.10 + petalRadius * 1.2;
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI / 2 + 2 * M_PI * i / 5;
        pen.Circle(fx + std::cos(a) * petalRadius * 1.6, centreY + std::sin(a) * petalRadius * 1.6,
                   petalRadius);
    }
    pen.Circle(fx, centreY, petalRadius * 0.9);
    // The sun with its rays.
    const double sx = w * 0.86, sy = h * 0.80, sr = h * 0.08;
    pen.Circle(sx, sy, sr);
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * M_PI * i / 10;
        pen.Line(sx + std::cos(a) * sr * 1.3, sy + std::sin(a) * sr * 1.3,
                 sx + std::cos(a) * sr * 1.8, sy + std::sin(a) * sr * 1.8);
    }
    // A fluffy cloud of overlapping circles.
    const double cx = w * 0.45, cy = h * 0.80;
    for (const auto& [dx, dy, r] : std::vector<std::tuple<double, double, double>>{
             {-70, 0, 38}, {-25, 22, 48}, {30, 18, 44}, {70, -2, 34}}) {
        pen.Circle(cx + dx, cy + dy, r);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::puts(
            "usage: make-assets [FOLDER]\n"
            "Draws the demo screen's brush, patterns, colouring page and mask, and the painting\n"
            "screen's crayon and glitter textures, and writes them as\n"
            "PNG files into FOLDER (default: ./assets).");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "assets";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make-assets: cannot create %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    constexpr int kPatternSize = 64;
    const Picture stripes = RainbowStripes(kPatternSize);
    const Picture dots = PolkaDots(kPatternSize);
    const Picture hearts = Hearts(kPatternSize);
    Picture page(1280, 720, kWhite);
    DrawColouringPage(page, 7.0);
    // The mask layer has the same regions as the page, with the lines drawn a little wider so
    // that a fill guided by it also covers the edge of the page's own outline.
    Picture mask(1280, 720, kWhite);
    DrawColouringPage(mask, 9.0);

    bool ok = SoftRoundBrush(64).Save(folder / "brush_soft_round.png");
    ok = stripes.Save(folder / "pattern_rainbow_stripes.png") && ok;
    ok = dots.Save(folder / "pattern_polka_dots.png") && ok;
    ok = hearts.Save(folder / "pattern_hearts.png") && ok;
    ok = PatternSheet(dots, hearts).Save(folder / "pattern_sheet.png") && ok;
    // Larger than the demo's patterns, so the repeat does not show along a long stroke.
    ok = CrayonGrain(2 * kPatternSize).Save(folder / "pattern_crayon.png") && ok;
    ok = GlitterFlakes(2 * kPatternSize).Save(folder / "pattern_glitter.png") && ok;
    ok = page.Save(folder / "colouring_page.png") && ok;
    ok = mask.Save(folder / "colouring_mask.png") && ok;
    return ok ? 0 : 1;
}
