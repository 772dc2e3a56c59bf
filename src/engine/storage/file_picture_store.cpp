/*
 * Stores each picture as a folder of numbered files plus a picture.json that names the current
 * number, the generation. Save writes at once or queues the request for one worker thread;
 * requests not yet written stay in latest_, where loads look before going to disk. Outcomes
 * collect in finished_ until DeliverResults or Flush hands them to the callbacks on the calling
 * thread. mutex_ guards the queue, latest_, finished_ and writing_id_, and is not held while the
 * worker writes. New files are written first and become current by a single rename, so readers see
 * the old picture or the new one.
 */
#include "engine/storage/file_picture_store.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/settings/user_data_folder.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;
constexpr const char* kManifest = "picture.json";
// Written in full beside the real manifest and then renamed over it, so that picture.json is never
// seen half written.
constexpr const char* kManifestTemporary = "picture.json.tmp";
constexpr std::uintmax_t kMaxManifestBytes = 4096;
// The outcome of a queued save whose picture was deleted first: neither an error nor a save.
constexpr std::string_view kDeletedFirst = "deleted before it was saved";

// The leading dot makes List() skip the folder, and the suffix lets RemoveLeftovers() recognise it
// at the next start. DeletedName below depends on the same two rules.
std::string PartialName(std::string_view id) {
    return "." + std::string(id) + ".partial";
}
std::string DeletedName(std::string_view id) {
    return "." + std::string(id) + ".deleted";
}

fs::path FileOf(const fs::path& folder, std::string_view kind, int generation) {
    const char* extension = kind == "history" ? ".bin" : ".png";
    return folder / (std::string(kind) + "-" + std::to_string(generation) + extension);
}

// The generation of a file name such as "picture-3.png", or nothing when the name is not one.
std::optional<int> GenerationOfFile(std::string_view name) {
    // "picture-3.png" gives 3, while "history-3.png", "picture-3x.png" and "picture-0.png" give
    // nothing. "picture.json" matches no prefix, so the clean-up of old generations in Write()
    // cannot pick the manifest.
    for (const std::string_view kind : {"picture-", "thumbnail-", "history-"}) {
        if (name.substr(0, kind.size()) != kind) {
            continue;
        }
        std::string_view rest = name.substr(kind.size());
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view extension = rest.substr(dot);
        if (extension != (kind == "history-" ? ".bin" : ".png")) {
            return std::nullopt;
        }
        int generation = 0;
        const auto digits = rest.substr(0, dot);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), generation);
        // from_chars stops at the first character that is not a digit and reports overflow as an
        // error, so the end must be reached for the whole name to count. The range check turns
        // away zero and negative numbers.
        if (error != std::errc() || end != digits.data() + digits.size() || generation < 1) {
            return std::nullopt;
        }
        return generation;
    }
    return std::nullopt;
}

// The span borrows the text. Callers pass a temporary string, which lives until the call that uses
// the span has returned.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// SavedGeneration() reads back only the format and the generation; the width and height are not
// checked against the picture when it is loaded.
std::string Manifest(int generation, const PictureSaveRequest& request) {
    return nlohmann::json{{"format", kFormat},
                          {"generation", generation},
                          {"width", request.picture.width},
                          {"height", request.picture.height}}
               .dump() +
           "\n";
}

// Four bytes per pixel with no padding: a 2 by 3 image needs exactly 24 bytes. The cast makes the
// product be computed in std::size_t.
bool HasPixels(const RgbaImage& image) {
    return !image.Empty() &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4u;
}

ImageLoadResult TextureOf(const RgbaImage& image, std::string_view id) {
    // Save() refuses a picture without pixels, so among queued requests only a thumbnail can be
    // empty here, which is why the message speaks of one.
    if (image.Empty()) {
        return {nullptr, "picture '" + std::string(id) + "' has no thumbnail"};
    }
    auto texture = MakeTexture(image.width, image.height);
    texture->LoadRawTextureData(image.pixels);
    texture->name = std::string(id);
    return {texture, {}};
}

}  // namespace

fs::path PicturesFolder(std::string_view appName, const fs::path& applicationFolder) {
    return UserDataFolder(appName, applicationFolder) / "pictures";
}

FilePictureStore::FilePictureStore(fs::path root, Log& log, Writing writing,
                                   std::unique_ptr<PictureFiles> files,
                                   std::function<void()> afterWrite)
    : root_(std::move(root)),
      log_(log),
      writing_(writing),
      files_(files ? std::move(files) : std::make_unique<DiskPictureFiles>()),
      afterWrite_(std::move(afterWrite)) {
    // Leftovers go before the worker starts; afterwards a ".partial" folder could be a save in
    // progress. The thread is started last because it uses the other members at once.
    RemoveLeftovers();
    if (writing_ == Writing::OnWorkerThread) {
        worker_ = std::thread([this] { RunWorker(); });
    }
}

FilePictureStore::~FilePictureStore() {
    if (worker_.joinable()) {
        {
            // The flag is set under the mutex so that the worker cannot miss it between testing
            // its condition and going to sleep. join() then waits until everything queued is
            // written. Results not delivered by that time are dropped without calling their
            // callbacks.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
}

void FilePictureStore::RemoveLeftovers() {
    std::error_code ec;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const std::string_view suffix : {".partial", ".deleted"}) {
            // The id is what lies between the dot and the suffix: ".abc.partial" has 12 characters
            // and the suffix 8, so 12 - 1 - 8 = 3 characters from position 1 give "abc". Names
            // whose middle part is no valid id are left alone.
            if (name.size() > suffix.size() + 1 && name.front() == '.' && name.ends_with(suffix) &&
                IsValidId(std::string_view(name).substr(1, name.size() - 1 - suffix.size()))) {
                if (const auto failure = files_->Remove(it->path())) {
                    log_.Warning("Pictures: " + *failure);
                }
            }
        }
    }
}

void FilePictureStore::WarnOnce(const std::string& name, const std::string& text) {
    // List() may run many times over the same folder; insert() succeeds only for a name not seen
    // before, so each name is warned about once per store, even if the reason changes later.
    if (warned_.insert(name).second) {
        log_.Warning("Pictures: skipped \"" + (root_ / name).string() + "\": " + text);
    }
}

std::optional<int> FilePictureStore::SavedGeneration(const fs::path& folder,
                                                     std::string* error) const {
    const auto fail = [error](std::string text) -> std::optional<int> {
        if (error != nullptr) {
            *error = std::move(text);
        }
        return std::nullopt;
    };
    const fs::path manifest = folder / kManifest;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(manifest, ec);
    if (ec) {
        return fail("no readable picture.json (" + ec.message() + ")");
    }
    if (size > kMaxManifestBytes) {
        return fail("picture.json is too large");
    }
    std::ifstream in(manifest, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the next check. contains() must come before each [] because looking up a missing key
    // in a const object is undefined.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("format") || !json["format"].is_number_integer() ||
        !json.contains("generation") || !json["generation"].is_number_integer()) {
        return fail("picture.json is not a picture's description");
    }
    if (json["format"].get<std::int64_t>() != kFormat) {
        return fail("picture.json is of format " + json["format"].dump() + ", not " +
                    std::to_string(kFormat));
    }
    const std::int64_t generation = json["generation"].get<std::int64_t>();
    // The upper bound keeps the cast to int exact and leaves room for the `*saved + 1` in Write().
    if (generation < 1 || generation > 1'000'000'000) {
        return fail("picture.json names no valid generation");
    }
    const int found = static_cast<int>(generation);
    // Only the picture file is required. A thumbnail is optional, and a missing history is
    // reported by LoadHistory(), so neither hides the picture from List().
    if (!fs::is_regular_file(FileOf(folder, "picture", found), ec)) {
        return fail("its picture file is missing");
    }
    return found;
}

std::shared_ptr<const PictureSaveRequest> FilePictureStore::Queued(std::string_view id) const {
    // The returned shared_ptr keeps the request alive after the lock is released, even if the
    // worker drops its entry from latest_ meanwhile.
    std::lock_guard lock(mutex_);
    const auto found = latest_.find(id);
    return found == latest_.end() ? nullptr : found->second;
}

std::vector<std::string> FilePictureStore::List() {
    std::vector<std::string> ids;
    std::error_code ec;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') {
            continue;  // our own writes in progress, or hidden files
        }
        if (!IsValidId(name)) {
            WarnOnce(name, "not a picture of ours");
            continue;
        }
        std::error_code typeError;
        if (!it->is_directory(typeError)) {
            WarnOnce(name, "not a folder");
            continue;
        }
        std::string why;
        if (!SavedGeneration(it->path(), &why)) {
            WarnOnce(name, why);
            continue;
        }
        ids.push_back(name);
    }
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : latest_) {
            ids.push_back(entry.first);
        }
    }
    // Ids come out in descending order. A picture that is on disk and also queued again appears
    // twice at first; sorting puts the two side by side, as unique() needs.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const std::string& id : ids) {
        NoteId(id);
    }
    return ids;
}

ImageLoadResult FilePictureStore::LoadImage(std::string_view id, const char* kind) {
    if (!IsValidId(id)) {
        return {nullptr, "'" + std::string(id) + "' is not a picture id"};
    }
    // The queue is asked first because it holds the newest picture. The worker drops an entry only
    // after its write has ended, so when none is found the disk already has the outcome.
    if (const auto queued = Queued(id)) {
        return TextureOf(std::string_view(kind) == "picture" ? queued->picture : queued->thumbnail,
                         id);
    }
    const fs::path folder = root_ / std::string(id);
    ImageLoadResult loaded;
    // A save of the picture may replace its files between reading picture.json and the file it
    // names: a second try reads the new ones.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        const std::optional<int> generation = SavedGeneration(folder, &why);
        if (!generation) {
            return {nullptr, "cannot read picture '" + std::string(id) + "': " + why};
        }
        // If picture.json named generation 3 and a save then moved on to 4 and removed
        // "picture-3.png", this load fails and the next round finds 4. After two failures the last
        // error is returned.
        loaded = LoadPng(FileOf(folder, kind, *generation).string());
        if (loaded.texture) {
            loaded.texture->name = std::string(id);
            return loaded;
        }
    }
    return loaded;
}

ImageLoadResult FilePictureStore::LoadPicture(std::string_view id) {
    return LoadImage(id, "picture");
}

ImageLoadResult FilePictureStore::LoadThumbnail(std::string_view id) {
    return LoadImage(id, "thumbnail");
}

std::optional<std::vector<std::uint8_t>> FilePictureStore::LoadHistory(std::string_view id,
                                                                       std::string* error) {
    const auto fail = [&](std::string text) -> std::optional<std::vector<std::uint8_t>> {
        if (error != nullptr) {
            *error = "cannot read the history of picture '" + std::string(id) + "': " + text;
        }
        return std::nullopt;
    };
    if (!IsValidId(id)) {
        return fail("not a picture id");
    }
    if (const auto queued = Queued(id)) {
        return queued->history;
    }
    const fs::path folder = root_ / std::string(id);
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        const std::optional<int> generation = SavedGeneration(folder, &why);
        if (!generation) {
            return fail(why);
        }
        const fs::path file = FileOf(folder, "history", *generation);
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        // A missing file may mean that a save has just replaced this generation, so the manifest
        // is read again instead of giving up.
        if (ec) {
            continue;
        }
        if (size > kMaxHistoryBytes) {
            return fail("the file is larger than " + std::to_string(kMaxHistoryBytes) + " bytes");
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        // A file shorter than the size read before fails here and gets the second try. An empty
        // history succeeds and returns an empty vector, which is different from no value.
        if (in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) &&
            in.gcount() == static_cast<std::streamsize>(size)) {
            return bytes;
        }
    }
    return fail("the file is missing or unreadable");
}

// Writes the files of one generation without touching picture.json, so nothing refers to them yet.
// On failure some may already be written; removing them is up to Write().
std::optional<std::string> FilePictureStore::WriteGeneration(const fs::path& folder, int generation,
                                                             const PictureSaveRequest& request) {
    std::vector<std::uint8_t> encoded;
    std::string error;
    if (!EncodeRgbaPng(request.picture.pixels.data(), request.picture.width, request.picture.height,
                       encoded, &error)) {
        return error;
    }
    if (auto failure = files_->WriteFile(FileOf(folder, "picture", generation), encoded)) {
        return failure;
    }
    // A thumbnail with no pixels or the wrong number of them is left out without failing the save.
    if (HasPixels(request.thumbnail)) {
        encoded.clear();
        if (!EncodeRgbaPng(request.thumbnail.pixels.data(), request.thumbnail.width,
                           request.thumbnail.height, encoded, &error)) {
            return error;
        }
        if (auto failure = files_->WriteFile(FileOf(folder, "thumbnail", generation), encoded)) {
            return failure;
        }
    }
    return files_->WriteFile(FileOf(folder, "history", generation), request.history);
}

std::optional<std::string> FilePictureStore::Write(const PictureSaveRequest& request) {
    const fs::path folder = root_ / request.id;
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        std::string why;
        const std::optional<int> saved = SavedGeneration(folder, &why);
        // A folder that cannot be recognised as a saved picture is never written into or replaced;
        // the save fails and its content stays as it was.
        if (!saved) {
            return "\"" + folder.string() + "\" is in the way and not a picture of ours (" + why +
                   ")";
        }
        const int generation = *saved + 1;
        // Removes only what this save may have written. The files of the saved generation and
        // picture.json stay, so after a failure the earlier picture still loads.
        const auto undo = [&] {
            for (const char* kind : {"picture", "thumbnail", "history"}) {
                files_->Remove(FileOf(folder, kind, generation));
            }
            files_->Remove(folder / kManifestTemporary);
        };
        std::optional<std::string> failure = WriteGeneration(folder, generation, request);
        if (!failure) {
            failure = files_->WriteFile(folder / kManifestTemporary,
                                        BytesOf(Manifest(generation, request)));
        }
        if (!failure) {
            // This rename is the moment the save takes effect. With generation 3 saved, the files
            // of 4 lie unused beside it until picture.json names them, so the rename must follow
            // all the other writes.
            failure = files_->Rename(folder / kManifestTemporary, folder / kManifest);
        }
        if (failure) {
            undo();
            return failure;
        }
        // The new save is in place; the folder's flush makes the rename last through a power cut.
        const std::optional<std::string> synced = files_->SyncFolder(folder);
        // Old files may go only now that picture.json no longer names them. Every generation but
        // the new one is removed, not just the one before, and a removal that fails does not fail
        // the save.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const auto old = GenerationOfFile(it->path().filename().string());
            if (old && *old != generation) {
                files_->Remove(it->path());
            }
        }
        return synced;
    }
    // A first save builds the whole folder under a hidden name and renames it at the end, so that
    // a folder with the picture's own name is complete from the start.
    const fs::path partial = root_ / PartialName(request.id);
    std::optional<std::string> failure = files_->CreateFolder(partial);
    if (!failure) {
        failure = WriteGeneration(partial, 1, request);
    }
    if (!failure) {
        failure = files_->WriteFile(partial / kManifest, BytesOf(Manifest(1, request)));
    }
    if (!failure) {
        failure = files_->SyncFolder(partial);
    }
    if (!failure) {
        failure = files_->Rename(partial, folder);
    }
    if (failure) {
        files_->Remove(partial);
        return failure;
    }
    // The rename changed the root folder, so that is the folder to flush here; `partial` was
    // flushed before it was moved.
    return files_->SyncFolder(root_);
}

void FilePictureStore::RunWorker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The queue is tested rather than stopping_, so a store being destroyed still writes what
        // is waiting.
        if (queue_.empty()) {
            return;  // stopping, and everything queued is written
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock that took the job off the queue, so that Flush(), Delete() and
        // PendingSaves() cannot find the job in neither place.
        writing_id_ = job.request->id;
        lock.unlock();
        std::optional<std::string> failure;
        // An exception that left the thread function would end the program, so it becomes an
        // ordinary failed result.
        try {
            failure = Write(*job.request);
        } catch (const std::exception& e) {
            failure = std::string("cannot save: ") + e.what();
        }
        lock.lock();
        writing_id_.clear();
        // If Save() was called again for this id during the write, latest_ holds the newer
        // request, which must stay readable until its own job is done. Comparing the pointers
        // tells the two apart. The entry goes after a failed write too, and loads then fall back
        // to what is on disk.
        if (const auto found = latest_.find(job.request->id);
            found != latest_.end() && found->second == job.request) {
            latest_.erase(found);
        }
        finished_.push_back(
            {{job.request->id, !failure, failure.value_or("")}, std::move(job.done)});
        idle_.notify_all();
    }
}

void FilePictureStore::Save(PictureSaveRequest request, SaveDone done) {
    std::string refusal;
    if (!IsValidId(request.id)) {
        refusal = "'" + request.id + "' is not a picture id";
    } else if (!HasPixels(request.picture)) {
        refusal = "picture '" + request.id + "' has no pixels or the wrong number of them";
    }
    std::vector<SaveDone> callbacks;
    if (done) {
        callbacks.push_back(std::move(done));
    }
    // A refusal is queued like any other outcome, so the callback runs from DeliverResults() and
    // not from inside Save().
    if (!refusal.empty()) {
        std::lock_guard lock(mutex_);
        finished_.push_back({{request.id, false, refusal}, std::move(callbacks)});
        return;
    }
    NoteId(request.id);
    // The write is finished when Save() returns, but its result still waits in finished_ for
    // DeliverResults() or Flush().
    if (writing_ == Writing::InSave) {
        std::optional<std::string> failure;
        try {
            failure = Write(request);
        } catch (const std::exception& e) {
            failure = std::string("cannot save: ") + e.what();
        }
        std::lock_guard lock(mutex_);
        finished_.push_back({{request.id, !failure, failure.value_or("")}, std::move(callbacks)});
        return;
    }
    // The queue, latest_ and any loader share this one request; being const, it can be read
    // without the lock while the worker writes it.
    auto shared = std::make_shared<const PictureSaveRequest>(std::move(request));
    {
        std::lock_guard lock(mutex_);
        latest_[shared->id] = shared;
        // At most one job per id waits at a time, and a replaced one keeps its place in the queue.
        // A job already being written has left the queue, so a newer picture is queued behind it.
        const auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) {
            return job.request->id == shared->id;
        });
        if (waiting != queue_.end()) {
            // Not started yet: the newer picture replaces it, and both callers hear of the outcome.
            waiting->request = shared;
            for (SaveDone& callback : callbacks) {
                waiting->done.push_back(std::move(callback));
            }
        } else {
            queue_.push_back({shared, std::move(callbacks)});
        }
    }
    wake_.notify_one();
}

bool FilePictureStore::Delete(std::string_view id) {
    if (!IsValidId(id)) {
        return false;
    }
    {
        std::unique_lock lock(mutex_);
        const auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                          [&](const Job& job) { return job.request->id == id; });
        if (waiting != queue_.end()) {
            // The text must stay equal to kDeletedFirst: DeliverResults() compares against it to
            // keep a deleted picture from counting as a failed save.
            finished_.push_back({{std::string(id), false, "deleted before it was saved"},
                                 std::move(waiting->done)});
            queue_.erase(waiting);
        }
        // A write of this id that has begun cannot be stopped, so it is left to finish before its
        // folder is removed. The wait releases the mutex, which the worker needs in order to
        // finish.
        idle_.wait(lock, [&] { return writing_id_ != id; });
        // The worker never sees a job taken off the queue above, so its entry has to be dropped
        // here, or loads would still find the deleted picture.
        if (const auto found = latest_.find(id); found != latest_.end()) {
            latest_.erase(found);
        }
    }
    const fs::path folder = root_ / std::string(id);
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        // A picture with no folder counts as deleted; the answer is false only when the folder
        // could not be examined.
        return !ec;
    }
    // Out of the list at once by a rename; removed in full afterwards (or at the next start).
    const fs::path deleted = root_ / DeletedName(id);
    if (const auto failure = files_->Rename(folder, deleted)) {
        log_.Error("Pictures: " + *failure);
        return false;
    }
    // After the rename the picture is gone for List() and the loads, so a failure here is only a
    // warning and the deletion still succeeds.
    if (const auto failure = files_->Remove(deleted)) {
        log_.Warning("Pictures: " + *failure);
    }
    files_->SyncFolder(root_);
    if (afterWrite_) {
        afterWrite_();
    }
    return true;
}

bool FilePictureStore::Flush() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && writing_id_.empty(); });
    }
    // DeliverResults() takes the mutex itself, so the lock above ends first. Saves that a callback
    // queues from here are not waited for.
    DeliverResults();
    // The flag also covers failures that an earlier DeliverResults() call reported, so a failed
    // save makes the next Flush() return false once. It is used outside the mutex, so Flush() and
    // DeliverResults() belong on the same thread.
    const bool allSaved = !failedSinceFlush_;
    failedSinceFlush_ = false;
    return allSaved;
}

void FilePictureStore::DeliverResults() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole list out under the lock lets the callbacks run without it, so they may
        // call Save() or Delete() themselves. Results that arrive meanwhile wait for the next
        // call.
        finished.swap(finished_);
    }
    bool wrote = false;
    for (Finished& f : finished) {
        if (f.result.saved) {
            wrote = true;
            log_.Info("Pictures: saved " + f.result.id);
        } else if (f.result.error != kDeletedFirst) {
            failedSinceFlush_ = true;
            log_.Error("Pictures: could not save " + f.result.id + ": " + f.result.error);
        }
    }
    // Runs once for the whole batch, however many pictures were saved, and before the callbacks.
    if (wrote && afterWrite_) {
        afterWrite_();
    }
    for (Finished& f : finished) {
        for (SaveDone& done : f.done) {
            if (done) {
                done(f.result);
            }
        }
    }
}

std::size_t FilePictureStore::PendingSaves() const {
    std::lock_guard lock(mutex_);
    // Two waiting jobs and one being written give 3. Results not yet delivered are not counted, so
    // 0 does not mean that every callback has run.
    return queue_.size() + (writing_id_.empty() ? 0u : 1u);
}

}  // namespace engine
