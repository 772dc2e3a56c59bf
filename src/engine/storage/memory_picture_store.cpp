/*
 * Keeps each saved request whole in a map ordered by id and answers loads from that map. Save()
 * settles the outcome at once but only queues it with its callback. DeliverResults() runs the
 * queued callbacks, and Flush() does the same before it reports whether a save failed since the
 * previous Flush().
 */
#include "engine/storage/memory_picture_store.hpp"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

ImageLoadResult TextureOf(const RgbaImage& image, std::string_view id) {
    if (image.Empty()) {
        return {nullptr, "picture '" + std::string(id) + "' has no pixels"};
    }
    auto texture = MakeTexture(image.width, image.height);
    texture->LoadRawTextureData(image.pixels);
    texture->name = std::string(id);
    return {texture, {}};
}

std::string NotSaved(std::string_view id) {
    return "no saved picture '" + std::string(id) + "'";
}

}  // namespace

std::vector<std::string> MemoryPictureStore::List() {
    std::vector<std::string> ids;
    ids.reserve(pictures_.size());
    // Ids are fixed-width times, so the map runs from oldest to newest, and walking it backwards
    // lists the newest first.
    for (auto it = pictures_.rbegin(); it != pictures_.rend(); ++it) {
        ids.push_back(it->first);
    }
    return ids;
}

ImageLoadResult MemoryPictureStore::LoadPicture(std::string_view id) {
    const auto found = pictures_.find(id);
    return found == pictures_.end() ? ImageLoadResult{nullptr, NotSaved(id)}
                                    : TextureOf(found->second.picture, id);
}

ImageLoadResult MemoryPictureStore::LoadThumbnail(std::string_view id) {
    const auto found = pictures_.find(id);
    return found == pictures_.end() ? ImageLoadResult{nullptr, NotSaved(id)}
                                    : TextureOf(found->second.thumbnail, id);
}

std::optional<std::vector<std::uint8_t>> MemoryPictureStore::LoadHistory(std::string_view id,
                                                                         std::string* error) {
    const auto found = pictures_.find(id);
    if (found == pictures_.end()) {
        if (error != nullptr) {
            *error = NotSaved(id);
        }
        return std::nullopt;
    }
    return found->second.history;
}

void MemoryPictureStore::Save(PictureSaveRequest request, SaveDone done) {
    ++saveCount_;
    PictureSaveResult result{request.id, false, {}};
    // A request must pass the checks in this order, and the first failure gives the error text.
    // Pixels take four bytes each, so a 3 by 2 picture must bring exactly 24 bytes.
    if (!IsValidId(request.id)) {
        result.error = "'" + request.id + "' is not a picture id";
    } else if (request.picture.Empty() ||
               request.picture.pixels.size() !=
                   static_cast<std::size_t>(request.picture.width) * request.picture.height * 4u) {
        result.error = "picture '" + request.id + "' has no pixels or the wrong number of them";
    } else if (savesFail_) {
        result.error = "cannot save picture '" + request.id + "': the store refuses saves";
    } else {
        NoteId(request.id);
        // The key is a copy of its own, because the request holding the id is moved from in the
        // next call. Saving an id again replaces the earlier picture.
        const std::string id = request.id;
        pictures_.insert_or_assign(id, std::move(request));
        result.saved = true;
    }
    // The flag stays set until Flush() clears it, so a later good save cannot hide an earlier
    // failure.
    failedSinceFlush_ = failedSinceFlush_ || !result.saved;
    finished_.push_back({std::move(result), std::move(done)});
}

bool MemoryPictureStore::Delete(std::string_view id) {
    const auto found = pictures_.find(id);
    if (found == pictures_.end()) {
        return false;
    }
    // The newest id noted by Save() is kept, so NewId() still counts on from it after a delete.
    pictures_.erase(found);
    return true;
}

bool MemoryPictureStore::Flush() {
    // Delivery comes first so that a save made by a callback, if it fails, still counts in this
    // answer.
    DeliverResults();
    const bool allSaved = !failedSinceFlush_;
    failedSinceFlush_ = false;
    return allSaved;
}

void MemoryPictureStore::DeliverResults() {
    // The callbacks run from a local list: one that calls Save() appends to the member without
    // disturbing this loop, and its result waits for the next delivery.
    std::vector<Finished> finished = std::move(finished_);
    finished_.clear();
    for (Finished& f : finished) {
        if (f.done) {
            f.done(f.result);
        }
    }
}

}  // namespace engine
