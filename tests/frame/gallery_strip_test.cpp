// The home screen's gallery: a card per saved picture, newest first, after the new-picture card;
// a card whose thumbnail cannot be read is left out with a warning and the others are shown; a
// tap opens the painting screen on the card's picture.
#include "frame/gallery_strip.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/storage/memory_picture_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/picture_choice.hpp"
#include "frame_fixture.hpp"
#include "widgets/scroll_snap_controller.hpp"

namespace {

// Each scene load runs the HomeScene builder again, so `strip` and `check` point at the objects of
// the latest load. Pictures live in the store, which is created once per test and outlasts the
// scenes. A test therefore saves its pictures first, calls Home() to build the strip from them,
// and calls Home() again when it needs a fresh strip.
class GalleryStripTest : public fp::test::FrameTest {
  protected:
    GalleryStripTest() {
        // The choice is static and outlives a test. Starting from blank paper means that the tap
        // test can find a picture id there only if the strip wrote it; the destructor resets it
        // for the next test.
        frame::PictureChoice::Next() = frame::PictureChoice::BlankPaper();
        auto pictures = std::make_unique<engine::MemoryPictureStore>();
        // The raw pointer has to be taken before the move, because the world owns the store
        // afterwards. It is used only while the world still holds the store.
        store = pictures.get();
        world.SetPictures(std::move(pictures));
        world.RegisterScene("PaintingScene", [](engine::World& w) { w.CreateObject("Painting"); });
        // The lambda runs at load time, not at registration, so it reads `withCheck` as the test
        // has set it by then.
        world.RegisterScene("HomeScene", [this](engine::World& w) {
            engine::SceneObject& window = w.CreateObject("Gallery");
            window.AddComponent<engine::WidgetRect>().SetSize({320.0f, 200.0f});
            auto& view = window.AddComponent<engine::ScrollView>();
            engine::SceneObject& content = w.CreateObject("Content", &window);
            view.content = &content.AddComponent<engine::WidgetRect>();
            // The grid starts with empty cells, so the card sizes measured below do not come from
            // this fixture.
            content.AddComponent<engine::GridLayout>().cellSize = {0.0f, 0.0f};
            strip = &window.AddComponent<frame::GalleryStrip>();
            strip->content = content;
            // Without the check, `check` is not assigned and keeps its value from an earlier load,
            // so a test must not use it after such a load.
            if (withCheck) {
                Screen screen = BuildScreen(w, {"PopUpGrownUps"});
                engine::SceneObject* popup = screen.popUps->FindChild("PopUpGrownUps");
                check = &popup->AddComponent<frame::GrownUpsCheck>();
                // `rings` and `ringNames` run in parallel: the same index gives a circle and its
                // colour. Each ring also needs its own child named Fill, the part that grows with
                // the hold.
                for (const char* colour : {"red", "blue"}) {
                    engine::SceneObject& ring = w.CreateObject(colour, popup);
                    w.CreateObject("Fill", &ring);
                    check->rings.emplace_back(&ring);
                    check->ringNames.emplace_back(colour);
                }
            }
        });
    }
    ~GalleryStripTest() override { frame::PictureChoice::Next() = {}; }

    // Saves a picture of one colour with a thumbnail of the given size (0 × 0: none).
    std::string Save(int thumbWidth, int thumbHeight) {
        engine::PictureSaveRequest request;
        request.id = store->NewId();
        // 4 × 4 pixels of four bytes make the 64 bytes, all 200. The thumbnail is filled with 90
        // instead, so the export test can tell which of the two images was written.
        request.picture = {4, 4, std::vector<std::uint8_t>(64, 200)};
        request.thumbnail = {
            thumbWidth, thumbHeight,
            std::vector<std::uint8_t>(static_cast<std::size_t>(thumbWidth * thumbHeight * 4), 90)};
        store->Save(request);
        return request.id;
    }
    // ASSERT_TRUE returns only from this helper, so a failed load is reported but the calling test
    // goes on. The one frame after the load lets the new scene run before a test looks at its
    // cards.
    void Home() {
        ASSERT_TRUE(world.LoadScene("HomeScene"));
        runner.Step();
    }
    // Index 0 is the new-picture card, so the newest picture is at 1 and the next older one at 2.
    // A missing index throws from at() instead of reading past the end.
    engine::SceneObject& Card(std::size_t i) { return *strip->Cards().at(i).Get(); }

    // Passes the grown-ups' check that the last request opened.
    void PassCheck() {
        ASSERT_TRUE(check->IsAsking());
        check->RingPressed(check->TargetRing());
        runner.StepSeconds(2.1);
        ASSERT_FALSE(check->IsAsking());
    }
    // Null means either that the card has no open panel or that the panel lacks this button, so a
    // check for null covers both. The card itself must exist.
    engine::SceneObject* Choice(std::size_t card, const char* name) {
        engine::SceneObject* panel = Card(card).FindChild("GrownUpsChoices");
        return panel != nullptr ? panel->FindChild(name) : nullptr;
    }

    engine::MemoryPictureStore* store = nullptr;
    frame::GalleryStrip* strip = nullptr;
    frame::GrownUpsCheck* check = nullptr;
    bool withCheck = true;
};

TEST_F(GalleryStripTest, CardsShowThePicturesNewestFirstAfterTheNewPictureCard) {
    const std::string older = Save(288, 172);
    const std::string newer = Save(100, 172);  // a tall picture's thumbnail
    Home();
    ASSERT_EQ(strip->Cards().size(), 3u);
    EXPECT_EQ(Card(0).Name(), "NewPicture");
    EXPECT_EQ(strip->PictureIds(), (std::vector<std::string>{newer, older}));

    // Thumbnails are fitted into the card with their own shape, and every card is big enough.
    const auto size = [](const engine::SceneObject& o) {
        return o.GetComponent<engine::WidgetRect>()->RectSize();
    };
    const engine::SceneObject* tall = Card(1).FindChild("Thumbnail");
    ASSERT_NE(tall, nullptr);
    // The 100 × 172 thumbnail is limited by its height: scaled by 168/172 it becomes 168 high and
    // about 97.7 wide. A stretched picture would fail the width check.
    EXPECT_FLOAT_EQ(size(*tall).y, 168.0f);
    EXPECT_NEAR(size(*tall).x, 100.0f * 168.0f / 172.0f, 0.01f);
    EXPECT_TRUE(tall->GetComponent<engine::RawImage>()->texture);
    // The size of a rect does not include the card's scale, so both are multiplied to get what a
    // finger can hit. For example, a card 200 wide at scale 0.5 counts as 100 and passes the limit
    // of 96.
    for (const auto& card : strip->Cards()) {
        EXPECT_GE(size(*card).x * card->localScale.x, 96.0f);
        EXPECT_GE(size(*card).y * card->localScale.y, 96.0f);
    }
    ASSERT_NE(Card(0).Parent()->GetComponent<widgets::ScrollSnapController>(), nullptr);
}

// The strip starts with the new-picture card in the centre, so neither picture card shows the
// button. One step forward centres card 1, and the second of frames gives the carousel time to
// settle before the buttons are read.
TEST_F(GalleryStripTest, TheReplayButtonShowsOnTheCentredCardOnly) {
    Save(288, 172);
    Save(288, 172);
    Home();
    auto* carousel = Card(0).Parent()->GetComponent<widgets::ScrollSnapController>();
    // A card with no replay button and one whose button is inactive both count as not shown, so
    // the strip may do either.
    const auto replayShown = [&](std::size_t i) {
        const engine::SceneObject* replay = Card(i).FindChild("Replay");
        return replay != nullptr && replay->ActiveSelf();
    };
    EXPECT_FALSE(replayShown(1));
    EXPECT_FALSE(replayShown(2));
    carousel->ForwardButtonPressed();
    runner.StepSeconds(1.0);
    EXPECT_TRUE(replayShown(1));
    EXPECT_FALSE(replayShown(2));
    const engine::SceneObject* replay = Card(1).FindChild("Replay");
    EXPECT_GE(replay->GetComponent<engine::WidgetRect>()->RectSize().x * Card(1).localScale.x,
              96.0f);
}

TEST_F(GalleryStripTest, APictureWithoutAReadableThumbnailIsLeftOutAndTheRestShown) {
    const std::string good = Save(288, 172);
    // A size of 0 × 0 gives an empty pixel buffer. The broken picture is saved between two good
    // ones, which shows that the strip goes on past it. The three cards are the new-picture card
    // and the two good pictures, and the warning must contain the id.
    const std::string broken = Save(0, 0);
    const std::string alsoGood = Save(288, 172);
    Home();
    EXPECT_EQ(strip->PictureIds(), (std::vector<std::string>{alsoGood, good}));
    EXPECT_EQ(strip->Cards().size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, broken));
}

TEST_F(GalleryStripTest, WithNoPicturesOnlyTheNewPictureCardIsThere) {
    Home();
    // A second of frames also runs the carousel with a single card, which has no neighbour to move
    // to.
    runner.StepSeconds(1.0);
    EXPECT_EQ(strip->Cards().size(), 1u);
    EXPECT_TRUE(strip->PictureIds().empty());
}

TEST_F(GalleryStripTest, TappingACardOpensThePaintingScreenOnItsPicture) {
    struct Case {
        std::size_t card;
        bool replay;
        bool blank;
    };
    // The new-picture card (card 0) offers the papers first: the painting tools' tests cover it.
    for (const Case c : {Case{1, false, false}, Case{1, true, false}}) {
        // The first pass saves the picture and the second finds it in the store, so both cases use
        // the same id. Home() then leaves the painting screen that the previous pass opened.
        const std::string id = store->List().empty() ? Save(288, 172) : store->List()[0];
        Home();
        runner.StepSeconds(1.0);
        if (c.replay) {
            // The replay goes through the strip's method, not the button, because the button shows
            // only on the centred card.
            strip->ReplayPicture(id);
        } else {
            ASSERT_TRUE(Card(c.card).GetComponent<engine::Button>()->Click());
        }
        runner.Step();
        EXPECT_EQ(world.LastLoadedSceneName(), "PaintingScene");
        EXPECT_EQ(frame::PictureChoice::Next().IsBlankPaper(), c.blank);
        EXPECT_EQ(frame::PictureChoice::Next().pictureId, c.blank ? "" : id);
        EXPECT_EQ(frame::PictureChoice::Next().replay, c.replay);
    }
}

TEST_F(GalleryStripTest, AGrownUpExportsThePictureAsAPngAfterTheCheck) {
    const std::string id = Save(288, 172);
    Home();
    strip->GrownUpsPicture(id);
    EXPECT_EQ(Choice(1, "Export"), nullptr) << "nothing before the check is passed";
    PassCheck();
    engine::SceneObject* exportButton = Choice(1, "Export");
    ASSERT_NE(exportButton, nullptr);
    EXPECT_GE(exportButton->GetComponent<engine::WidgetRect>()->RectSize().x, 96.0f);
    ASSERT_TRUE(exportButton->GetComponent<engine::Button>()->Click());
    runner.Step();
    // This has to be an ASSERT: the next statement reads the first exported entry, which would not
    // exist if nothing had been exported.
    ASSERT_EQ(platform->exportedPictures, std::vector<std::string>{"fingerpaint-" + id + ".png"});
    const engine::ImageLoadResult png =
        engine::LoadPngFromMemory(platform->exportedBytes[0], "export");
    ASSERT_TRUE(png.texture) << png.error;
    // The decoded pixels equal the 64 bytes of 200 that Save() stored, so the export holds the
    // picture itself and not its thumbnail.
    EXPECT_EQ(engine::RgbaImage::CopyOf(*png.texture).pixels, std::vector<std::uint8_t>(64, 200));
    EXPECT_EQ(Card(1).FindChild("GrownUpsChoices"), nullptr) << "the choices close";
}

TEST_F(GalleryStripTest, DeletingAsksTwiceAndKeepLeavesThePicture) {
    const std::string kept = Save(288, 172);
    // Saved last, so it is the newest picture and sits on card 1, where Choice() looks for its
    // buttons.
    const std::string gone = Save(288, 172);
    Home();
    // Asked, then kept.
    strip->GrownUpsPicture(gone);
    PassCheck();
    ASSERT_TRUE(Choice(1, "Delete")->GetComponent<engine::Button>()->Click());
    runner.Step();
    ASSERT_NE(Choice(1, "ReallyDelete"), nullptr);
    ASSERT_TRUE(Choice(1, "Keep")->GetComponent<engine::Button>()->Click());
    runner.Step();
    EXPECT_EQ(store->List().size(), 2u);

    // Asked, then deleted: the strip comes back without it.
    strip->GrownUpsPicture(gone);
    PassCheck();
    // The second round asks through the method instead of the Delete button, so both ways lead to
    // the same ReallyDelete choice.
    strip->AskDeletePicture(gone);
    runner.Step();
    ASSERT_TRUE(Choice(1, "ReallyDelete")->GetComponent<engine::Button>()->Click());
    // The deletion and the return of the strip get two frames before the store and the ids are
    // compared.
    runner.StepFrames(2);
    EXPECT_EQ(store->List(), std::vector<std::string>{kept});
    EXPECT_EQ(strip->PictureIds(), std::vector<std::string>{kept});
}

TEST_F(GalleryStripTest, AWrongCircleOrNoCheckOpensNothing) {
    const std::string id = Save(288, 172);
    Home();
    strip->GrownUpsPicture(id);
    // With two rings, adding one modulo two gives the other ring: target 0 gives 1, and target 1
    // gives 0. The three seconds are longer than the hold, so a press that wrongly counted would
    // have opened the choices by then.
    check->RingPressed((check->TargetRing() + 1) % 2);
    runner.StepSeconds(3.0);
    EXPECT_EQ(Choice(1, "Export"), nullptr);

    // The flag is read while the scene is built, so it takes effect only with the Home() that
    // follows.
    withCheck = false;
    Home();
    strip->GrownUpsPicture(id);
    runner.StepSeconds(3.0);
    EXPECT_EQ(Choice(1, "Export"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no grown-ups' check"));
}

}  // namespace
