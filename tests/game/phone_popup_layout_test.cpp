// Every popup of the real scene files on a phone held upright and sideways: each button in it,
// once the popup has opened and after the button's own press has played out, lies inside the
// window and is at least 9 mm across.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/frame_fixture.hpp"
#include "frame/menu.hpp"
#include "game/game_components.hpp"

namespace {

// A phone's browser: 3 device pixels to a CSS pixel, 160 CSS pixels to the inch.
constexpr float kPhonePixelsPerMillimetre = 3.0f * 160.0f / 25.4f;

struct PhonePopup {
    const char* scene;
    const char* popup;
};

class PhonePopupLayout : public fp::test::FrameTest,
                         public testing::WithParamInterface<PhonePopup> {
  protected:
    PhonePopupLayout() {
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world.Assets().SetImageLoader(&engine::LoadPng);
    }

    // The popup's buttons that a press can reach, each too small or cut by the window, as text.
    std::vector<std::string> Problems(engine::SceneObject& popup, engine::Screen screen) const {
        std::vector<std::string> problems;
        const float nineMillimetres =
            engine::RootCanvas::kMinimumButtonMillimetres * kPhonePixelsPerMillimetre;
        std::vector<engine::SceneObject*> below{&popup};
        while (!below.empty()) {
            engine::SceneObject* object = below.back();
            below.pop_back();
            for (engine::SceneObject* child : object->Children()) {
                if (child->ActiveInHierarchy()) {
                    below.push_back(child);
                }
            }
            const auto* rect = object->GetComponent<engine::WidgetRect>();
            if (rect == nullptr || object->GetComponent<engine::Button>() == nullptr) {
                continue;
            }
            const auto c = rect->GetWorldCorners();
            const float side = std::min(c[2].x - c[0].x, c[2].y - c[0].y);
            if (side < nineMillimetres - 0.5f) {
                problems.push_back(object->Name() + " is " +
                                   std::to_string(side / kPhonePixelsPerMillimetre) + " mm");
            }
            if (c[0].x < -0.5f || c[0].y < -0.5f || c[2].x > screen.width + 0.5f ||
                c[2].y > screen.height + 0.5f) {
                problems.push_back(object->Name() + " is cut by the window");
            }
        }
        return problems;
    }

    // The scene of `param` loaded on `screen` and let settle, then its popup asked to open.
    engine::SceneObject* StartOpening(const PhonePopup& param, engine::Screen screen) {
        world.SetScreen(screen);
        const engine::SceneLoadStatus loaded = world.LoadScene(param.scene);
        EXPECT_TRUE(loaded) << loaded.error;
        runner.StepSeconds(2.0);
        engine::SceneObject* popup = world.FindPath(param.popup);
        EXPECT_NE(popup, nullptr) << param.popup;
        if (popup != nullptr) {
            popup->SetActive(true);
            popup->GetComponent<frame::Menu>()->OpenMenu();
        }
        return popup;
    }

    // Every button below the popup squashed as under a finger and let go, its feedback played
    // out (without its click: that may leave the screen).
    void PlayEveryPress(engine::SceneObject& popup) {
        std::vector<engine::SceneObject*> below{&popup};
        while (!below.empty()) {
            engine::SceneObject* object = below.back();
            below.pop_back();
            for (engine::SceneObject* child : object->Children()) {
                below.push_back(child);
            }
            auto* animator = object->GetComponent<engine::Animator>();
            if (object->ActiveInHierarchy() && object->GetComponent<engine::Button>() != nullptr &&
                animator != nullptr) {
                animator->SetBool("bPointerIn", true);
                runner.StepSeconds(0.1);
                animator->SetBool("bPointerIn", false);
            }
        }
        runner.StepSeconds(0.5);
    }
};

TEST_P(PhonePopupLayout, EveryButtonInsideIsNineMillimetresAcrossAndInsideTheWindow) {
    const PhonePopup& param = GetParam();
    for (const engine::Screen screen : {engine::Screen{1170, 2532, kPhonePixelsPerMillimetre},
                                        engine::Screen{2532, 1170, kPhonePixelsPerMillimetre}}) {
        SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
        engine::SceneObject* popup = StartOpening(param, screen);
        ASSERT_NE(popup, nullptr);
        runner.StepSeconds(1.0);
        EXPECT_EQ(Problems(*popup, screen), std::vector<std::string>{}) << "opened";
        PlayEveryPress(*popup);
        EXPECT_EQ(Problems(*popup, screen), std::vector<std::string>{}) << "after the presses";
    }
}

// Turned sideways and back while it opens, the popup ends as it would have without the turn.
TEST_P(PhonePopupLayout, ATurnDuringTheOpeningEndsInTheSameLayout) {
    const PhonePopup& param = GetParam();
    const engine::Screen upright{1170, 2532, kPhonePixelsPerMillimetre};
    engine::SceneObject* popup = StartOpening(param, upright);
    ASSERT_NE(popup, nullptr);
    runner.StepSeconds(0.1);
    world.SetScreen({2532, 1170, kPhonePixelsPerMillimetre});
    runner.StepSeconds(0.1);
    world.SetScreen(upright);
    runner.StepSeconds(1.0);
    EXPECT_EQ(Problems(*popup, upright), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Popups, PhonePopupLayout,
                         testing::Values(PhonePopup{"HomeScene", "Canvas/PopUps/PopUpShop"},
                                         PhonePopup{"HomeScene", "Canvas/PopUps/PopUpRate"},
                                         PhonePopup{"HomeScene", "Canvas/PopUps/PopUpMessage"},
                                         PhonePopup{"HomeScene", "Canvas/PopUps/PopUpGrownUps"},
                                         PhonePopup{"HomeScene", "PagePicker/PopUpPages"},
                                         PhonePopup{"PaintingScene", "Canvas/PopUps/PopUpOptions"},
                                         PhonePopup{"PaintingScene", "Canvas/PopUps/PopUpSettings"},
                                         PhonePopup{"PaintingScene", "Canvas/PopUps/PopUpStamps"},
                                         PhonePopup{"PaintingScene", "Canvas/PopUps/PopUpPages"},
                                         PhonePopup{"PaintingScene", "Canvas/PopUps/PopUpCorner"},
                                         PhonePopup{"PaintingScene",
                                                    "Canvas/PopUps/PopUpGrownUps"}),
                         [](const testing::TestParamInfo<PhonePopup>& info) {
                             std::string name =
                                 std::string(info.param.scene) + "_" + info.param.popup;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
