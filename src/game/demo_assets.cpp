/*
 * Locates the asset folder and loads the demo's PNG files as textures, then describes two sprites
 * as halves of one sheet. The files load one after another and the first failure ends the work,
 * with its text left in `error`. The sprites come last because they need the size of the loaded
 * sheet.
 */
#include "game/demo_assets.hpp"

#include <cstdlib>

#include "engine/assets/asset_registry.hpp"
#include "engine/graphics/image_file.hpp"

namespace game {

namespace {

bool Load(const std::filesystem::path& folder, const char* file, engine::TextureHandle& out,
          std::string& error) {
    auto loaded = engine::LoadPng((folder / file).string());
    if (!loaded.texture) {
        error = loaded.error + " (make it with tools/make-assets)";
        return false;
    }
    out = std::move(loaded.texture);
    return true;
}

}  // namespace

#ifndef FP_INSTALLED_ASSET_DIR
#define FP_INSTALLED_ASSET_DIR "../share/fingerpaint/assets"
#endif

std::filesystem::path AssetFolder() {
    return engine::FindAssetRoot(FP_INSTALLED_ASSET_DIR, FP_SOURCE_ASSET_DIR);
}

std::optional<DemoAssets> LoadDemoAssets(const std::filesystem::path& folder, std::string& error) {
    DemoAssets assets;
    // `||` stops at the first file that fails, so a later one can't overwrite `error`.
    if (!Load(folder, "brush_soft_round.png", assets.brush, error) ||
        !Load(folder, "colouring_page.png", assets.colouringPage, error) ||
        !Load(folder, "colouring_mask.png", assets.colouringMask, error) ||
        !Load(folder, "pattern_rainbow_stripes.png", assets.rainbowStripes, error) ||
        !Load(folder, "pattern_sheet.png", assets.patternSheet, error)) {
        return std::nullopt;
    }
    // A sheet of 256 × 128 gives two 128 × 128 halves, starting at x = 0 and x = 128.
    const float half = static_cast<float>(assets.patternSheet->Width()) / 2.0f;
    const float height = static_cast<float>(assets.patternSheet->Height());
    assets.polkaDots = {assets.patternSheet, {0.0f, 0.0f, half, height}};
    assets.hearts = {assets.patternSheet, {half, 0.0f, half, height}};
    return assets;
}

}  // namespace game
