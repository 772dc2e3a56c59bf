#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;
class World;

// The files a page fetches after its first screen shows, in packs, each with the scenes that
// need it. The web build lists them in kLaterPacksFile among the first files; a game without
// that file has every file from the start.
//   [{"data": "fingerpaint-home.data", "scenes": ["HomeScene"], "files": [[path, at, size], ...]},
//    ...]
// Only the scenes matter here; the page reads the rest.
class LaterPacks {
  public:
    static constexpr std::string_view kLaterPacksFile = "later-packs.json";

    // The packs' scenes from the list's text; a broken list is a logged warning and no packs
    // (the scenes then switch as ever, with what files there are).
    static LaterPacks Parse(std::string_view text, Log& log);
    // From the asset folder: no file is no packs.
    static LaterPacks Read(const std::filesystem::path& assetFolder, Log& log);

    std::size_t Count() const { return scenes_.size(); }
    // Holds the scenes of every pack that has not come yet.
    void HoldScenes(World& world) const;
    // Pack `index` is in: its scenes go once no other missing pack needs them. An index out of
    // range is ignored.
    void Arrived(World& world, std::size_t index);

  private:
    std::vector<std::vector<std::string>> scenes_;
    std::vector<bool> arrived_;
};

}  // namespace engine
