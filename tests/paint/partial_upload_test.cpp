// The painting frame sends the texture only the rectangles its dabs changed: a copy of the
// texture kept as a device keeps it (from the changed rectangles alone) must equal the picture
// after every frame, whatever was painted, filled, cleared or undone.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "paint/paint_undo_manager.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::TouchPhase;
using Bytes = std::vector<std::uint8_t>;

// What a graphics device holds of a texture that it updates as the renderer does: all of it
// when everything changed, else the changed rectangles.
class DeviceCopy {
  public:
    // Takes what changed since the last call; returns the texels it was sent.
    std::int64_t Update(engine::Texture& texture) {
        const auto bytes = texture.RawData();
        std::int64_t sent = 0;
        if (texture.Version() == version_) {
            return 0;
        }
        if (copy_.size() != bytes.size() || texture.AllChanged()) {
            copy_.assign(bytes.begin(), bytes.end());
            sent = static_cast<std::int64_t>(bytes.size() / 4);
        } else {
            const std::size_t stride = static_cast<std::size_t>(texture.Width()) * 4;
            for (const engine::TexelRect& r : texture.ChangedRects()) {
                for (int y = r.y0; y < r.y1; ++y) {
                    const std::size_t at = y * stride + static_cast<std::size_t>(r.x0) * 4;
                    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at + (r.x1 - r.x0) * 4),
                              copy_.begin() + static_cast<std::ptrdiff_t>(at));
                }
                sent += r.Area();
            }
        }
        texture.MarkSent();
        version_ = texture.Version();
        return sent;
    }
    const Bytes& Bytes_() const { return copy_; }

  private:
    Bytes copy_;
    std::uint64_t version_ = 0;
};

class PartialUploadTest : public TiskoraTest {
  protected:
    void SetUp() override {
        scene = paint::BuildCanvasScene(world, Sized(200, 120));
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        StartUp();
        UsePlainCircle(4);
        device.Update(*T().tex);
    }
    // One frame, then the device brought up to date; the texels it was sent.
    std::int64_t Frame(engine::InputFrame input) {
        runner.Step(std::move(input));
        return device.Update(*T().tex);
    }

    paint::PaintUndoManager* manager = nullptr;
    DeviceCopy device;
};

TEST_F(PartialUploadTest, TheDeviceCopyFollowsThePictureThroughEveryKindOfChange) {
    const engine::TextureHandle brush = engine::MakeTexture(9, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            brush->SetPixel(x, y, {0.1f, 0.7f, 0.3f, (x + y) % 3 == 0 ? 1.0f : 0.4f});
        }
    }
    T().customBrush = brush;
    T().ReadCurrentCustomBrush();
    engine::Random random(99);
    for (int press = 0; press < 120; ++press) {
        const int mode = random.Range(0, 6);
        T().drawMode = mode < 2   ? paint::DrawMode::Default
                       : mode < 4 ? paint::DrawMode::CustomBrush
                       : mode < 5 ? paint::DrawMode::Pattern
                                  : paint::DrawMode::FloodFill;
        T().brushSize = random.Range(1, 12);
        T().useAdditiveColors = random.Range(0, 2) == 0;
        T().paintColor = {static_cast<std::uint8_t>(random.Range(0, 256)), 40, 200, 255};
        const bool fingers = random.Range(0, 2) == 0;
        engine::Vec2 at{static_cast<float>(random.Range(-20, 220)),
                        static_cast<float>(random.Range(-20, 140))};
        const int moves = random.Range(1, 6);
        for (int i = 0; i <= moves + 1; ++i) {
            const bool first = i == 0;
            const bool last = i == moves + 1;
            engine::InputFrame frame = fingers ? FingerFrame(first, !last, last, at,
                                                             first  ? TouchPhase::Began
                                                             : last ? TouchPhase::Ended
                                                                    : TouchPhase::Moved)
                                               : PointerFrame(first, !last, last, at);
            Frame(std::move(frame));
            ASSERT_TRUE(device.Bytes_() == T().pixels) << "press " << press << " frame " << i;
            at.x += static_cast<float>(random.Range(-30, 31));
            at.y += static_cast<float>(random.Range(-30, 31));
        }
        const int other = random.Range(0, 10);
        if (other == 0) {
            T().ClearImage();
        } else if (other == 1) {
            manager->UndoLastStep();
        } else if (other == 2) {
            manager->RedoLastStep();
        }
        Frame({});
        ASSERT_TRUE(device.Bytes_() == T().pixels) << "after press " << press;
    }
}

TEST_F(PartialUploadTest, AStrokeSendsOnlyWhatItsDabsCoverAndARestingFrameSendsNothing) {
    const engine::Vec2 a = Centre(50, 60);
    const engine::Vec2 b = Centre(53, 60);
    const std::int64_t canvas = 200 * 120;
    EXPECT_LT(Frame(PointerFrame(true, true, false, a)), canvas / 20) << "one dab of radius 4";
    EXPECT_LT(Frame(PointerFrame(false, true, false, b)), canvas / 20);
    const int uploads = Uploads();
    EXPECT_EQ(Frame({}), 0);
    EXPECT_EQ(Uploads(), uploads) << "a frame without painting uploads nothing";
    EXPECT_TRUE(device.Bytes_() == T().pixels);
}

// The engine's texture reads the picture in place; a texture it no longer paints keeps what it
// last showed, whether the engine moved to a new surface or went away.
TEST_F(PartialUploadTest, ATextureTheEngineLeavesKeepsItsLastPicture) {
    Frame(PointerFrame(true, true, false, Centre(50, 60)));
    Frame(PointerFrame(false, false, true, Centre(50, 60)));
    const engine::TextureHandle left = T().tex;
    ASSERT_TRUE(left->SharesBytesOf(T().pixels));
    const Bytes painted = T().pixels;

    ASSERT_TRUE(T().SetNewDrawingTexture(200, 120));
    ASSERT_NE(T().tex, left);
    Frame(PointerFrame(true, true, false, Centre(120, 30)));
    Frame(PointerFrame(false, false, true, Centre(120, 30)));
    EXPECT_FALSE(left->SharesBytesOf(T().pixels));
    EXPECT_TRUE(Bytes(left->RawData().begin(), left->RawData().end()) == painted);

    const engine::TextureHandle last = T().tex;
    const Bytes lastPicture = T().pixels;
    EXPECT_TRUE(Bytes(last->RawData().begin(), last->RawData().end()) == lastPicture);
    world.Destroy(*scene.canvas);
    runner.Step();
    EXPECT_TRUE(Bytes(last->RawData().begin(), last->RawData().end()) == lastPicture);
}

}  // namespace
}  // namespace fp::test
