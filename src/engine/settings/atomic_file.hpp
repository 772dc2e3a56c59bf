#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file `target` with `contents` so that a crash or a power cut at any moment leaves
// either the old or the new file, never a torn one: the contents go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target, and the folder is flushed
// too so that the rename itself survives. Creates the target's folder when it is missing.
//
// Returns nothing on success and the reason on a failure. No temporary file is left behind, and the
// old file is unchanged, except when only the final flush of the folder failed: the new file is
// then in place but may not survive a power cut.
[[nodiscard]] std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target,
                                                             std::string_view contents);

}  // namespace engine
