/*
 * Tests a picture store that keeps its data on disk, using real temporary folders. A test builds
 * requests from a seed, saves them and compares what loads with what the same seed gives again.
 * Writing may happen later on a worker thread, so tests call Flush before they look at files or
 * callback results. Opening another store on the same folder stands for a restart of the program.
 * For kills and failed writes, a wrapper numbers the disk operations: one run counts them, then
 * further runs stop or fail at one number after another.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/file_picture_store.hpp"

namespace {

namespace fs = std::filesystem;
using engine::FilePictureStore;
using engine::PictureSaveRequest;
using engine::RgbaImage;
using Bytes = std::vector<std::uint8_t>;

class Folder {
  public:
    Folder() {
        std::string pattern = ::testing::TempDir() + "fp-pictures-XXXXXX";
        // mkdtemp writes the generated name over the six X characters in place, so the pattern has
        // to be a mutable string and is copied to path_ after the call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            // The ASSERT macros return from the function and cannot be used in a constructor, so
            // the failure is recorded this way.
            ADD_FAILURE() << "cannot create " << pattern;
        }
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        // The error_code form reports a failed removal without throwing, which matters in a
        // destructor.
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Makes bytes that depend on both seed and position, so that shifted or swapped data shows up in a
// comparison. The remainder is taken before the seed is added, and the sum wraps at 256: with seed
// 10, byte 40 is 10 + 280 % 253 = 37.
RgbaImage Image(int width, int height, std::uint8_t seed) {
    RgbaImage image{width, height, {}};
    // The cast comes first so that the whole product is computed as size_t, not int.
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<std::uint8_t>(seed + i * 7 % 253);
    }
    return image;
}

// The picture has 31 x 17 pixels (2108 bytes) and the thumbnail 8 x 5 (160 bytes) with the next
// seed, so one loaded in place of the other is noticed. Equal arguments give equal requests, which
// lets a test rebuild the expected value instead of keeping it. For seed 10 the history is 10, 1,
// 2, 3, 19.
PictureSaveRequest Request(std::string id, std::uint8_t seed) {
    return {std::move(id), Image(31, 17, seed), Image(8, 5, seed + 1),
            Bytes{seed, 1, 2, 3, static_cast<std::uint8_t>(seed + 9)}};
}

// The parts of a saved picture as they load, to compare with what was saved.
struct Loaded {
    Bytes picture;
    Bytes thumbnail;
    Bytes history;
    std::string error;
    // The error takes part in the comparison too, so a load that reports one differs from the
    // result of AsSaved, which has none.
    friend bool operator==(const Loaded&, const Loaded&) = default;
};

// Reads the three parts with separate calls and fills in the bytes if all three came. Otherwise
// the bytes stay empty and the error gathers the messages, so a picture with one broken part
// cannot pass for a saved one and the test output says why.
Loaded Load(engine::PictureStore& store, const std::string& id) {
    Loaded loaded;
    const auto picture = store.LoadPicture(id);
    const auto thumbnail = store.LoadThumbnail(id);
    const auto history = store.LoadHistory(id, &loaded.error);
    if (!picture.texture || !thumbnail.texture || !history) {
        loaded.error += picture.error + thumbnail.error;
        return loaded;
    }
    loaded.picture.assign(picture.texture->RawData().begin(), picture.texture->RawData().end());
    loaded.thumbnail.assign(thumbnail.texture->RawData().begin(),
                            thumbnail.texture->RawData().end());
    loaded.history = *history;
    return loaded;
}

Loaded AsSaved(const PictureSaveRequest& request) {
    return {request.picture.pixels, request.thumbnail.pixels, request.history, {}};
}

// The folder and the log outlive the stores that a test opens, so files and log entries carry over
// from one store to the next within a test.
class FilePictureStoreTest : public ::testing::Test {
  protected:
    FilePictureStoreTest() { log.AddSink(logged); }
    // logged is declared after log and therefore destroyed first; taking it off here keeps the log
    // from holding a sink that is gone.
    ~FilePictureStoreTest() override { log.RemoveSink(logged); }

    // Each call makes a new store on the same folder. Tests that count steps pass InSave with
    // their own files object, because the step counter is a plain int without a lock.
    std::unique_ptr<FilePictureStore> Open(
        FilePictureStore::Writing writing = FilePictureStore::Writing::OnWorkerThread,
        std::unique_ptr<engine::PictureFiles> files = nullptr) {
        return std::make_unique<FilePictureStore>(folder.Path(), log, writing, std::move(files));
    }

    Folder folder;
    engine::Log log;
    engine::CapturingLogSink logged;
};

TEST_F(FilePictureStoreTest, SavedPicturesComeBackByteForByteAfterARestart) {
    const PictureSaveRequest first = Request("20270101-101500-000", 10);
    const PictureSaveRequest second = Request("20270102-080000-250", 40);
    {
        auto store = Open();
        int finished = 0;
        // Adds 1 for a successful save and 0 for a failed one, so a total of 2 means that both
        // callbacks ran and both reported success.
        store->Save(first, [&](const engine::PictureSaveResult& r) { finished += r.saved; });
        store->Save(second, [&](const engine::PictureSaveResult& r) { finished += r.saved; });
        // Queued pictures are listed and load at once, before they reach the disk.
        EXPECT_EQ(store->List(), (std::vector<std::string>{second.id, first.id}));
        EXPECT_EQ(Load(*store, first.id), AsSaved(first));
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(finished, 2);
        EXPECT_EQ(store->PendingSaves(), 0u);
    }
    // The first store is destroyed by now, so this one can know the pictures only from the folder.
    auto store = Open();
    EXPECT_EQ(store->List(), (std::vector<std::string>{second.id, first.id}));
    EXPECT_EQ(Load(*store, first.id), AsSaved(first));
    EXPECT_EQ(Load(*store, second.id), AsSaved(second));
    // Ids have a fixed width, so comparing them as text also orders them by date and time. The new
    // id has to sort after the newest stored one, whatever the clock says when the test runs.
    EXPECT_GT(store->NewId(), second.id);
    EXPECT_EQ(logged.Count(engine::LogLevel::Warning, ""), 0);
}

TEST_F(FilePictureStoreTest, ASecondSaveReplacesTheFirstAndLeavesOneSetOfFiles) {
    auto store = Open();
    const std::string id = "20270101-101500-000";
    // The saves follow each other without a Flush, so a later one may arrive while an earlier one
    // is still queued. Either way the last seed, 3, has to win.
    for (std::uint8_t seed : {1, 2, 3}) {
        store->Save(Request(id, seed));
    }
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Load(*store, id), AsSaved(Request(id, 3)));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path() / id)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before they are checked by index. A
    // minus sign sorts before a dot, which puts picture-1.png ahead of picture.json and
    // picture.json at index 2.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 4u);
    // The prefix is 10 characters long, so substr(10) is whatever follows it: for thumbnail-3.png
    // that is 3.png. The check accepts any number there and fixes only the prefix.
    EXPECT_EQ(names[3], "thumbnail-" + names[3].substr(10));
    EXPECT_EQ(names[2], "picture.json");
}

// A file system that fails one step, or "dies" at one: from there on nothing reaches the disk, as
// when the process is killed between two steps.
class StepFiles final : public engine::PictureFiles {
  public:
    // Count lets every step through and ignores the step number. FailAt makes that one step report
    // an error, and the steps after it work again. DieAt drops that step and all later ones.
    enum class Mode { Count, FailAt, DieAt };
    // The counter belongs to the test, because the store owns this object and destroys it, while
    // the test reads the count afterwards.
    StepFiles(Mode mode, int step, int* steps) : mode_(mode), step_(step), steps_(steps) {}

    std::optional<std::string> CreateFolder(const fs::path& p) override {
        return Step([&] { return disk_.CreateFolder(p); });
    }
    std::optional<std::string> WriteFile(const fs::path& p,
                                         std::span<const std::uint8_t> b) override {
        return Step([&] { return disk_.WriteFile(p, b); });
    }
    std::optional<std::string> SyncFolder(const fs::path& p) override {
        return Step([&] { return disk_.SyncFolder(p); });
    }
    std::optional<std::string> Rename(const fs::path& a, const fs::path& b) override {
        return Step([&] { return disk_.Rename(a, b); });
    }
    std::optional<std::string> Remove(const fs::path& p) override {
        return Step([&] { return disk_.Remove(p); });
    }

  private:
    // The five operations above all pass through here, so they share one numbering in the order
    // the store calls them.
    template <class Op>
    std::optional<std::string> Step(Op op) {
        // Numbers start at 0, and a step is counted even if it is then dropped or failed.
        const int step = (*steps_)++;
        // An empty optional means success, so the store carries on without noticing. With step_ 3,
        // steps 0, 1 and 2 reach the disk and nothing after them does.
        if (mode_ == Mode::DieAt && step >= step_) {
            return std::nullopt;
        }
        if (mode_ == Mode::FailAt && step == step_) {
            return "the disk is full";
        }
        return op();
    }

    engine::DiskPictureFiles disk_;
    Mode mode_;
    int step_;
    int* steps_;
};

// A kill between any two steps of a save leaves a gallery that lists and opens every picture,
// each either as it was before the save or as the save made it: never a mix, never broken.
TEST_F(FilePictureStoreTest, AKillAtAnyStepLeavesTheOldSaveOrTheNewOne) {
    const std::string kept = "20270101-090000-000";
    const std::string updated = "20270101-100000-000";
    const std::string added = "20270101-110000-000";
    // One update of an existing picture and one new picture, so the steps cover both replacing and
    // creating. The store is destroyed on return, before the folder is looked at again.
    const auto saveAll = [&](StepFiles::Mode mode, int step, int* steps) {
        auto store =
            Open(FilePictureStore::Writing::InSave, std::make_unique<StepFiles>(mode, step, steps));
        store->Save(Request(updated, 50));
        store->Save(Request(added, 60));
        store->Flush();
    };
    {
        auto store = Open();
        store->Save(Request(kept, 1));
        store->Save(Request(updated, 2));
        ASSERT_TRUE(store->Flush());
    }
    // The copy sits beside the folder, not inside it, since the folder is wiped in each round and
    // a store would meet the copy as a stray entry.
    const fs::path before = folder.Path().string() + "-before";
    fs::copy(folder.Path(), before, fs::copy_options::recursive);
    int total = 0;
    // A full run that only counts. It changes the folder too, which does no harm because each
    // round below starts from the copy.
    saveAll(StepFiles::Mode::Count, 0, &total);
    // Guards against a loop that proves nothing because the steps were not counted.
    ASSERT_GT(total, 10);
    // Steps are numbered from 0 to total - 1, so the last round, with step equal to total, drops
    // nothing and must show both saves complete.
    for (int step = 0; step <= total; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        fs::remove_all(folder.Path());
        fs::copy(before, folder.Path(), fs::copy_options::recursive);
        int steps = 0;
        saveAll(StepFiles::Mode::DieAt, step, &steps);

        auto store = Open();
        const std::vector<std::string> ids = store->List();
        // The two pictures saved beforehand must be listed after any kill; the new one may be
        // missing, but if it is listed it has to load whole.
        ASSERT_GE(ids.size(), 2u);
        EXPECT_EQ(Load(*store, kept), AsSaved(Request(kept, 1)));
        const Loaded now = Load(*store, updated);
        EXPECT_TRUE(now == AsSaved(Request(updated, 2)) || now == AsSaved(Request(updated, 50)))
            << now.error;
        if (ids.size() == 3u) {
            EXPECT_EQ(Load(*store, added), AsSaved(Request(added, 60)));
        }
        if (step == total) {
            EXPECT_EQ(now, AsSaved(Request(updated, 50)));
            EXPECT_EQ(ids.size(), 3u);
        }
    }
    fs::remove_all(before);
    EXPECT_EQ(logged.Count(engine::LogLevel::Warning, ""), 0) << "leftovers are ours, not strays";
}

// A write that fails at any step (a full disk, a read-only folder) is reported, keeps the
// previous save whole, and the next save goes through.
TEST_F(FilePictureStoreTest, AFailedWriteKeepsTheOldPictureAndTheNextSaveRetries) {
    const std::string id = "20270101-100000-000";
    const std::string added = "20270101-110000-000";
    int total = 0;
    {
        // Counts on an empty folder with the same three saves as the rounds below, so that step
        // numbers mean the same there: a new picture, its replacement, and a second picture.
        auto store = Open(FilePictureStore::Writing::InSave,
                          std::make_unique<StepFiles>(StepFiles::Mode::Count, 0, &total));
        store->Save(Request(id, 2));
        store->Save(Request(id, 3));
        store->Save(Request(added, 4));
        ASSERT_TRUE(store->Flush());
    }
    // Stops before total, since a step with that number does not exist and nothing would fail.
    for (int step = 0; step < total; ++step) {
        SCOPED_TRACE("failed at step " + std::to_string(step));
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        int steps = 0;
        auto store = Open(FilePictureStore::Writing::InSave,
                          std::make_unique<StepFiles>(StepFiles::Mode::FailAt, step, &steps));
        std::vector<engine::PictureSaveResult> results;
        const auto note = [&](const engine::PictureSaveResult& r) { results.push_back(r); };
        store->Save(Request(id, 2), note);
        store->Save(Request(id, 3), note);
        store->Save(Request(added, 4), note);
        const bool allSaved = store->Flush();
        ASSERT_EQ(results.size(), 3u);
        const bool anyFailed = !results[0].saved || !results[1].saved || !results[2].saved;
        // One failed save is enough to make Flush return false, even if the saves after it went
        // through.
        EXPECT_EQ(allSaved, !anyFailed);
        for (const auto& r : results) {
            EXPECT_EQ(r.saved, r.error.empty());
        }
        // A fresh store reads the folder itself, so the answer cannot come from what the first
        // store holds in memory.
        auto reopened = Open();
        const Loaded now = Load(*reopened, id);
        // Results are in the order of the saves: 0 and 1 belong to the same id and 2 to the other
        // one. If both 0 and 1 failed, there is no earlier version to compare with.
        if (results[1].saved) {
            EXPECT_EQ(now, AsSaved(Request(id, 3)));
        } else if (results[0].saved) {
            // The failed second save left the first whole (or, when only the final flush of the
            // folder failed, already replaced it).
            EXPECT_TRUE(now == AsSaved(Request(id, 2)) || now == AsSaved(Request(id, 3)));
        }
        // The next save of the same picture, on a disk that works again, goes through.
        reopened->Save(Request(id, 9));
        reopened->Save(Request(added, 8));
        EXPECT_TRUE(reopened->Flush());
        EXPECT_EQ(Load(*reopened, id), AsSaved(Request(id, 9)));
        EXPECT_EQ(Load(*reopened, added), AsSaved(Request(added, 8)));
    }
    EXPECT_TRUE(logged.Contains(engine::LogLevel::Error, "the disk is full"));
}

TEST_F(FilePictureStoreTest, StrayAndBrokenEntriesAreSkippedWithAWarningAndLeftAlone) {
    const std::string good = "20270101-100000-000";
    const std::string truncated = "20270101-110000-000";
    {
        auto store = Open();
        store->Save(Request(good, 5));
        store->Save(Request(truncated, 6));
        ASSERT_TRUE(store->Flush());
    }
    const fs::path root = folder.Path();
    // In a PNG the signature and header chunk take 33 bytes, so a cut at 40 leaves a file that
    // starts like a picture but has no complete image data.
    fs::resize_file(root / truncated / "picture-1.png", 40);
    std::ofstream(root / "notes.txt") << "not a picture";
    fs::create_directories(root / "holiday");
    fs::create_directories(root / "20260101-000000-000");  // our name, no picture.json
    fs::create_directories(root / "20260202-000000-000");
    std::ofstream(root / "20260202-000000-000" / "picture.json")
        << R"({"format": 7, "generation": 1})";
    fs::create_directories(root / "20260303-000000-000");
    std::ofstream(root / "20260303-000000-000" / "picture.json") << "{ broken";

    auto store = Open();
    // The picture with the cut file is still listed, as its damage comes out when it is loaded;
    // the other entries are left out of the list.
    EXPECT_EQ(store->List(), (std::vector<std::string>{truncated, good}));
    EXPECT_EQ(Load(*store, good), AsSaved(Request(good, 5)));
    const auto broken = store->LoadPicture(truncated);
    EXPECT_EQ(broken.texture, nullptr);
    EXPECT_NE(broken.error.find(truncated), std::string::npos) << broken.error;
    for (const char* name : {"notes.txt", "holiday", "20260101-000000-000", "20260202-000000-000",
                             "20260303-000000-000"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(root / name));
        EXPECT_TRUE(logged.Contains(engine::LogLevel::Warning, name));
    }
    EXPECT_TRUE(logged.Contains(engine::LogLevel::Warning, "format 7"));
    // Warned once, not at every look at the gallery.
    const int warnings = logged.Count(engine::LogLevel::Warning, "");
    store->List();
    EXPECT_EQ(logged.Count(engine::LogLevel::Warning, ""), warnings);
    // A save under the name of a folder that is not ours fails and leaves it alone.
    bool saved = true;
    store->Save(Request("20260101-000000-000", 1),
                [&](const engine::PictureSaveResult& r) { saved = r.saved; });
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(fs::is_empty(root / "20260101-000000-000"));
}

TEST_F(FilePictureStoreTest, DeletedPicturesAreGoneAndQueuedSavesOfThemDropped) {
    auto store = Open();
    const std::string id = "20270101-100000-000";
    store->Save(Request(id, 1));
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(store->Delete(id));
    EXPECT_TRUE(store->List().empty());
    EXPECT_FALSE(fs::exists(folder.Path() / id));
    EXPECT_EQ(store->LoadPicture(id).texture, nullptr);

    // There is no Flush between this save and the delete, so the save may still be queued when the
    // delete comes.
    store->Save(Request(id, 2));
    EXPECT_TRUE(store->Delete(id));
    EXPECT_TRUE(store->Flush()) << "a save dropped by a delete is not a failure";
    EXPECT_TRUE(store->List().empty());
    // Not shaped like an id, and as a path it would lead out of the folder.
    EXPECT_FALSE(store->Delete("../../etc"));
}

TEST_F(FilePictureStoreTest, LeftoversOfInterruptedWritesAreRemovedAtStart) {
    const fs::path root = folder.Path();
    fs::create_directories(root / ".20270101-100000-000.partial");
    fs::create_directories(root / ".20270101-110000-000.deleted");
    // Starts with a dot like the two leftovers but has neither an id nor their endings, so it has
    // to stay.
    fs::create_directories(root / ".config");
    auto store = Open();
    EXPECT_FALSE(fs::exists(root / ".20270101-100000-000.partial"));
    EXPECT_FALSE(fs::exists(root / ".20270101-110000-000.deleted"));
    EXPECT_TRUE(fs::exists(root / ".config"));
    EXPECT_TRUE(store->List().empty());
}

TEST_F(FilePictureStoreTest, RequestsWithoutPixelsOrWithAForeignIdAreRefused) {
    auto store = Open();
    std::vector<std::string> errors;
    const auto note = [&](const engine::PictureSaveResult& r) { errors.push_back(r.error); };
    // The pixels are valid here, so the id is the reason for the refusal. In the next request the
    // id is valid, but 4 x 4 pixels need 64 bytes and it brings 3.
    store->Save({"../outside", Image(2, 2, 1), {}, {}}, note);
    store->Save({"20270101-100000-000", RgbaImage{4, 4, Bytes(3)}, {}, {}}, note);
    EXPECT_FALSE(store->Flush());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("not a picture id"), std::string::npos);
    EXPECT_NE(errors[1].find("pixels"), std::string::npos);
    // Refused requests must not leave even an empty folder behind.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(PictureIds, NewIdsAreValidAndIncreasing) {
    engine::Log log;
    Folder folder;
    FilePictureStore store(folder.Path(), log);
    std::string last;
    // Asks for ids in quick succession, faster than a clock may advance; a repeated id would fail
    // the strict comparison.
    for (int i = 0; i < 50; ++i) {
        const std::string id = store.NewId();
        EXPECT_TRUE(engine::PictureStore::IsValidId(id)) << id;
        EXPECT_GT(id, last);
        last = id;
    }
    // A valid id has 19 characters. The ones with underscores and with a letter have that length
    // too, so checking the length alone would not turn them down.
    for (const char* bad : {"", "2027010-100000-000", "20270101-100000-0000", "20270101_100000_000",
                            "2027010a-100000-000", "../20270101-1000"}) {
        EXPECT_FALSE(engine::PictureStore::IsValidId(bad)) << bad;
    }
}

}  // namespace
