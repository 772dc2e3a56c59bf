// Saved pictures survive the process being killed at any moment: a child saves over and over (an
// update of one picture, and now and then a new one) and is killed with SIGKILL at random points;
// every picture left behind opens, with its picture, thumbnail and history from one same save.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/settings/temp_folder.hpp"
#include "engine/storage/file_picture_store.hpp"
#include "support/kill_while_saving.hpp"

namespace engine {
namespace {

using ::testing_support::KillWhileSaving;
using ::testing_support::TellFirstSaveDone;
using testing_support::TempFolder;

std::vector<std::uint8_t> HistoryOf(std::uint32_t save) {
    return {static_cast<std::uint8_t>(save), static_cast<std::uint8_t>(save >> 8),
            static_cast<std::uint8_t>(save >> 16), static_cast<std::uint8_t>(save >> 24)};
}

std::optional<std::uint32_t> SaveOf(const std::vector<std::uint8_t>& history) {
    if (history.size() != 4) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(history[0]) | static_cast<std::uint32_t>(history[1]) << 8 |
           static_cast<std::uint32_t>(history[2]) << 16 |
           static_cast<std::uint32_t>(history[3]) << 24;
}

// Every byte of the picture and of its thumbnail tells which save wrote them.
PictureSaveRequest RequestFor(std::string id, std::uint32_t save) {
    const auto shade = static_cast<std::uint8_t>(save % 251);
    return {std::move(id), RgbaImage{256, 160, std::vector<std::uint8_t>(256 * 160 * 4, shade)},
            RgbaImage{32, 20, std::vector<std::uint8_t>(32 * 20 * 4, shade)}, HistoryOf(save)};
}

// The child: goes on with the numbering of the oldest picture, tells the parent through `ready`
// when its first save is on the disk, and saves until it is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& root, int ready) {
    Log log;
    FilePictureStore store(root, log);
    const std::vector<std::string> ids = store.List();
    const std::string id = ids.empty() ? store.NewId() : ids.back();
    std::uint32_t save = 1;
    if (!ids.empty()) {
        save = SaveOf(store.LoadHistory(id).value_or(std::vector<std::uint8_t>{})).value_or(0) + 1;
    }
    for (;; ++save) {
        store.Save(RequestFor(id, save));
        if (save % 5 == 0) {
            store.Save(RequestFor(store.NewId(), save));
        }
        if (!store.Flush()) {
            ::_exit(3);
        }
        TellFirstSaveDone(ready);
    }
}

// The save that wrote the picture `id`, if its three files agree; a message in `problem` if not.
std::optional<std::uint32_t> OpenWhole(FilePictureStore& store, const std::string& id,
                                       std::string& problem) {
    const ImageLoadResult picture = store.LoadPicture(id);
    const ImageLoadResult thumbnail = store.LoadThumbnail(id);
    std::string error;
    const auto history = store.LoadHistory(id, &error);
    if (!picture.texture || !thumbnail.texture || !history) {
        problem = id + " does not open: " + picture.error + thumbnail.error + error;
        return std::nullopt;
    }
    const std::optional<std::uint32_t> save = SaveOf(*history);
    const auto shade = static_cast<std::uint8_t>(save.value_or(0) % 251);
    const auto all = [shade](const RgbaImage& image) {
        return std::all_of(image.pixels.begin(), image.pixels.end(),
                           [shade](std::uint8_t b) { return b == shade; });
    };
    if (!save || !all(RgbaImage::CopyOf(*picture.texture)) ||
        !all(RgbaImage::CopyOf(*thumbnail.texture))) {
        problem = id + " mixes two saves";
        return std::nullopt;
    }
    return save;
}

TEST(PicturesSurviveAKill, EveryPictureLeftOpensWholeAndNoneIsLost) {
    TempFolder folder;
    const std::filesystem::path root = folder.Path() / "pictures";
    std::mt19937 random(1729);
    std::uint32_t lastSeen = 0;
    std::size_t pictures = 0;
    for (int round = 0; round < 60; ++round) {
        const std::string killed =
            KillWhileSaving([&](int ready) { SaveForever(root, ready); }, 8000, random);
        ASSERT_EQ(killed, "") << "round " << round;

        Log log;
        FilePictureStore store(root, log);
        const std::vector<std::string> ids = store.List();
        ASSERT_FALSE(ids.empty()) << "round " << round;
        ASSERT_GE(ids.size(), pictures) << "round " << round << ": a saved picture is gone";
        pictures = ids.size();
        for (const std::string& id : ids) {
            std::string problem;
            const std::optional<std::uint32_t> save = OpenWhole(store, id, problem);
            ASSERT_TRUE(save) << "round " << round << ": " << problem;
            if (id == ids.back()) {
                ASSERT_GT(*save, lastSeen) << "round " << round << ": the last save is lost";
                lastSeen = *save;
            }
        }
    }
    EXPECT_GT(pictures, 1u) << "the new pictures were saved too";
}

}  // namespace
}  // namespace engine
