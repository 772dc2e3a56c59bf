#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

// The writing steps of the picture file store, one call each, so that a test can fail any of
// them or stop the writer between them as a kill would. Each returns nothing on success and the
// reason on a failure.
class PictureFiles {
  public:
    virtual ~PictureFiles() = default;
    // Creates the folder (and its parents) when missing.
    virtual std::optional<std::string> CreateFolder(const std::filesystem::path& folder) = 0;
    // Creates or replaces the file with `bytes` and flushes it to the disk before closing it.
    virtual std::optional<std::string> WriteFile(const std::filesystem::path& file,
                                                 std::span<const std::uint8_t> bytes) = 0;
    // Flushes the folder's entries (new and renamed names) to the disk.
    virtual std::optional<std::string> SyncFolder(const std::filesystem::path& folder) = 0;
    virtual std::optional<std::string> Rename(const std::filesystem::path& from,
                                              const std::filesystem::path& to) = 0;
    // Removes a file, or a folder with everything in it.
    virtual std::optional<std::string> Remove(const std::filesystem::path& path) = 0;
};

// The real file system (POSIX calls).
class DiskPictureFiles final : public PictureFiles {
  public:
    std::optional<std::string> CreateFolder(const std::filesystem::path& folder) override;
    std::optional<std::string> WriteFile(const std::filesystem::path& file,
                                         std::span<const std::uint8_t> bytes) override;
    std::optional<std::string> SyncFolder(const std::filesystem::path& folder) override;
    std::optional<std::string> Rename(const std::filesystem::path& from,
                                      const std::filesystem::path& to) override;
    std::optional<std::string> Remove(const std::filesystem::path& path) override;
};

}  // namespace engine
