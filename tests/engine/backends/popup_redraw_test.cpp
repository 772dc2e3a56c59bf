// The home screen's popups drawn frame by frame as the desktop draws them, each opening
// interrupted: when everything has come to rest, the picture on the screen is the one a fresh
// renderer draws of the same scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_scene_renderer.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/frame_fixture.hpp"
#include "frame/menu_manager.hpp"
#include "game/game_components.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// A target of the software renderer that keeps its picture from frame to frame, as the
// desktop's window does.
struct Target {
    Target(int width, int height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        scene = std::make_unique<engine::SdlSceneRenderer>(renderer, nullptr);
        scene->SetTargetKeepsPicture(true);
    }
    ~Target() {
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool Draw(engine::World& world) {
        const bool drew = scene->Draw(world, surface->w, surface->h);
        SDL_RenderFlush(renderer);
        return drew;
    }
    bool SamePicture(const Target& other) const {
        return surface->w == other.surface->w && surface->h == other.surface->h &&
               std::memcmp(surface->pixels, other.surface->pixels,
                           static_cast<std::size_t>(surface->pitch) * surface->h) == 0;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::SdlSceneRenderer> scene;
};

class PopupRedraw : public fp::test::FrameTest {
  protected:
    PopupRedraw() {
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world.Assets().SetImageLoader(&engine::LoadPng);
        world.SetScreen({kWidth, kHeight});
        screen = std::make_unique<Target>(kWidth, kHeight);
        world.renderHook = [this](engine::World& w) {
            const engine::Screen size = w.GetScreen();
            if (screen->surface->w != size.width || screen->surface->h != size.height) {
                screen = std::make_unique<Target>(size.width, size.height);
            }
            screen->Draw(w);
        };
    }
    ~PopupRedraw() override { world.renderHook = nullptr; }

    void ShowRatePrompt() {
        frame::FindMenuManager(world)->ShowPopUpMenu(world.FindPath("Canvas/PopUps/PopUpRate"));
    }
    // What a renderer that never drew before makes of the scene as it stands.
    bool ScreenShowsTheScene() {
        const engine::Screen size = world.GetScreen();
        Target fresh(size.width, size.height);
        fresh.Draw(world);
        return screen->SamePicture(fresh);
    }

    std::unique_ptr<Target> screen;
};

TEST_F(PopupRedraw, AnOpeningInterruptedEndsWithTheOpenPromptOnTheScreen) {
    struct Interruption {
        const char* name;
        std::function<void()> interrupt;
    };
    const std::vector<Interruption> interruptions{
        {"a second press", [this] { ShowRatePrompt(); }},
        {"a resize",
         [this] {
             world.SetScreen({kWidth + 160, kHeight + 100});
         }},
        {"a scene load",
         [this] {
             ASSERT_TRUE(world.LoadScene("HomeScene"));
             runner.StepSeconds(2.0);
             ShowRatePrompt();
         }},
    };
    for (const Interruption& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        world.SetScreen({kWidth, kHeight});
        ASSERT_TRUE(world.LoadScene("HomeScene"));
        runner.StepSeconds(2.0);
        ShowRatePrompt();
        runner.StepSeconds(0.1);  // part-way grown
        interruption.interrupt();
        runner.StepSeconds(0.05);
        runner.StepSeconds(1.5);
        EXPECT_TRUE(ScreenShowsTheScene());
    }
}

}  // namespace

namespace {

// A popup shown by a press is drawn in that very frame: at the start of its opening, small and
// its backdrop clear, never in the pose its scene file gives it (full size).
TEST_F(PopupRedraw, TheFrameOfThePressShowsTheStartOfTheOpening) {
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.StepSeconds(2.0);
    engine::SceneObject* shop = world.FindPath("Canvas/PopUps/PopUpShop");
    frame::FindMenuManager(world)->ShowPopUpMenu(shop);
    runner.StepSeconds(1.5);
    engine::SceneObject* holder = world.FindPath("Canvas/PopUps/PopUpRate/AnimationHolder");
    std::vector<float> drawn;
    world.renderHook = [&](engine::World& w) {
        if (holder->ActiveInHierarchy()) {
            drawn.push_back(holder->localScale.x);
        }
        screen->Draw(w);
    };
    const auto corners = world.FindPath("Canvas/PopUps/PopUpShop/AnimationHolder/Body/RateUs")
                             ->GetComponent<engine::WidgetRect>()
                             ->GetWorldCorners();
    const engine::Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    for (const bool down : {true, false}) {
        engine::InputFrame frame;
        frame.pointer = {down, down, !down, centre};
        runner.Step(frame);
    }
    runner.StepSeconds(1.0);
    ASSERT_FALSE(drawn.empty()) << "the rate prompt opened";
    EXPECT_LE(drawn.front(), 0.25f) << "first drawn at " << drawn.front();
    EXPECT_FLOAT_EQ(drawn.back(), 1.0f);
    EXPECT_TRUE(ScreenShowsTheScene());
}

}  // namespace
