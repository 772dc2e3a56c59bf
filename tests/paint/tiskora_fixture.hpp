#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {

// A canvas scene whose screen pixel (x, y) lies over canvas pixel (x, y), started up.
class TiskoraTest : public WorldTest {
  protected:
    static paint::CanvasSceneOptions Sized(int width, int height) {
        paint::CanvasSceneOptions options;
        options.width = width;
        options.height = height;
        return options;
    }

    // Builds the scene, lets `sceneValues` set the engine's scene values, and runs start-up.
    void Build(paint::CanvasSceneOptions options = {},
               const std::function<void(paint::Tiskora&)>& sceneValues = {}) {
        scene = paint::BuildCanvasScene(world, options);
        if (sceneValues) {
            sceneValues(*scene.tiskora);
        }
        StartUp();
    }

    void StartUp() {
        for (int frame = 0; frame < 60 && !scene.tiskora->IsInitialized(); ++frame) {
            runner.Step();
        }
        ASSERT_TRUE(scene.tiskora->IsInitialized());
    }

    paint::Tiskora& T() { return *scene.tiskora; }

    // A small circle brush that overwrites, so painted pixels are easy to find.
    void UsePlainCircle(int radius = 2) {
        T().drawMode = paint::DrawMode::Default;
        T().brushMode = paint::BrushProperties::Default;
        T().brushSize = radius;
        T().useAdditiveColors = false;
        T().paintColor = {255, 0, 0, 255};
        T().drawEnabled = true;
    }

    // The finger is claimed (it began on a button) by the world's finger-claim query.
    void AddButtonFinger(std::int32_t id) {
        claimedFingers_.push_back(id);
        world.GetInput().SetFingerClaimQuery([this](std::int32_t finger) {
            return std::find(claimedFingers_.begin(), claimedFingers_.end(), finger) !=
                   claimedFingers_.end();
        });
    }

    static engine::InputFrame PointerFrame(bool down, bool held, bool up, engine::Vec2 at) {
        engine::InputFrame frame;
        frame.pointer = {down, held, up, at};
        return frame;
    }
    // The pointer and one finger (id 0) at the same place, as on a touch screen.
    static engine::InputFrame FingerFrame(bool down, bool held, bool up, engine::Vec2 at,
                                          engine::TouchPhase phase) {
        engine::InputFrame frame = PointerFrame(down, held, up, at);
        frame.touches.push_back({0, phase, at});
        return frame;
    }
    // One press of the mouse alone: down at the first position, held over the others, released
    // at the last. Without touches no connecting lines are drawn, so each position gets one dab,
    // as an undo replay paints it.
    void Press(const std::vector<engine::Vec2>& positions) {
        ASSERT_FALSE(positions.empty());
        runner.Step(PointerFrame(true, true, false, positions.front()));
        for (std::size_t i = 1; i < positions.size(); ++i) {
            runner.Step(PointerFrame(false, true, false, positions[i]));
        }
        runner.Step(PointerFrame(false, false, true, positions.back()));
    }
    static engine::Vec2 Centre(int x, int y) {
        return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    }

    engine::Rgba8 PixelAt(int x, int y) const {
        const auto& pixels = scene.tiskora->pixels;
        const std::size_t at =
            (static_cast<std::size_t>(x) +
             static_cast<std::size_t>(y) * static_cast<std::size_t>(scene.tiskora->TexWidth())) *
            4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    // Pixels that are not the clear colour.
    int PaintedCount() const {
        const engine::Rgba8 clear = scene.tiskora->clearColor;
        int count = 0;
        for (int y = 0; y < scene.tiskora->TexHeight(); ++y) {
            for (int x = 0; x < scene.tiskora->TexWidth(); ++x) {
                count += PixelAt(x, y) == clear ? 0 : 1;
            }
        }
        return count;
    }
    int Uploads() const { return scene.tiskora->tex->ApplyCount(); }

    paint::CanvasScene scene;

  private:
    std::vector<std::int32_t> claimedFingers_;
};

}  // namespace fp::test
