#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/storage/picture_store.hpp"

namespace engine {

// A picture store that lives only in memory, for tests and headless runs. Saves happen at once,
// inside Save(); their callbacks still wait for DeliverResults(), as with every store.
class MemoryPictureStore final : public PictureStore {
  public:
    MemoryPictureStore() = default;

    std::vector<std::string> List() override;
    ImageLoadResult LoadPicture(std::string_view id) override;
    ImageLoadResult LoadThumbnail(std::string_view id) override;
    std::optional<std::vector<std::uint8_t>> LoadHistory(std::string_view id,
                                                         std::string* error = nullptr) override;
    void Save(PictureSaveRequest request, SaveDone done = {}) override;
    bool Delete(std::string_view id) override;
    bool Flush() override;
    void DeliverResults() override;
    std::size_t PendingSaves() const override { return 0; }

    // While set, every save fails (as a full disk would) and the saved pictures stay as they were.
    void SetSavesFail(bool fail) { savesFail_ = fail; }
    // How many saves were asked for.
    int SaveCount() const { return saveCount_; }

  private:
    struct Finished {
        PictureSaveResult result;
        SaveDone done;
    };

    std::map<std::string, PictureSaveRequest, std::less<>> pictures_;
    std::vector<Finished> finished_;
    bool savesFail_ = false;
    bool failedSinceFlush_ = false;
    int saveCount_ = 0;
};

}  // namespace engine
