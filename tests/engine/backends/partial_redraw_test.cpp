// A renderer whose target keeps its picture redraws only where part of a texture changed; the
// picture must be the one a full redraw gives, with widgets over and beside the changed part.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/backends/sdl/sdl_scene_renderer.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;

// A screen of a picture drawn texel for texel under two buttons, drawn by the software
// renderer into a surface of its own.
struct Screen {
    // Two screens built with different flags hold the same scene, so a pixel that differs between
    // them can only come from the way they redraw.
    explicit Screen(bool keepsPicture) {
        world.SetLogToStderr(false);
        world.SetScreen({kWidth, kHeight});
        engine::RootCanvas& root = engine::RootCanvas::Create(world);
        root.SetReferenceResolution({kWidth, kHeight});
        picture = engine::MakeTexture(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Red grows with x and green with y, so neighbouring texels differ: (60, 40) is
                // {0.5, 0.5, 0.5}. A part redrawn one texel off would show in the comparison.
                picture->SetPixel(x, y, {x / 120.0f, y / 80.0f, 0.5f, 1.0f});
            }
        }
        picture->Apply();
        engine::SceneObject& board = world.CreateObject("Board", &root.Object());
        auto& rect = board.AddComponent<engine::WidgetRect>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetSizeDelta({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        rect.SetAnchoredPosition({kWidth / 2.0f, kHeight / 2.0f});
        board.AddComponent<engine::RawImage>().texture = picture;
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& button = world.CreateObject("Button", &root.Object());
            auto& r = button.AddComponent<engine::WidgetRect>();
            r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            r.SetSizeDelta({30.0f, 20.0f});
            // The buttons are centred at x 30 and x 80, leaving free picture around both. Their
            // alpha of 0.6 matters: a partial redraw that blended a button over its own old
            // pixels, without drawing the picture beneath again, would come out too strong.
            r.SetAnchoredPosition({30.0f + 50.0f * i, 40.0f});
            button.AddComponent<engine::Image>().color = {1.0f, 0.2f, 0.1f, 0.6f};
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        scene = std::make_unique<engine::SdlSceneRenderer>(renderer, nullptr);
        scene->SetTargetKeepsPicture(keepsPicture);
    }
    ~Screen() {
        // Taken down in the reverse order of making: the scene renderer was given the SDL
        // renderer, which in turn draws into the surface.
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    bool Draw() {
        const bool drew = scene->Draw(world, kWidth, kHeight);
        // SDL may queue draw commands; the flush makes sure they have reached the surface before
        // its pixels are compared.
        SDL_RenderFlush(renderer);
        return drew;
    }
    // Compares raw bytes, so both surfaces must have the same size, format and pitch, as the
    // constructor gives them.
    bool SamePicture(const Screen& other) const {
        return std::memcmp(surface->pixels, other.surface->pixels,
                           static_cast<std::size_t>(surface->pitch) * kHeight) == 0;
    }

    engine::World world;
    engine::TextureHandle picture;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::SdlSceneRenderer> scene;
};

TEST(PartialRedraw, RedrawingOnlyTheChangedPartGivesThePictureOfAFullRedraw) {
    Screen partial(true);
    Screen full(false);
    ASSERT_TRUE(partial.Draw());
    ASSERT_TRUE(full.Draw());
    ASSERT_TRUE(partial.SamePicture(full));
    // The fixed seed makes the same rectangles come up in every run, so a failing frame number can
    // be reproduced.
    engine::Random random(3);
    int partialFrames = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const int x0 = random.Range(0, kWidth - 1);
        const int y0 = random.Range(0, kHeight - 1);
        // x1 and y1 lie just outside the rectangle, as the loops below read them. Cut at the edge:
        // x0 = 110 with a width of 25 ends at 120, not 135.
        const engine::TexelRect changed{x0, y0, std::min(kWidth, x0 + random.Range(1, 30)),
                                        std::min(kHeight, y0 + random.Range(1, 20))};
        const engine::ColorF colour{random.Range(0, 256) / 255.0f, 0.9f, 0.1f, 1.0f};
        for (Screen* screen : {&partial, &full}) {
            for (int y = changed.y0; y < changed.y1; ++y) {
                for (int x = changed.x0; x < changed.x1; ++x) {
                    screen->picture->SetPixel(x, y, colour);
                }
            }
            screen->picture->Apply(changed);
            ASSERT_TRUE(screen->Draw());
        }
        // An empty Damage() stands for a frame drawn in full, which is why the full screen must
        // report it every time.
        partialFrames += partial.scene->Damage().empty() ? 0 : 1;
        EXPECT_TRUE(full.scene->Damage().empty());
        ASSERT_TRUE(partial.SamePicture(full)) << "frame " << frame;
    }
    // Without this count the test would also pass if each frame were redrawn whole. Up to nine of
    // the 40 frames may be.
    EXPECT_GT(partialFrames, 30) << "small changes redraw in part";
    EXPECT_FALSE(partial.Draw()) << "nothing changed, nothing drawn";
}

}  // namespace
