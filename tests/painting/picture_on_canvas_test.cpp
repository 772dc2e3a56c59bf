// A picture copied off the canvas and put back on a fresh surface shows the same bytes, and its
// undo goes on from the saved history; a history that cannot be used leaves the picture whole.
#include "painting/picture_on_canvas.hpp"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora_fixture.hpp"

namespace fp::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// These tests paint on a 64 by 48 surface with simulated pointer presses, copy the picture and its
// undo history out, change the surface, then put the copy back. They compare pixel bytes and the
// undo manager's step count. SetUp attaches that manager to the canvas before StartUp, and both
// painting and restoring act on this one manager.
class PictureOnCanvasTest : public TiskoraTest {
  protected:
    void SetUp() override {
        scene = paint::BuildCanvasScene(world, Sized(64, 48));
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        StartUp();
        UsePlainCircle(3);
    }
    // Needs at least one position, since the first and last are read unchecked. One position gives
    // a down frame and an up frame; two give down, move and up. The tests count each call as one
    // undo step.
    void Press(std::vector<engine::Vec2> positions) {
        runner.Step(PointerFrame(true, true, false, positions.front()));
        for (std::size_t i = 1; i < positions.size(); ++i) {
            runner.Step(PointerFrame(false, true, false, positions[i]));
        }
        runner.Step(PointerFrame(false, false, true, positions.back()));
    }
    // Holds the pixels by reference, so the vector must outlive the view. Size and pixels are set
    // separately, which lets a test pair 64 by 48 with a buffer that does not fit.
    struct PictureCopyView {
        int width;
        int height;
        const Bytes& pixels;
    };
    bool Put(const PictureCopyView& picture, const Bytes& history) {
        return painting::PutPictureOnCanvas(T(), manager, picture.width, picture.height,
                                            picture.pixels, history, world.GetLog());
    }

    paint::PaintUndoManager* manager = nullptr;
};

TEST_F(PictureOnCanvasTest, APictureOpensOnAFreshSurfaceAndUndoGoesBackToItsPreviousStep) {
    Press({Centre(10, 10), Centre(14, 12)});
    const Bytes afterFirst = T().pixels;
    T().paintColor = {0, 0, 255, 255};
    Press({Centre(40, 30)});
    const painting::PictureCopy saved = painting::CopyPicture(T(), manager);
    const Bytes file = saved.historyFile;

    // A new visit: the screen's own fresh white page of the window's size, then the picture.
    ASSERT_TRUE(T().SetNewDrawingTexture(100, 20));
    // With the painted steps gone, the two steps counted after Put can only come from the saved
    // history.
    manager->ClearSteps();
    ASSERT_TRUE(Put({saved.width, saved.height, saved.pixels}, file));
    EXPECT_EQ(T().TexWidth(), 64);
    EXPECT_EQ(T().TexHeight(), 48);
    EXPECT_EQ(T().pixels, saved.pixels);
    // The surface's pixel buffer and its texture hold separate bytes, so both are compared.
    EXPECT_EQ(Bytes(T().tex->RawData().begin(), T().tex->RawData().end()), saved.pixels);
    EXPECT_EQ(manager->StepCount(), 2);

    manager->UndoLastStep();
    EXPECT_EQ(T().pixels, afterFirst);
    manager->RedoLastStep();
    EXPECT_EQ(T().pixels, saved.pixels);
}

TEST_F(PictureOnCanvasTest, AnUnusableHistoryIsDroppedWithAWarningAndUndoStopsAtThePicture) {
    Press({Centre(10, 10)});
    const painting::PictureCopy saved = painting::CopyPicture(T(), manager);
    Bytes broken = saved.historyFile;
    broken.resize(broken.size() / 2);
    Bytes wrongPicture = saved.historyFile;
    // Flipping one bit keeps the length intact, so this history is refused for not matching the
    // picture, not for being cut short.
    wrongPicture[20] ^= 1;  // the picture's hash
    for (const Bytes& history : {broken, wrongPicture, Bytes{}}) {
        log.Clear();
        ASSERT_TRUE(T().SetNewDrawingTexture(64, 48));
        ASSERT_TRUE(Put({saved.width, saved.height, saved.pixels}, history));
        EXPECT_EQ(T().pixels, saved.pixels);
        EXPECT_EQ(manager->StepCount(), 0);
        // An empty history means there is none to restore, so it gives no warning; the other two
        // give one each.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Gallery:"), history.empty() ? 0 : 1);
        // A new stroke, undone: back to the opened picture, never to a blank page.
        Press({Centre(50, 40)});
        manager->UndoLastStep();
        EXPECT_EQ(T().pixels, saved.pixels);
    }
}

TEST_F(PictureOnCanvasTest, PixelsOfTheWrongSizeLeaveTheSurfaceAsItWas) {
    Press({Centre(10, 10)});
    const Bytes before = T().pixels;
    // A full picture takes 64 * 48 * 4 = 12288 bytes; this one has 12287.
    const Bytes tooShort(64 * 48 * 4 - 1, 0);
    EXPECT_FALSE(Put({64, 48, tooShort}, {}));
    EXPECT_EQ(T().pixels, before);
    // A refused picture must leave the undo history alone too, so the press is still there to
    // undo.
    EXPECT_EQ(manager->StepCount(), 1);
}

TEST_F(PictureOnCanvasTest, ANewPageStartsANewHistory) {
    Press({Centre(10, 10)});
    painting::StartNewPage(T(), manager);
    // Taken after the new page starts, so the undo below must stop here and not bring back the
    // first press.
    const Bytes blank = T().pixels;
    EXPECT_EQ(manager->StepCount(), 0);
    Press({Centre(30, 30)});
    manager->UndoLastStep();
    EXPECT_EQ(T().pixels, blank);
}

}  // namespace
}  // namespace fp::test
