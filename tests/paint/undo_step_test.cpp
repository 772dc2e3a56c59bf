// The undo step record: what it copies from the engine and gives back.
#include <gtest/gtest.h>

#include "paint/undo_step.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

TEST_F(TiskoraTest, AStepCopiesTheBrushSettingsBothWaysAndLeavesItsOwnFieldsAlone) {
    Build(Sized(8, 8));
    auto brush = engine::MakeTexture(2, 2);
    auto pattern = engine::MakeTexture(3, 3);
    // Each setting made here differs from the value written back in the second half, for example
    // 17 against 24, so a field the step failed to carry would show.
    T().brushMode = paint::BrushProperties::Simple;
    T().drawMode = paint::DrawMode::Pattern;
    T().brushSize = 17;
    T().customBrush = brush;
    T().pattenTexture = pattern;
    T().useAdditiveColors = false;
    T().canDrawOnBlack = false;
    T().paintColor = {1, 128, 254, 77};
    T().useLockArea = true;
    T().useCustomBrushAlpha = false;
    T().connectBrushStokes = false;
    T().useMaskLayerOnly = true;
    T().useThreshold = true;
    T().useMaskImage = true;
    T().brushAlphaStrength = 0.125f;

    paint::UStep step;
    // The type and the coordinates belong to the step, so they are filled before the copy to prove
    // that it leaves them alone.
    step.type = 2;
    step.drawCoordinates = {{1.5f, 2.5f}};
    step.SetStepPropertiesFromEngine(T());
    EXPECT_EQ(step.type, 2);
    EXPECT_EQ(step.drawCoordinates.size(), 1u);
    EXPECT_EQ(step.brushMode, paint::BrushProperties::Simple);
    EXPECT_EQ(step.drawMode, paint::DrawMode::Pattern);
    EXPECT_EQ(step.brushSize, 17);
    EXPECT_EQ(step.brushTexture, brush);
    EXPECT_EQ(step.patternTexture, pattern);
    // The step keeps the colour as floats while the engine keeps bytes, hence the conversion on
    // the expected side.
    EXPECT_EQ(step.paintColor, engine::ToColorF({1, 128, 254, 77}));
    EXPECT_TRUE(step.useLockArea && step.useMaskLayerOnly && step.useTreshold && step.useMaskImage);
    EXPECT_FALSE(step.useAdditiveColors || step.canDrawOnBlack || step.useCustomBrushAlpha ||
                 step.connectBrushStrokes);
    EXPECT_EQ(step.brushAlphaStrength, 0.125f);
    // These keep the values of a fresh step. treshold stays false although useTreshold has just
    // been copied as true.
    EXPECT_EQ(step.vectorBrushIndex, 0);
    EXPECT_FALSE(step.isFloodFill);
    EXPECT_FALSE(step.treshold);

    // Back onto an engine of the defaults: every copied field returns.
    T().brushMode = paint::BrushProperties::Default;
    T().drawMode = paint::DrawMode::CustomBrush;
    T().brushSize = 24;
    T().customBrush.reset();
    T().pattenTexture.reset();
    T().useAdditiveColors = T().canDrawOnBlack = T().useCustomBrushAlpha = true;
    T().connectBrushStokes = true;
    T().paintColor = {255, 0, 0, 255};
    T().useLockArea = T().useMaskLayerOnly = T().useThreshold = T().useMaskImage = false;
    T().brushAlphaStrength = 0.5f;
    // Set after the step was filled, so the 9 can survive only if giving back leaves the threshold
    // alone.
    T().paintThreshold = 9;
    step.SetPropertiesFromStep(T());
    paint::UStep again;
    again.SetStepPropertiesFromEngine(T());
    again.type = step.type;
    again.drawCoordinates = step.drawCoordinates;
    EXPECT_EQ(T().paintColor, (engine::Rgba8{1, 128, 254, 77}));
    EXPECT_EQ(T().customBrush, brush);
    EXPECT_EQ(T().pattenTexture, pattern);
    // Read through a second step, so the 17 has gone from engine to step, back to the engine and
    // out again.
    EXPECT_EQ(again.brushSize, 17);
    EXPECT_TRUE(T().useLockArea && T().useMaskLayerOnly && T().useThreshold && T().useMaskImage);
    EXPECT_FALSE(T().useAdditiveColors || T().canDrawOnBlack || T().useCustomBrushAlpha ||
                 T().connectBrushStokes);
    EXPECT_EQ(T().brushMode, paint::BrushProperties::Simple);
    EXPECT_EQ(T().drawMode, paint::DrawMode::Pattern);
    EXPECT_EQ(T().brushAlphaStrength, 0.125f);
    EXPECT_EQ(T().paintThreshold, 9) << "a step holds no threshold";
}

TEST_F(TiskoraTest, EveryPaintColourByteSurvivesAStep) {
    Build(Sized(4, 4));
    // An int counter is needed: a byte would wrap from 255 to 0 and the loop would not end.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // Green runs against the other channels, so value 0 gives 0, 255, 0, 0. The two can't be
        // equal, since their sum 255 is odd, and a swap with green shows at every value.
        const engine::Rgba8 colour{byte, static_cast<std::uint8_t>(255 - value), byte, byte};
        T().paintColor = colour;
        paint::UStep step;
        step.SetStepPropertiesFromEngine(T());
        // Overwrites the colour, so that the check below depends on what the step gives back.
        T().paintColor = {};
        step.SetPropertiesFromStep(T());
        ASSERT_EQ(T().paintColor, colour) << value;
    }
}

}  // namespace
}  // namespace fp::test
