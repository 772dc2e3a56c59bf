// The one "save now" entry point: the components' hooks run first, then what they handed to the
// stores reaches the disk before NotifyApplication returns.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/storage/file_picture_store.hpp"

namespace {

namespace fs = std::filesystem;

// Saves a picture (and a setting) at every pause and at the quit, as the painting screen does.
class Keeper : public engine::Component {
  public:
    // Keeps a reference, so the journal must outlive the component and any save callback still to
    // run.
    explicit Keeper(std::vector<std::string>& journal) : journal_(journal) {}
    void OnApplicationPause(bool paused) override {
        journal_.push_back(paused ? "pause" : "resume");
        // Only going into the pause saves; the resume is just written to the journal.
        if (paused) {
            Keep();
        }
    }
    void OnApplicationQuit() override {
        journal_.push_back("quit");
        Keep();
    }

  private:
    // Hands over one picture and raises a counter. The two stores can then be checked separately:
    // the number of pictures on disk and the value of "keeps" should both equal the number of
    // saves. The callback captures this, so it has to be delivered while the component is alive.
    void Keep() {
        engine::World& world = GetWorld();
        // Four by two pixels at four bytes each make the 32 bytes.
        engine::RgbaImage picture{4, 2, std::vector<std::uint8_t>(32, 200)};
        world.Pictures().Save({world.Pictures().NewId(), picture, picture, {1, 2}},
                              [this](const engine::PictureSaveResult& r) {
                                  journal_.push_back(r.saved ? "saved" : "failed");
                              });
        world.Settings().SetInt("keeps", world.Settings().GetInt("keeps", 0) + 1);
    }
    std::vector<std::string>& journal_;
};

// A settings store whose saves fail, as on a full disk.
class FailingSettings final : public engine::ValuesSettingsStore {
    bool Persist(const engine::SettingsValues&) override { return false; }
};

// Gives each test a world with a real picture store in its own temporary directory, a settings
// store in memory and one Keeper.
class ApplicationEventTest : public ::testing::Test {
  protected:
    ApplicationEventTest() {
        // mkdtemp replaces the six X characters in place, so it needs a mutable buffer, and
        // pattern holds the real directory name afterwards.
        std::string pattern = ::testing::TempDir() + "fp-app-event-XXXXXX";
        root_ = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
        world.SetLogToStderr(false);
        world.SetPictures(std::make_unique<engine::FilePictureStore>(root_, world.GetLog()));
        auto settings = std::make_unique<engine::MemorySettingsStore>();
        // The plain pointer is taken before the move hands ownership to the world; it lets tests
        // look at what was really saved.
        settings_ = settings.get();
        world.SetSettings(std::move(settings));
        world.CreateObject("Painting").AddComponent<Keeper>(journal);
        world.Step(0.016f);
    }
    ~ApplicationEventTest() override { fs::remove_all(root_); }

    // What another run would find on the disk.
    std::size_t PicturesOnDisk() {
        // A second store opened on the same directory reads the files themselves, so a picture
        // that the live store merely holds in memory is not counted.
        engine::Log log;
        return engine::FilePictureStore(root_, log).List().size();
    }

    fs::path root_;
    // Declared before world, and therefore destroyed after it, because the Keeper inside the world
    // refers to it.
    std::vector<std::string> journal;
    engine::World world;
    engine::MemorySettingsStore* settings_ = nullptr;
};

TEST_F(ApplicationEventTest, BackgroundAndQuitSaveWhatTheHooksHandedOverBeforeReturning) {
    EXPECT_TRUE(world.NotifyApplication(engine::ApplicationEvent::EnterBackground));
    // "saved" is already present without a Step, so the notification waited for the write and ran
    // its callback too.
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "saved"}));
    EXPECT_EQ(PicturesOnDisk(), 1u);
    EXPECT_EQ(settings_->SavedValues().GetInt("keeps", 0), 1);

    EXPECT_TRUE(world.NotifyApplication(engine::ApplicationEvent::EnterForeground));
    EXPECT_EQ(journal.back(), "resume");

    EXPECT_TRUE(world.NotifyApplication(engine::ApplicationEvent::Quit));
    EXPECT_TRUE(world.Shutdown());  // after a quit: the hooks do not run again
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "saved", "resume", "quit", "saved"}));
    EXPECT_EQ(PicturesOnDisk(), 2u);
    // One save at the pause and one at the quit make two; a second run of the quit hook in
    // Shutdown would have made three.
    EXPECT_EQ(settings_->SavedValues().GetInt("keeps", 0), 2);
}

// Contrasts the two ways a result is delivered: Flush runs the callback before it returns, while a
// write that finishes by itself holds its callback back until Step.
TEST_F(ApplicationEventTest, SaveResultsArriveAtTheNextStep) {
    bool heard = false;
    world.Pictures().Save({world.Pictures().NewId(), {2, 2, std::vector<std::uint8_t>(16)}, {}, {}},
                          [&](const engine::PictureSaveResult& r) { heard = r.saved; });
    world.Pictures().Flush();
    EXPECT_TRUE(heard);
    heard = false;
    world.Pictures().Save({world.Pictures().NewId(), {2, 2, std::vector<std::uint8_t>(16)}, {}, {}},
                          [&](const engine::PictureSaveResult& r) { heard = r.saved; });
    // Waits until the write is finished, so the check below shows that a finished save alone does
    // not trigger the callback.
    while (world.Pictures().PendingSaves() > 0) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(heard) << "callbacks run on the main thread, in Step";
    world.Step(0.016f);
    EXPECT_TRUE(heard);
}

TEST_F(ApplicationEventTest, AFailedSaveMakesTheQuitReportAFailure) {
    // Replaces the fixture's store, so settings_ must not be used from here on. The Keeper's quit
    // hook sets a value, which gives the failing store something to persist.
    world.SetSettings(std::make_unique<FailingSettings>());
    EXPECT_FALSE(world.NotifyApplication(engine::ApplicationEvent::Quit));
    // The failure is reported again here, although the quit has already been handled.
    EXPECT_FALSE(world.Shutdown());
}

}  // namespace
