// A picture painted with every tool of the tray on a colouring page keeps its undo history when
// it is saved and opened again: stamps come back as stamps, and every undo and redo gives the
// bytes it gave before the picture was put away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/storage/memory_picture_store.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/picture_choice.hpp"
#include "game/game_components.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "paint/undo_history_file.hpp"
#include "painting/gameplay.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/painting_screen_fixture.hpp"
#include "painting/tools/stamp_tool.hpp"
#include "painting/tools/tool_tray.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::TouchPhase;
using engine::Vec2;
using painting::Gameplay;
using painting::tools::ToolTray;

class TrayHistoryTest : public fp::test::PaintingScreenTest {
  protected:
    void Open(frame::PictureChoice choice) {
        frame::PictureChoice::Next() = std::move(choice);
        ASSERT_NO_FATAL_FAILURE(OpenPaintingScreen());
        tray = world.FindComponent<ToolTray>();
        ASSERT_NE(tray, nullptr);
        engine = tray->paintEngine.Get();
        ASSERT_NE(engine, nullptr);
        undo = engine->undoController.Get();
        ASSERT_NE(undo, nullptr);
    }
    void Stroke(Vec2 from, Vec2 to) {
        Touch({{0, TouchPhase::Began, from}});
        for (int i = 1; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8.0f;
            Touch({{0,
                    TouchPhase::Moved,
                    {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
        }
        Touch({{0, TouchPhase::Ended, to}});
    }
    void Choose(const std::string& tool) {
        tray->SelectTool(tool);
        runner.StepSeconds(1.0);
    }
    // The pictures that pressing undo again and again gives, then redo back to the end.
    std::vector<Bytes> UndoAllAndBack() {
        std::vector<Bytes> pictures;
        while (tray->CanUndo()) {
            tray->Undo();
            pictures.push_back(engine->pixels);
        }
        while (tray->CanRedo()) {
            tray->Redo();
        }
        return pictures;
    }

    ToolTray* tray = nullptr;
    paint::Tiskora* engine = nullptr;
    paint::PaintUndoManager* undo = nullptr;
};

TEST_F(TrayHistoryTest, APicturePaintedWithEveryToolUndoesTheSameWhenOpenedAgain) {
    Open(frame::PictureChoice::BlankPaper());
    tray->StartOnPage("house");
    ASSERT_EQ(tray->CurrentPage(), "house");
    Choose("bucket");
    Tap({640.5f, 560.5f});  // the roof, in the rainbow's colour of the moment
    Choose("stamp");
    tray->SelectStamp(2);
    runner.StepSeconds(1.0);
    Tap({300.5f, 300.5f});
    Stroke({700.5f, 150.5f}, {1000.5f, 150.5f});  // a trail
    Choose("crayon");
    Stroke({440.5f, 240.5f}, {850.5f, 240.5f});  // held in the wall, in the rainbow
    Choose("glitter");
    Stroke({300.5f, 700.5f}, {560.5f, 740.5f});
    Choose("eraser");
    Stroke({500.5f, 240.5f}, {620.5f, 560.5f});
    Choose("brush");
    Stroke({100.5f, 100.5f}, {300.5f, 120.5f});
    const Bytes painted = engine->pixels;
    std::size_t stamps = 0;
    for (const auto& step : undo->Steps()) {
        stamps += step->type == painting::tools::StampPainter::kStepKind ? 1 : 0;
    }
    EXPECT_GE(stamps, 2u) << "the stamps are recorded as stamps";
    const std::vector<Bytes> undone = UndoAllAndBack();
    ASSERT_EQ(undone.size(), 7u) << "one undo for each touch";
    ASSERT_EQ(engine->pixels, painted);

    runner.StepSeconds(1.0);  // the tray's buttons hold input off for a moment
    Tap(Centre("Canvas/ButtonHome"));
    runner.StepFrames(3);
    ASSERT_NE(world.FindObject("HomeMarker"), nullptr);
    ASSERT_EQ(store->List().size(), 1u);

    Open(frame::PictureChoice::Continue(store->List()[0]));
    ASSERT_EQ(tray->CurrentPage(), "house");
    ASSERT_EQ(engine->pixels, painted);
    std::size_t stampsRead = 0;
    for (const auto& step : undo->Steps()) {
        stampsRead += step->type == painting::tools::StampPainter::kStepKind ? 1 : 0;
    }
    EXPECT_EQ(stampsRead, stamps);
    const std::vector<Bytes> undoneAgain = UndoAllAndBack();
    ASSERT_EQ(undoneAgain.size(), undone.size());
    for (std::size_t i = 0; i < undone.size(); ++i) {
        EXPECT_TRUE(undoneAgain[i] == undone[i]) << "undo " << i + 1;
    }
    EXPECT_EQ(engine->pixels, painted);
}

// A picture saved by the tray as it was before its tools were engine tools (a house page with
// a fill, a tinted stamp, crayon, brush and eraser strokes, each recorded as bitmap strokes or
// fills), made with that version of the game: it opens, undoes to its page and redoes to itself.
TEST_F(TrayHistoryTest, AHistorySavedBeforeTheEngineToolsStillUndoesAndRedoes) {
    const std::filesystem::path data =
        std::filesystem::path(FP_SOURCE_DIR) / "tests/painting/tools/data";
    const engine::ImageLoadResult picture =
        engine::LoadPng((data / "earlier_tray_picture.png").string());
    ASSERT_TRUE(picture.texture) << picture.error;
    const Bytes painted = engine::RgbaImage::CopyOf(*picture.texture).pixels;
    std::ifstream file(data / "earlier_tray_history.fpundo", std::ios::binary);
    const Bytes history{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const paint::UndoHistoryRead read = paint::ReadUndoHistory(history, 1280, 800, painted);
    ASSERT_TRUE(read.history) << read.problem;
    engine::PictureSaveRequest request;
    request.id = "20270103-075900-000";
    request.picture = {1280, 800, painted};
    request.thumbnail = {1, 1, Bytes(4, 255)};
    request.history = history;
    store->Save(std::move(request));

    Open(frame::PictureChoice::Continue("20270103-075900-000"));
    EXPECT_EQ(tray->CurrentPage(), "house");
    ASSERT_EQ(engine->pixels, painted);
    int undos = 0;
    while (tray->CanUndo()) {
        tray->Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 5);
    EXPECT_TRUE(engine->pixels == read.history->basePixels) << "back to the page";
    while (tray->CanRedo()) {
        tray->Redo();
    }
    EXPECT_TRUE(engine->pixels == painted);
}

}  // namespace
