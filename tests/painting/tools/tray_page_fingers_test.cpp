// Several fingers crayoning at once on a colouring page, each in an area of its own and each
// crossing outlines: together they paint exactly what each paints alone, so no finger's lock area
// leaks into another's from frame to frame, and undo and redo give the page and the picture back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "paint/tiskora.hpp"
#include "painting/painting_screen_fixture.hpp"
#include "painting/tools/tool_tray.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::TouchPhase;
using engine::Vec2;
using painting::tools::ToolTray;

// A finger's way across the house page, in screen pixels from the bottom left.
struct Way {
    const char* area;
    Vec2 from;
    Vec2 to;
};

// The house page as it lies on the 1280 x 800 screen: each way starts in another area and runs
// across at least one outline.
const Way kWays[] = {
    {"sky, across the roof's edge", {250.5f, 600.5f}, {560.5f, 540.5f}},
    {"wall, across the door", {450.5f, 300.5f}, {800.5f, 280.5f}},
    {"roof, across its bar into the wall", {640.5f, 550.5f}, {520.5f, 400.5f}},
    {"door, across its edge", {640.5f, 240.5f}, {540.5f, 240.5f}},
    {"sun, across its ring", {1000.5f, 670.5f}, {1100.5f, 670.5f}},
};
constexpr int kFrames = 10;

class TrayPageFingersTest : public fp::test::PaintingScreenTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenPaintingScreen());
        tray = world.FindComponent<ToolTray>();
        ASSERT_NE(tray, nullptr);
        engine = tray->paintEngine.Get();
        ASSERT_NE(engine, nullptr);
        tray->StartOnPage("house");
        ASSERT_EQ(tray->CurrentPage(), "house");
        tray->SelectTool("crayon");
        runner.StepSeconds(1.0);
        page = engine->pixels;
    }

    // The fingers of `ways` go down together, move together and lift together.
    void Paint(const std::vector<std::size_t>& ways) {
        for (int frame = 0; frame <= kFrames + 1; ++frame) {
            std::vector<engine::Touch> touches;
            for (const std::size_t i : ways) {
                const Way& way = kWays[i];
                const float t = static_cast<float>(std::min(frame, kFrames)) / kFrames;
                const TouchPhase phase = frame == 0             ? TouchPhase::Began
                                         : frame == kFrames + 1 ? TouchPhase::Ended
                                                                : TouchPhase::Moved;
                touches.push_back({static_cast<std::int32_t>(i),
                                   phase,
                                   {way.from.x + (way.to.x - way.from.x) * t,
                                    way.from.y + (way.to.y - way.from.y) * t}});
            }
            Touch(std::move(touches));
        }
    }
    // Which pixels differ from the page.
    std::vector<bool> Changed() const {
        std::vector<bool> changed(page.size() / 4);
        for (std::size_t p = 0; p < changed.size(); ++p) {
            changed[p] = !std::equal(&page[p * 4], &page[p * 4] + 4, &engine->pixels[p * 4]);
        }
        return changed;
    }
    void UndoAll() {
        while (tray->CanUndo()) {
            tray->Undo();
        }
    }

    ToolTray* tray = nullptr;
    paint::Tiskora* engine = nullptr;
    Bytes page;
};

TEST_F(TrayPageFingersTest, FingersInDifferentAreasPaintTogetherWhatEachPaintsAlone) {
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < std::size(kWays); ++i) {
        all.push_back(i);
    }
    Paint(all);
    const Bytes together = engine->pixels;
    const std::vector<bool> changedTogether = Changed();

    UndoAll();
    ASSERT_TRUE(engine->pixels == page) << "undo gives the page back";
    while (tray->CanRedo()) {
        tray->Redo();
    }
    ASSERT_TRUE(engine->pixels == together) << "redo gives the picture back";

    std::vector<bool> changedAlone(changedTogether.size(), false);
    for (const std::size_t i : all) {
        SCOPED_TRACE(kWays[i].area);
        UndoAll();
        ASSERT_TRUE(engine->pixels == page);
        Paint({i});
        const std::vector<bool> changed = Changed();
        std::size_t count = 0;
        for (std::size_t p = 0; p < changed.size(); ++p) {
            if (changed[p]) {
                ++count;
                EXPECT_FALSE(changedAlone[p]) << "two fingers' areas meet at pixel " << p;
                changedAlone[p] = true;
            }
        }
        EXPECT_GT(count, 0u) << "the finger paints";
    }
    std::size_t differ = 0;
    for (std::size_t p = 0; p < changedAlone.size(); ++p) {
        differ += changedAlone[p] != changedTogether[p] ? 1 : 0;
    }
    EXPECT_EQ(differ, 0u) << "pixels that the fingers paint together but not alone, or alone "
                             "but not together";
}

}  // namespace
