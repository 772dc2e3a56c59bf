#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/storage/picture_files.hpp"
#include "engine/storage/picture_store.hpp"

namespace engine {

// The pictures as files: one folder per picture in `root`, named by its id, holding
//
//   picture.json        {"format": 1, "generation": N}: which files below are the save
//   picture-N.png       the picture at its own size
//   thumbnail-N.png     the small picture of the gallery
//   history-N.bin       the history bytes
//
// A save writes the files of generation N + 1 beside those of N, flushes them, then replaces
// picture.json atomically and removes generation N: a kill or a power cut at any moment leaves
// either the old save or the new one. A new picture is written in full into ".<id>.partial" and
// renamed to its id. A failure at any step is logged, removes what that save wrote, and leaves
// the previous save as it was; the next save tries again.
//
// Entries of the folder that are not ours (another name, a folder without a readable
// picture.json) are skipped with one warning each and never touched. Leftovers of our own
// interrupted writes (".<id>.partial", ".<id>.deleted", files of a generation that never became
// the save) are removed.
class FilePictureStore final : public PictureStore {
  public:
    enum class Writing {
        OnWorkerThread,  // the desktop: Save() only queues
        InSave,          // platforms without threads (the browser): Save() writes at once
    };

    // `log` must outlive the store; `files` is the file system the writing goes through (the disk
    // when null). `afterWrite` runs on the main thread after every save or delete that changed
    // the files (the browser writes its storage back there).
    FilePictureStore(std::filesystem::path root, Log& log,
                     Writing writing = Writing::OnWorkerThread,
                     std::unique_ptr<PictureFiles> files = nullptr,
                     std::function<void()> afterWrite = {});
    // Waits for the saves still queued (their callbacks are not run).
    ~FilePictureStore() override;

    std::vector<std::string> List() override;
    ImageLoadResult LoadPicture(std::string_view id) override;
    ImageLoadResult LoadThumbnail(std::string_view id) override;
    std::optional<std::vector<std::uint8_t>> LoadHistory(std::string_view id,
                                                         std::string* error = nullptr) override;
    void Save(PictureSaveRequest request, SaveDone done = {}) override;
    bool Delete(std::string_view id) override;
    bool Flush() override;
    void DeliverResults() override;
    std::size_t PendingSaves() const override;

    const std::filesystem::path& Root() const { return root_; }

    // The largest history file that is read (a longer one is refused as broken).
    static constexpr std::uintmax_t kMaxHistoryBytes = std::uintmax_t{512} * 1024 * 1024;

  private:
    struct Job {
        std::shared_ptr<const PictureSaveRequest> request;
        std::vector<SaveDone> done;
    };
    struct Finished {
        PictureSaveResult result;
        std::vector<SaveDone> done;
    };

    void RunWorker();
    // Writes one save; nothing on success, else the reason.
    std::optional<std::string> Write(const PictureSaveRequest& request);
    std::optional<std::string> WriteGeneration(const std::filesystem::path& folder, int generation,
                                               const PictureSaveRequest& request);
    // The generation of a saved picture's folder, or nothing (the reason in `error`).
    std::optional<int> SavedGeneration(const std::filesystem::path& folder,
                                       std::string* error) const;
    void RemoveLeftovers();
    void WarnOnce(const std::string& name, const std::string& text);
    std::shared_ptr<const PictureSaveRequest> Queued(std::string_view id) const;
    ImageLoadResult LoadImage(std::string_view id, const char* kind);

    std::filesystem::path root_;
    Log& log_;
    Writing writing_;
    std::unique_ptr<PictureFiles> files_;
    std::function<void()> afterWrite_;
    std::set<std::string> warned_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    // The newest request of each id queued or being written: what loads and List() see.
    std::map<std::string, std::shared_ptr<const PictureSaveRequest>, std::less<>> latest_;
    std::string writing_id_;  // the id being written, empty when none
    std::vector<Finished> finished_;
    bool failedSinceFlush_ = false;
    bool stopping_ = false;
    std::thread worker_;  // last: started once everything above exists
};

// Where the desktop keeps the pictures: "pictures" in UserDataFolder(appName, applicationFolder).
std::filesystem::path PicturesFolder(std::string_view appName,
                                     const std::filesystem::path& applicationFolder);

}  // namespace engine
