// Finger strokes in several areas of a colouring page keep each finger's area by its runs rather
// than building the one lock mask again for every finger, and make the mask hold an area only
// where the finger's dabs reach. Checked byte for byte (picture, lock mask, undo history)
// against strokes that build the mask again whenever it holds another finger's area.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paint/canvas_scene.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tool_strokes.hpp"
#include "paint/tool_table.hpp"
#include "support/world_fixture.hpp"
#include "trail_tool.hpp"

namespace fp::test {
namespace {

using engine::Rgba8;
using engine::Vec2;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kTrailMode = static_cast<paint::DrawMode>(43);
constexpr auto kTrailStep = static_cast<paint::StepKind>(43);

constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};

// A colouring page's mask layer: white areas between black outlines (two columns and a row
// whose places `shift` moves), a red area, a grey band and a ring, so that areas differ in
// colour and paint colours can join some of them.
engine::TextureHandle Page(int width, int height, int shift) {
    engine::TextureHandle mask = engine::MakeTexture(width, height);
    auto bytes = mask->RawData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba8 c = kWhite;
            const int dx = x - width * 3 / 4;
            const int dy = y - height / 4;
            const int ring = dx * dx + dy * dy;
            if (x == width / 3 + shift || x == width * 2 / 3 - shift || y == height / 2 + shift) {
                c = kBlack;
            } else if (ring >= 16 && ring <= 25) {
                c = kBlack;
            } else if (x < 8 && y < 8) {
                c = kRed;
            } else if (y > height - 6) {
                c = {128, 128, 128, 255};
            }
            std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return mask;
}

// A small round bitmap brush, so that the held bitmap dabs cross outlines too.
engine::TextureHandle RoundStamp() {
    constexpr int kSide = 5;
    engine::TextureHandle stamp = engine::MakeTexture(kSide, kSide);
    auto bytes = stamp->RawData();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool in = (x - 2) * (x - 2) + (y - 2) * (y - 2) <= 5;
            std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * kSide + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = in ? 255 : 0;
        }
    }
    return stamp;
}

// One engine with its undo manager and finger strokes.
struct Side {
    paint::CanvasScene scene;
    paint::PaintUndoManager* manager = nullptr;
    std::unique_ptr<paint::ToolStrokes> strokes;
    paint::Tiskora& T() { return *scene.tiskora; }
};

class ToolStrokesAreasTest : public WorldTest {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        ASSERT_TRUE(trail.Registered()) << trail.Error();
        paint::CanvasSceneOptions options;
        options.width = kWidth;
        options.height = kHeight;
        for (Side& side : sides) {
            side.scene = paint::BuildCanvasScene(world, options);
            side.manager = &side.scene.canvas->AddComponent<paint::PaintUndoManager>();
        }
        for (int frame = 0; frame < 60 && !Started(); ++frame) {
            runner.Step();
        }
        ASSERT_TRUE(Started());
        for (Side& side : sides) {
            side.T().undoEnabled = true;
            side.T().undoController = side.manager;
            side.T().customBrush = stamp;
            side.T().ReadCurrentCustomBrush();
            ASSERT_TRUE(side.T().SetDrawingMask(Page(kWidth, kHeight, 0)));
            side.strokes = std::make_unique<paint::ToolStrokes>(side.T());
        }
        // The reference builds the lock mask whenever it holds another finger's area.
        Reference().strokes->KeepAreas(false);
    }

    bool Started() {
        return std::all_of(sides.begin(), sides.end(),
                           [](Side& side) { return side.T().IsInitialized(); });
    }
    Side& Kept() { return sides[0]; }
    Side& Reference() { return sides[1]; }

    template <class Do>
    void Both(Do&& what) {
        for (Side& side : sides) {
            what(side);
        }
    }

    // A brush held in its area of the mask layer, painting with `mode`.
    paint::BrushSettings Locked(paint::DrawMode mode, Rgba8 colour, int size) const {
        paint::BrushSettings brush;
        brush.drawMode = mode;
        brush.brushMode = paint::BrushProperties::Default;
        brush.brushSize = size;
        brush.useAdditiveColors = false;
        brush.paintColor = colour;
        brush.useLockArea = true;
        brush.useMaskLayerOnly = true;
        brush.customBrush = stamp;
        return brush;
    }

    // The picture, the lock mask as it stands and the undo history are the same on both sides.
    void ExpectSame(const std::string& when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(Kept().T().TexWidth(), Reference().T().TexWidth());
        ASSERT_TRUE(Kept().T().pixels == Reference().T().pixels) << "the pictures differ";
        ASSERT_TRUE(
            std::ranges::equal(Kept().T().LockMaskPixels(), Reference().T().LockMaskPixels()))
            << "the lock masks differ";
        ASSERT_EQ(Kept().manager->StepCount(), Reference().manager->StepCount());
        ASSERT_EQ(Kept().manager->RedoStepCount(), Reference().manager->RedoStepCount());
        for (int i = 0; i < Kept().manager->StepCount(); ++i) {
            const paint::UStep& kept = *Kept().manager->Steps()[static_cast<std::size_t>(i)];
            const paint::UStep& reference =
                *Reference().manager->Steps()[static_cast<std::size_t>(i)];
            ASSERT_EQ(kept.type, reference.type) << "step " << i;
            ASSERT_EQ(kept.drawCoordinates, reference.drawCoordinates) << "step " << i;
            ASSERT_EQ(kept.settings.paintColor, reference.settings.paintColor) << "step " << i;
        }
    }

    const paint::ToolRegistration trail{
        {"AreaTrail", kTrailMode, "AreaTrail", kTrailStep, std::make_shared<TrailTool>()}};
    engine::TextureHandle stamp = RoundStamp();
    std::array<Side, 2> sides;
};

Vec2 At(int x, int y) {
    return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

// What happens to the page while two fingers in different areas keep painting across its
// outlines: each must keep to the area the page (as it is now) gives it.
struct PageChange {
    const char* name;
    void (*change)(Side& side);
};

const PageChange kPageChanges[] = {
    {"nothing", [](Side&) {}},
    {"the page is replaced by one whose outlines moved",
     [](Side& side) { ASSERT_TRUE(side.T().SetDrawingMask(Page(64, 48, 5))); }},
    {"the page is replaced twice",
     [](Side& side) {
         ASSERT_TRUE(side.T().SetDrawingMask(Page(64, 48, 5)));
         ASSERT_TRUE(side.T().SetDrawingMask(Page(64, 48, -4)));
     }},
    {"the canvas changes size with its page",
     [](Side& side) {
         side.T().SetNewDrawingTexture(56, 40);
         ASSERT_TRUE(side.T().SetDrawingMask(Page(56, 40, 2)));
         side.manager->ClearSteps();
     }},
    {"the mask layer is read again from its image",
     [](Side& side) {
         side.T().maskTex = Page(64, 48, 7);
         side.T().ReadMaskImage();
     }},
};

TEST_F(ToolStrokesAreasTest, FingersKeepTheirAreasWhenThePageChangesUnderThem) {
    for (const PageChange& change : kPageChanges) {
        SCOPED_TRACE(change.name);
        SetUp();
        const paint::BrushSettings left = Locked(kTrailMode, {200, 30, 30, 255}, 2);
        const paint::BrushSettings right = Locked(paint::DrawMode::CustomBrush, kRed, 2);
        Both([&](Side& side) {
            ASSERT_TRUE(side.strokes->Press(0, left, At(10, 30)));
            ASSERT_TRUE(side.strokes->Press(1, right, At(54, 34)));
        });
        for (int frame = 0; frame < 12; ++frame) {
            if (frame == 5) {
                Both(change.change);
            }
            const int dx = frame * 3;
            Both([&](Side& side) {
                side.strokes->Move(0, left, At(10 + dx, 30 - frame));
                side.strokes->Move(1, right, At(54 - dx, 34 - frame * 2));
            });
            ExpectSame("frame " + std::to_string(frame));
        }
        Both([](Side& side) { side.strokes->LiftAll(); });
        ExpectSame("lifted");
    }
}

// Random strokes of up to five fingers in different areas, crossing outlines, leaving the canvas
// and landing again, with the rainbow changing the colour on the way, fills, undo and redo
// between them and the page replaced now and then.
TEST_F(ToolStrokesAreasTest, RandomStrokesPaintAsIfTheMaskWereBuiltForEveryFinger) {
    const Rgba8 colours[] = {kRed,
                             kBlack,
                             kWhite,
                             {0, 0, 255, 255},
                             {128, 128, 128, 255},
                             {255, 128, 0, 255},
                             {17, 200, 99, 255}};
    const paint::DrawMode modes[] = {kTrailMode, paint::DrawMode::Default,
                                     paint::DrawMode::CustomBrush};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SetUp();
        std::mt19937 random(seed);
        const auto below = [&](int n) {
            return static_cast<int>(random() % static_cast<std::uint32_t>(n));
        };
        std::array<std::optional<paint::BrushSettings>, 5> down;
        int shift = 0;
        for (int op = 0; op < 400; ++op) {
            const int width = Kept().T().TexWidth();
            const int height = Kept().T().TexHeight();
            const Vec2 somewhere{static_cast<float>(below(width * 10)) / 10.0f,
                                 static_cast<float>(below(height * 10)) / 10.0f};
            const int finger = below(static_cast<int>(down.size()));
            const int roll = below(100);
            std::optional<paint::BrushSettings>& brush = down[static_cast<std::size_t>(finger)];
            if (roll < 45 && brush) {
                if (below(6) == 0) {
                    brush->paintColor = colours[below(std::size(colours))];  // the rainbow
                }
                Both([&](Side& side) { side.strokes->Move(finger, *brush, somewhere); });
            } else if (roll < 62) {
                paint::BrushSettings fresh =
                    Locked(modes[below(std::size(modes))], colours[below(std::size(colours))],
                           1 + below(4));
                fresh.useThreshold = below(5) == 0;
                fresh.canDrawOnBlack = below(6) == 0;
                if (below(8) == 0) {
                    fresh.useMaskLayerOnly = false;  // an area of the picture itself
                } else if (below(10) == 0) {
                    fresh.useLockArea = false;
                }
                brush = fresh;
                Both([&](Side& side) { side.strokes->Press(finger, fresh, somewhere); });
            } else if (roll < 72) {
                brush.reset();
                Both([&](Side& side) { side.strokes->Lift(finger); });
            } else if (roll < 76) {
                Both([&](Side& side) { side.strokes->LeaveCanvas(finger); });
            } else if (roll < 82) {
                // A bucket fill with a finger of its own, some of them with the lock mask as
                // their visited set.
                paint::BrushSettings fill =
                    Locked(paint::DrawMode::FloodFill, colours[below(std::size(colours))], 1);
                fill.useLockArea = false;
                fill.useThreshold = below(2) == 0;
                fill.useMaskLayerOnly = below(2) == 0;
                brush.reset();
                Both([&](Side& side) {
                    side.strokes->Press(finger, fill, somewhere);
                    side.strokes->Lift(finger);
                });
            } else if (roll < 90) {
                const bool back = below(3) != 0;
                const bool lift = below(2) == 0;
                const bool forget = below(2) == 0;
                if (lift) {
                    down = {};
                }
                Both([&](Side& side) {
                    if (lift) {
                        side.strokes->LiftAll();
                    }
                    if (back) {
                        side.manager->UndoLastStep();
                    } else {
                        side.manager->RedoLastStep();
                    }
                    if (forget) {
                        side.strokes->ForgetLock();  // as the tray does after an undo
                    }
                });
            } else if (roll < 93) {
                const int threshold = below(40);
                Both([&](Side& side) { side.T().paintThreshold = threshold; });
            } else if (roll < 95) {
                shift = (shift + 1 + below(5)) % 9 - 4;
                Both([&](Side& side) {
                    ASSERT_TRUE(side.T().SetDrawingMask(Page(width, height, shift)));
                });
            } else {
                continue;
            }
            ASSERT_TRUE(Kept().T().pixels == Reference().T().pixels)
                << "the pictures differ after operation " << op;
            if (op % 25 == 0) {
                ExpectSame("operation " + std::to_string(op));
            }
        }
        Both([](Side& side) { side.strokes->LiftAll(); });
        ExpectSame("the end");
        // Everything undone and redone again.
        Both([](Side& side) {
            while (side.manager->StepCount() > 0) {
                side.manager->UndoLastStep();
            }
        });
        ExpectSame("all undone");
        Both([](Side& side) {
            while (side.manager->RedoStepCount() > 0) {
                side.manager->RedoLastStep();
            }
        });
        ExpectSame("all redone");
    }
}

}  // namespace
}  // namespace fp::test
