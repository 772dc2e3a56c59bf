#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A font file by name. The backend's text renderer opens the file; the engine only knows where
// it is, so that scenes can name fonts and a missing file is reported when the scene loads.
struct Font {
    std::string name;
    std::filesystem::path path;
};

using FontHandle = std::shared_ptr<const Font>;

}  // namespace engine
