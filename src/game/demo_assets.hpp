#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/graphics/sprite.hpp"
#include "engine/graphics/texture.hpp"

namespace game {

// The pictures of the paint demo screen, made by tools/make-assets.
struct DemoAssets {
    engine::TextureHandle brush;           // soft round brush
    engine::TextureHandle colouringPage;   // the picture a reset installs
    engine::TextureHandle colouringMask;   // the mask layer of lock mode
    engine::TextureHandle rainbowStripes;  // pattern of the pattern-circle set-up
    engine::TextureHandle patternSheet;    // two patterns side by side
    engine::Sprite polkaDots;              // left half of the sheet
    engine::Sprite hearts;                 // right half of the sheet
};

// The asset folder: $FINGERPAINT_ASSETS when set, else "assets" next to the program, else the
// installed share/fingerpaint/assets beside the program's bin folder, else the repository's assets
// folder the program was built from.
std::filesystem::path AssetFolder();

// Every picture, or none with `error` naming the file that is missing or unreadable.
std::optional<DemoAssets> LoadDemoAssets(const std::filesystem::path& folder, std::string& error);

}  // namespace game
