// The undo history kept beside a saved picture: what is written comes back as the same steps, so
// undo after a restart paints the same bytes, and a file that is damaged, cut short, of a newer
// version or of another picture is refused with a reason and never read outside its bytes.
#include "paint/undo_history_file.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "paint/paint_undo_manager.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class HistoryTest : public TiskoraTest {
  protected:
    void SetUp() override {
        scene = paint::BuildCanvasScene(world, Sized(64, 48));
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        StartUp();
        UsePlainCircle(3);
        brush = engine::MakeTexture(7, 7);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                brush->SetPixel(x, y, {1.0f, 1.0f, 1.0f, (x + y) % 3 == 0 ? 1.0f : 0.5f});
            }
        }
        brush->name = "brush";
        T().customBrush = brush;
        T().ReadCurrentCustomBrush();
    }

    void Press(const std::vector<engine::Vec2>& positions) {
        runner.Step(PointerFrame(true, true, false, positions.front()));
        for (std::size_t i = 1; i < positions.size(); ++i) {
            runner.Step(PointerFrame(false, true, false, positions[i]));
        }
        runner.Step(PointerFrame(false, false, true, positions.back()));
    }

    // Three presses of different settings, the last one undone.
    void PaintThreeAndUndoOne() {
        Press({Centre(10, 10), Centre(12, 11)});
        T().paintColor = {0, 0, 255, 255};
        T().brushSize = 5;
        Press({Centre(30, 20), Centre(34, 22), Centre(38, 24)});
        T().drawMode = paint::DrawMode::CustomBrush;
        Press({Centre(50, 30)});
        T().drawMode = paint::DrawMode::Default;
        Press({Centre(20, 36)});
        manager->UndoLastStep();
    }

    paint::UndoHistory Capture() const {
        paint::UndoHistory h;
        h.width = scene.tiskora->TexWidth();
        h.height = scene.tiskora->TexHeight();
        h.pictureHash = paint::PictureHash(scene.tiskora->pixels);
        const auto base = scene.tiskora->UndoPixels();
        h.basePixels.assign(base.begin(), base.end());
        for (const auto& step : manager->Steps()) {
            h.steps.push_back(*step);
        }
        for (const auto& step : manager->RedoSteps()) {
            h.redoSteps.push_back(*step);
        }
        return h;
    }

    paint::UndoHistoryRead Read(const Bytes& file) {
        return paint::ReadUndoHistory(file, T().TexWidth(), T().TexHeight(), T().pixels);
    }

    void Restore(const paint::UndoHistory& h) {
        std::vector<std::unique_ptr<paint::UStep>> steps;
        std::vector<std::unique_ptr<paint::UStep>> redo;
        for (const auto& s : h.steps) {
            steps.push_back(std::make_unique<paint::UStep>(s));
        }
        for (const auto& s : h.redoSteps) {
            redo.push_back(std::make_unique<paint::UStep>(s));
        }
        manager->RestoreSteps(std::move(steps), std::move(redo));
    }

    paint::PaintUndoManager* manager = nullptr;
    engine::TextureHandle brush;
};

TEST_F(HistoryTest, AWrittenHistoryReadsBackAsStepsThatUndoAndRedoToTheSameBytes) {
    PaintThreeAndUndoOne();
    paint::UndoHistory saved = Capture();
    saved.presses = {1, 2};
    saved.undonePresses = {1};
    const Bytes file = paint::WriteUndoHistory(saved);

    // What the live stacks give after one more undo and the redo of both.
    const Bytes picture = T().pixels;
    manager->UndoLastStep();
    const Bytes afterUndo = T().pixels;
    manager->RedoLastStep();
    manager->RedoLastStep();
    const Bytes afterRedo = T().pixels;

    // Back to the saved state, then the stacks from the file in place of the live ones.
    manager->UndoLastStep();
    ASSERT_EQ(T().pixels, picture);
    manager->ClearSteps();
    const paint::UndoHistoryRead read = Read(file);
    ASSERT_TRUE(read.history) << read.problem;
    EXPECT_TRUE(read.notes.empty());
    EXPECT_EQ(read.history->basePixels, saved.basePixels);
    ASSERT_EQ(read.history->steps.size(), 3u);
    ASSERT_EQ(read.history->redoSteps.size(), 1u);
    EXPECT_EQ(read.history->presses, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(read.history->undonePresses, (std::vector<std::int32_t>{1}));
    Restore(*read.history);

    manager->UndoLastStep();
    EXPECT_EQ(T().pixels, afterUndo);
    manager->RedoLastStep();
    manager->RedoLastStep();
    EXPECT_EQ(T().pixels, afterRedo);
}

TEST_F(HistoryTest, APaintedFirstPictureComesBackPixelForPixel) {
    Press({Centre(5, 5)});
    paint::UndoHistory h = Capture();
    h.basePixels = T().pixels;  // a page that was not blank when the history began
    h.steps.clear();
    const paint::UndoHistoryRead read = Read(paint::WriteUndoHistory(h));
    ASSERT_TRUE(read.history) << read.problem;
    EXPECT_EQ(read.history->basePixels, T().pixels);
}

TEST_F(HistoryTest, PressesThatDoNotAddUpToTheStepsAreDroppedWithANote) {
    PaintThreeAndUndoOne();
    paint::UndoHistory h = Capture();
    h.presses = {1, 1};  // three steps
    const paint::UndoHistoryRead read = Read(paint::WriteUndoHistory(h));
    ASSERT_TRUE(read.history) << read.problem;
    EXPECT_TRUE(read.history->presses.empty());
    EXPECT_EQ(read.notes.size(), 1u);
}

// The colouring page travels with the history; a file of the first version, written before pages
// were kept, reads the same steps on blank paper; a name that is no plain page name is dropped.
TEST_F(HistoryTest, TheColouringPageTravelsAndAFirstVersionFileReadsAsBlankPaper) {
    PaintThreeAndUndoOne();
    paint::UndoHistory h = Capture();
    h.page = "fish";
    const paint::UndoHistoryRead onPage = Read(paint::WriteUndoHistory(h));
    ASSERT_TRUE(onPage.history) << onPage.problem;
    EXPECT_EQ(onPage.history->page, "fish");

    // The first version ends after the presses: the page's text (two bytes for an empty name)
    // is not there.
    h.page.clear();
    Bytes first = paint::WriteUndoHistory(h);
    ASSERT_EQ(first[first.size() - 2], 0);
    ASSERT_EQ(first[first.size() - 1], 0);
    first.resize(first.size() - 2);
    first[8] = 1;
    const paint::UndoHistoryRead old = Read(first);
    ASSERT_TRUE(old.history) << old.problem;
    EXPECT_TRUE(old.notes.empty());
    EXPECT_EQ(old.history->page, "");
    EXPECT_EQ(old.history->steps.size(), 3u);
    EXPECT_EQ(old.history->redoSteps.size(), 1u);

    for (const char* bad : {"../settings", "pages/fish", "fish.png", "f\xc3\xa9"}) {
        h.page = bad;
        const paint::UndoHistoryRead read = Read(paint::WriteUndoHistory(h));
        ASSERT_TRUE(read.history) << bad << ": " << read.problem;
        EXPECT_EQ(read.history->page, "") << bad;
        EXPECT_EQ(read.notes.size(), 1u) << bad;
    }

    Restore(*old.history);
    const Bytes picture = T().pixels;
    manager->UndoLastStep();
    EXPECT_NE(T().pixels, picture) << "its steps undo";
}

TEST_F(HistoryTest, BrushesTravelWithTheHistoryAndComeBackPixelForPixel) {
    PaintThreeAndUndoOne();
    const paint::UndoHistoryRead read = Read(paint::WriteUndoHistory(Capture()));
    ASSERT_TRUE(read.history) << read.problem;
    const engine::TextureHandle back = read.history->steps[2].settings.customBrush;
    ASSERT_TRUE(back);
    EXPECT_NE(back, brush) << "a texture of its own, made from the file";
    EXPECT_EQ(engine::RgbaImage::CopyOf(*back).pixels, engine::RgbaImage::CopyOf(*brush).pixels);
    // Steps that share a brush share its texture.
    EXPECT_EQ(read.history->steps[0].settings.customBrush, back);
}

TEST_F(HistoryTest, EveryCutOfTheFileIsRefusedWithoutReadingPastIt) {
    PaintThreeAndUndoOne();
    const Bytes file = paint::WriteUndoHistory(Capture());
    for (std::size_t size = 0; size < file.size(); ++size) {
        // A copy of exactly `size` bytes, so that the sanitizers see any read beyond it.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        const paint::UndoHistoryRead read = Read(cut);
        ASSERT_FALSE(read.history) << "cut at " << size;
        ASSERT_FALSE(read.problem.empty()) << "cut at " << size;
    }
}

TEST_F(HistoryTest, DamagedForeignNewerAndOtherPicturesHistoriesAreRefusedWithAReason) {
    PaintThreeAndUndoOne();
    const Bytes good = paint::WriteUndoHistory(Capture());
    ASSERT_TRUE(Read(good).history);

    const auto put32 = [](Bytes& bytes, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    const auto get32 = [&good](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | good[at + static_cast<std::size_t>(i)];
        }
        return v;
    };
    // After the header (8 + 4 + 4 + 4 + 8) and the one-colour first picture (1 + 4) come the
    // brushes (a count, then each one's size and runs), the two counts (4 + 4) and the steps.
    std::size_t counts = 33 + 4;
    for (std::uint32_t t = 0, brushes = get32(33); t < brushes; ++t) {
        counts += 8 + 4 + 8 * std::size_t{get32(counts + 8)};
    }
    const std::size_t kFirstStep = counts + 8;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"another file", [](Bytes& b) { b[0] = 'X'; }, "not a picture history"},
        {"a newer version", [&](Bytes& b) { put32(b, 8, 3); }, "version 3"},
        {"another size", [&](Bytes& b) { put32(b, 12, 65); }, "65x48"},
        {"a huge size", [&](Bytes& b) { put32(b, 12, 0xffffffffu); }, "4294967295x48"},
        {"another picture", [](Bytes& b) { b[20] ^= 1; }, "another state"},
        {"too many steps", [&](Bytes& b) { put32(b, counts, 0x7fffffffu); }, "cut short"},
        {"too many brushes", [&](Bytes& b) { put32(b, 33, 0x7fffffffu); }, "brushes"},
        {"a huge brush", [&](Bytes& b) { put32(b, 37, 100000); }, "brush's size"},
        {"a step longer than the file", [&](Bytes& b) { put32(b, kFirstStep, 0xfffffff0u); },
         "past the end"},
        {"an unknown kind", [&](Bytes& b) { b[kFirstStep + 6] = 'Q'; }, "unknown kind"},
        {"bytes after the end", [](Bytes& b) { b.push_back(0); }, "after its last step"},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        c.damage(file);
        const paint::UndoHistoryRead read = Read(file);
        EXPECT_FALSE(read.history) << c.what;
        EXPECT_NE(read.problem.find(c.reason), std::string::npos) << c.what << ": " << read.problem;
    }
}

TEST_F(HistoryTest, APositionNoPictureHasIsRefusedBeforeReplay) {
    Press({Centre(10, 10)});
    paint::UndoHistory h = Capture();
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 3.0e9f};
    for (const float value : bad) {
        h.steps[0].drawCoordinates[0].x = value;
        const paint::UndoHistoryRead read = Read(paint::WriteUndoHistory(h));
        EXPECT_FALSE(read.history) << value;
        EXPECT_NE(read.problem.find("position"), std::string::npos) << read.problem;
    }
}

}  // namespace
}  // namespace fp::test
