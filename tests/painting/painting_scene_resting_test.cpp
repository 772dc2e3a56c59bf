// The real painting scene played twice with the same taps at the same moments: once frame after
// frame, once as the desktop loop runs when it sleeps at rest. Everything timed must happen at
// the same moments (within a frame): the opening sequence, the input blocker, the popups and
// their delayed steps, the colour buttons' animation and pause, and the rainbow, whose fixed
// steps during a rest all run when the loop wakes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/widget_rect.hpp"
#include "game/game_components.hpp"
#include "paint/tiskora.hpp"
#include "painting/gameplay.hpp"
#include "painting/mini_game_painting.hpp"

namespace {

using engine::TouchPhase;
using painting::Gameplay;
using painting::MiniGamePainting;

constexpr double kFrame = 1.0 / 60.0;

// What one run saw: the moments at which the screen's timed state changed, and the rainbow
// colour after each fixed step count while the rainbow was selected.
struct Timeline {
    std::vector<std::pair<double, std::string>> changes;
    // One map per stretch of rainbow selection.
    std::vector<std::map<std::int64_t, engine::Rgba8>> rainbow;
    long frames = 0;
};

class Run {
  public:
    explicit Run(bool resting) : runner_(world_), resting_(resting) {
        Gameplay::AktivniNadDugmetom.clear();
        world_.SetLogToStderr(false);
        world_.SetSettings(std::make_unique<engine::MemorySettingsStore>());
        world_.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world_.Assets().SetImageLoader(&engine::LoadPng);
        game::RegisterGameComponents(world_.Components());
        world_.SetScreen({1280, 800});
        world_.RegisterScene("HomeScene", [](engine::World& w) { w.CreateObject("HomeMarker"); });
        const engine::SceneLoadStatus loaded = world_.LoadScene("PaintingScene");
        EXPECT_TRUE(loaded) << loaded.error;
        gameplay_ = Gameplay::Instance();
        board_ = gameplay_->mgPainting.Get();
        engine_ = board_->paintEngine.Get();
    }
    ~Run() {
        Gameplay::AktivniNadDugmetom.clear();
        MiniGamePainting::tmpDrawingTex.reset();
    }

    // Lets time pass, without input, up to `time` seconds after the start.
    void Until(double time) {
        if (resting_) {
            while (world_.Time().time < time - 1e-9) {
                runner_.StepResting(time);
                Observe();
            }
            return;
        }
        while (world_.Time().time < time - 1e-9) {
            runner_.Step();
            Observe();
        }
    }
    void Tap(const std::string& path) {
        const engine::Vec2 at = Centre(path);
        Frame({{0, TouchPhase::Began, at}});
        Frame({{0, TouchPhase::Ended, at}});
    }

    Timeline timeline;

  private:
    void Frame(std::vector<engine::Touch> touches) {
        engine::InputFrame frame;
        frame.touches = std::move(touches);
        runner_.Step(std::move(frame));
        Observe();
    }
    engine::Vec2 Centre(const std::string& path) const {
        const engine::SceneObject* object = world_.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        const auto corners = object->GetComponent<engine::WidgetRect>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }
    bool Active(const std::string& path) const {
        const engine::SceneObject* object = world_.FindPath(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string State() const {
        std::ostringstream state;
        state << "settings " << Active("Canvas/PopUps/PopUpSettings") << " options "
              << Active("Canvas/PopUps/PopUpOptions") << " cover " << Active("Canvas/bgDestroy")
              << " draw " << engine_->drawEnabled << " blocked "
              << world_.FindObject("BlockAll")->GetComponent<engine::CanvasGroup>()->blocksRaycasts
              << " colour " << board_->activeColorIndex << " changing "
              << !board_->bEnableChangeColor;
        for (const int index : {2, MiniGamePainting::kRainbowIndex}) {
            const float scale =
                world_.FindPath(MiniGamePainting::PaletteButtonPath(index))->localScale.x;
            state << " scale" << index << " " << std::lround(scale * 100.0f);
        }
        return state.str();
    }
    void Observe() {
        ++timeline.frames;
        const std::string state = State();
        if (timeline.changes.empty() || timeline.changes.back().second != state) {
            timeline.changes.emplace_back(world_.Time().time, state);
        }
        const bool rainbow = board_->activeColorIndex == MiniGamePainting::kRainbowIndex &&
                             board_->bEnableChangeColor;
        if (rainbow != inRainbow_ && rainbow) {
            timeline.rainbow.emplace_back();
        }
        inRainbow_ = rainbow;
        if (rainbow) {
            timeline.rainbow.back()[world_.Time().fixedStepCount] = engine_->paintColor;
        }
    }

    engine::World world_;
    engine::HeadlessRunner runner_;
    bool resting_;
    bool inRainbow_ = false;
    Gameplay* gameplay_ = nullptr;
    MiniGamePainting* board_ = nullptr;
    paint::Tiskora* engine_ = nullptr;
};

Timeline Play(bool resting) {
    Run run(resting);
    run.Until(1.6);
    run.Tap("Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonEffects");
    run.Until(4.0);
    run.Tap(MiniGamePainting::PaletteButtonPath(2));
    run.Until(6.0);
    run.Tap(MiniGamePainting::PaletteButtonPath(MiniGamePainting::kRainbowIndex));
    run.Until(9.0);
    run.Tap("Canvas/ButtonOptions");
    run.Until(10.5);
    run.Tap("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonClearAll");
    run.Until(12.5);
    return std::move(run.timeline);
}

TEST(PaintingSceneResting, EverythingTimedKeepsItsMomentWhenTheLoopSleepsAtRest) {
    const Timeline spinning = Play(false);
    const Timeline resting = Play(true);

    EXPECT_LT(resting.frames * 3, spinning.frames) << "the resting loop slept";

    ASSERT_EQ(resting.changes.size(), spinning.changes.size());
    for (std::size_t i = 0; i < spinning.changes.size(); ++i) {
        EXPECT_EQ(resting.changes[i].second, spinning.changes[i].second) << "change " << i;
        EXPECT_NEAR(resting.changes[i].first, spinning.changes[i].first, kFrame + 1e-4)
            << spinning.changes[i].second;
    }

    // The rainbow goes on through the rests: after the same number of fixed steps it has the
    // same colour, give or take the one step by which a stretch may start apart.
    ASSERT_EQ(resting.rainbow.size(), spinning.rainbow.size());
    ASSERT_EQ(spinning.rainbow.size(), 2u);
    for (std::size_t stretch = 0; stretch < spinning.rainbow.size(); ++stretch) {
        const auto& seen = resting.rainbow[stretch];
        const auto& expected = spinning.rainbow[stretch];
        ASSERT_GT(seen.size(), 5u);
        int matchedOffset = 2;
        for (const int offset : {0, -1, 1}) {
            bool all = true;
            for (const auto& [step, colour] : seen) {
                const auto found = expected.find(step + offset);
                all = all && (found == expected.end() || found->second == colour);
            }
            if (all) {
                matchedOffset = offset;
                break;
            }
        }
        EXPECT_NE(matchedOffset, 2) << "stretch " << stretch << ": a rest lost fixed steps";
        // The last colour seen, seconds of rest later, is one the spinning run had too.
        EXPECT_TRUE(expected.count(seen.rbegin()->first + matchedOffset) == 1);
    }
}

}  // namespace
