#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Where the desktop puts the pictures a grown-up exports: the "Fingerpaint" folder in the user's
// pictures folder, as `xdg-user-dir PICTURES` names it (run directly, never through a shell), or
// in ~/Pictures when that tool is missing, fails or names no pictures folder of its own.
std::filesystem::path PictureExportFolder();

// The pictures folder `xdg-user-dir PICTURES` prints, if it runs and prints an absolute path.
std::optional<std::filesystem::path> XdgPicturesFolder();

// Writes `png` as `fileName` into `folder` (made if need be) through a temporary file renamed
// into place, so that a failure leaves no half-written picture. The written file, or nothing and
// the reason in `error`.
std::optional<std::filesystem::path> WritePictureExport(const std::filesystem::path& folder,
                                                        std::string_view fileName,
                                                        std::span<const std::uint8_t> png,
                                                        std::string& error);

}  // namespace engine
