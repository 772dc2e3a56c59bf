#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/image_file.hpp"
#include "engine/graphics/texture.hpp"

namespace engine {

// Pixels as a Texture keeps them: RGBA bytes, rows from the bottom, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // A copy of the texture's pixels (an ARGB texture is reordered to RGBA).
    static RgbaImage CopyOf(const Texture& texture);
};

// One save: the caller hands over its own copy, taken at the save moment, so the picture may go
// on changing while the copy is encoded and written.
struct PictureSaveRequest {
    std::string id;  // from PictureStore::NewId(), or an id the store listed (an update)
    RgbaImage picture;
    RgbaImage thumbnail;
    std::vector<std::uint8_t> history;  // opaque to the store
};

struct PictureSaveResult {
    std::string id;
    bool saved = false;
    std::string error;  // why not, when not saved
};

// The saved pictures of the player: each one a picture, a small thumbnail and the opaque bytes of
// its history, under an id that sorts by time (newest last in name order).
//
// All calls come from the main thread. Save() only queues: encoding and writing happen off the
// main thread where the platform has threads. Their outcome comes back on the main thread:
// DeliverResults() (which World::Step calls first in every frame) runs the callbacks of finished
// saves and logs failures. A failed save leaves the previous save of that id as it was; the next
// Save() of the id tries again. A newer save of an id replaces one of the same id still waiting.
// Loads see the latest saved or queued version of a picture.
class PictureStore {
  public:
    using SaveDone = std::function<void(const PictureSaveResult&)>;

    virtual ~PictureStore() = default;
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The ids of the saved (and queued) pictures, newest first. Entries that are broken or not
    // ours are skipped with a warning and left where they are.
    virtual std::vector<std::string> List() = 0;
    // The picture or its thumbnail as a texture (rows from the bottom, as every texture); a null
    // texture and the reason when it cannot be read.
    virtual ImageLoadResult LoadPicture(std::string_view id) = 0;
    virtual ImageLoadResult LoadThumbnail(std::string_view id) = 0;
    // The history bytes as saved; nothing (and the reason in `error`) when they cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> LoadHistory(std::string_view id,
                                                                 std::string* error = nullptr) = 0;

    // Queues the save; `done` runs on the main thread once it finished or failed.
    virtual void Save(PictureSaveRequest request, SaveDone done = {}) = 0;
    // Removes the picture (a queued save of it is dropped). False when it could not be removed.
    virtual bool Delete(std::string_view id) = 0;
    // Waits until every queued save finished, then delivers the results. True when all of them
    // were saved. Used when the application goes to the background or ends.
    virtual bool Flush() = 0;
    // Runs the callbacks of the saves finished since the last call (main thread).
    virtual void DeliverResults() = 0;
    // Saves queued or being written.
    virtual std::size_t PendingSaves() const = 0;

    // A new id: the UTC time of now, "YYYYMMDD-HHMMSS-mmm", later than every id this store has
    // given or listed, so that ids sort by age.
    std::string NewId();
    // Whether `id` has the form of NewId() (the only names the stores read or write).
    static bool IsValidId(std::string_view id);

  protected:
    PictureStore() = default;
    // Every id seen, so that NewId stays ahead of them.
    void NoteId(std::string_view id);

  private:
    std::string newest_;
};

}  // namespace engine
