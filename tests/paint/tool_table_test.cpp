// The tool table from the outside: a tool written here, in one file, joins the engine through
// the public interface and paints, undoes and redoes like the engine's own tools.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tool_table.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::Vec2;
using Bytes = std::vector<std::uint8_t>;

// An eraser: a disc in the canvas's clear colour, always overwriting, joined by a line of such
// discs.
class EraserTool : public paint::Tool {
  public:
    void Dab(paint::ToolCanvas& canvas, int x, int y) const override {
        paint::BrushSettings eraser = canvas.Brush();
        eraser.paintColor = canvas.ClearColor();
        eraser.useAdditiveColors = false;
        canvas.Circle(x, y, eraser);
    }
    void ConnectingLine(paint::ToolCanvas& canvas, Vec2 start, Vec2 end) const override {
        auto dab = [&](int x, int y) { Dab(canvas, x, y); };
        canvas.Line(start, end, canvas.Brush().brushSize, dab);
    }
};

constexpr auto kEraserMode = static_cast<paint::DrawMode>(40);
constexpr auto kErasedStep = static_cast<paint::StepKind>(40);

class ToolTableTest : public TiskoraTest {
  protected:
    void SetUp() override {
        scene = paint::BuildCanvasScene(world, Sized(48, 32));
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        StartUp();
        UsePlainCircle(3);
    }

    Bytes Picture() const { return scene.tiskora->pixels; }

    paint::PaintUndoManager* manager = nullptr;
};

TEST_F(ToolTableTest, AToolAddedFromOutsidePaintsUndoesAndRedoes) {
    const paint::ToolRegistration eraser(
        {"Eraser", kEraserMode, "Erased", kErasedStep, std::make_shared<EraserTool>()});
    ASSERT_TRUE(eraser.Registered()) << eraser.Error();
    // Scene files and scripts name it like the engine's own modes.
    EXPECT_EQ(engine::EnumNamesOf<paint::DrawMode>().ValueOf("Eraser"), 40);
    EXPECT_EQ(engine::EnumNamesOf<paint::StepKind>().ValueOf("Erased"), 40);

    std::vector<Vec2> across;
    for (int x = 4; x <= 44; x += 2) {
        across.push_back(Centre(x, 16));
    }
    Press(across);
    const Bytes painted = Picture();
    const int paintedCount = PaintedCount();
    ASSERT_GT(paintedCount, 0);

    // With the mouse, so the press has no connecting lines, which undo steps do not record.
    T().drawMode = kEraserMode;
    std::vector<Vec2> down;
    for (int y = 4; y <= 28; y += 2) {
        down.push_back(Centre(20, y));
    }
    Press(down);
    const Bytes erased = Picture();
    EXPECT_LT(PaintedCount(), paintedCount);
    EXPECT_EQ(PixelAt(20, 16), T().clearColor);  // where the two strokes crossed
    EXPECT_EQ(PixelAt(4, 16), (engine::Rgba8{255, 0, 0, 255}));
    ASSERT_EQ(manager->StepCount(), 2);
    EXPECT_EQ(manager->Steps()[1]->type, kErasedStep);

    manager->UndoLastStep();
    EXPECT_EQ(Picture(), painted);
    manager->RedoLastStep();
    EXPECT_EQ(Picture(), erased);
    // Undo and redo give the engine back the tool it had.
    EXPECT_EQ(T().drawMode, kEraserMode);
}

TEST_F(ToolTableTest, AToolThatLeavesTheTableLeavesAModeThatPaintsNothing) {
    {
        const paint::ToolRegistration eraser(
            {"Eraser", kEraserMode, "Erased", kErasedStep, std::make_shared<EraserTool>()});
        ASSERT_TRUE(eraser.Registered()) << eraser.Error();
    }
    EXPECT_FALSE(engine::EnumNamesOf<paint::DrawMode>().ValueOf("Eraser"));
    T().drawMode = kEraserMode;
    Press({Centre(4, 16), Centre(24, 16)});
    EXPECT_EQ(PaintedCount(), 0);
    // One warning for each frame the pointer was held.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "TKR: Unknown drawing mode:40"), 2);
}

TEST(ToolTable, ClashingToolsAreRefusedAndTheTableStaysAsItWas) {
    struct Case {
        const char* what;
        paint::ToolEntry entry;
        const char* reason;
    };
    const auto tool = std::make_shared<EraserTool>();
    const std::vector<Case> cases = {
        {"a taken mode number",
         {"Eraser", paint::DrawMode::Pattern, "Erased", kErasedStep, tool},
         "clashes with the tool of \"Pattern\" (3)"},
        {"a taken mode name",
         {"FloodFill", kEraserMode, "Erased", kErasedStep, tool},
         "clashes with the tool of \"FloodFill\" (2)"},
        {"a known step kind under another name",
         {"Eraser", kEraserMode, "Erased", paint::StepKind::FloodFill, tool},
         "the step kind \"Erased\" (2) clashes with \"FloodFill\" (2)"},
        {"a known step kind name with another number",
         {"Eraser", kEraserMode, "VectorStroke", kErasedStep, tool},
         "the step kind \"VectorStroke\" (40) clashes"},
        {"no tool", {"Eraser", kEraserMode, "Erased", kErasedStep, nullptr}, "has no tool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const paint::ToolRegistration registration(c.entry);
        EXPECT_FALSE(registration.Registered());
        EXPECT_NE(registration.Error().find(c.reason), std::string::npos) << registration.Error();
    }
    EXPECT_EQ(engine::EnumNamesOf<paint::DrawMode>().entries.size(), 4u);
    EXPECT_NE(paint::ToolTable::Get().ForMode(paint::DrawMode::Pattern), nullptr);
    EXPECT_EQ(paint::ToolTable::Get().ForMode(kEraserMode), nullptr);
}

}  // namespace
}  // namespace fp::test
