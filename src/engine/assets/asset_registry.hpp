#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/graphics/font.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/graphics/sprite.hpp"
#include "engine/graphics/texture.hpp"

namespace engine {

class Log;
struct AnimatorController;
using AnimatorControllerHandle = std::shared_ptr<const AnimatorController>;

// The game's assets by name: the path under the asset folder with its extension
// ("ui/button_play.png", "sounds/click.ogg", "animations/popup.controller.json"). Each file is
// read once and shared by everything that names it; a missing or broken file gives an error that
// names its path (and is not retried until Clear()).
//
// Sprites: "ui/sheet.png" is the whole picture; "ui/sheet.png#left" is the region "left" listed in
// the file beside it, "ui/sheet.png.sprites.json": {"regions": {"left": [x, y, width, height]}}
// in pixels, y from the bottom row.
class AssetRegistry {
  public:
    using ImageLoader = std::function<ImageLoadResult(const std::string& path)>;
    using ClipLoader = std::function<AudioClipHandle(const std::filesystem::path& path)>;

    AssetRegistry(Log& log, ClipLoader clipLoader);

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root);
    // Pictures are decoded by the backend in use; without one, textures fail to load.
    void SetImageLoader(ImageLoader loader) { imageLoader_ = std::move(loader); }
    bool HasImageLoader() const { return static_cast<bool>(imageLoader_); }

    // Each gives the asset, or null / nothing with `error` set to "<path>: <why>". Without an
    // `error` to fill, the failure is logged as a warning.
    TextureHandle Texture(std::string_view name, std::string* error = nullptr);
    std::optional<engine::Sprite> Sprite(std::string_view name, std::string* error = nullptr);
    AudioClipHandle Clip(std::string_view name, std::string* error = nullptr);
    FontHandle Font(std::string_view name, std::string* error = nullptr);
    AnimatorControllerHandle Controller(std::string_view name, std::string* error = nullptr);

    // Assets made in code, shared by name like the loaded ones.
    void AddTexture(std::string name, TextureHandle texture);
    void AddController(std::string name, AnimatorControllerHandle controller);

    // The path a name stands for; names that climb out of the asset folder stand for nothing.
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;
    // Forgets every asset (the next use reads the files again).
    void Clear();

  private:
    template <class Handle>
    struct Cache {
        std::map<std::string, Handle, std::less<>> loaded;
        std::map<std::string, std::string, std::less<>> failed;
    };
    template <class Handle, class Load>
    Handle Get(Cache<Handle>& cache, std::string_view name, std::string* error, Load load);
    void Report(const std::string& message, std::string* error) const;

    Log& log_;
    ClipLoader clipLoader_;
    ImageLoader imageLoader_;
    std::filesystem::path root_;
    Cache<TextureHandle> textures_;
    Cache<std::shared_ptr<const engine::Sprite>> sprites_;
    Cache<AudioClipHandle> clips_;
    Cache<FontHandle> fonts_;
    Cache<AnimatorControllerHandle> controllers_;
};

// The asset folder of this program: $FINGERPAINT_ASSETS when set; else "assets" beside the
// executable; else the installed data folder, `installed` relative to the executable's folder
// ("../share/fingerpaint/assets"); else `fallback` (the source tree a development build came
// from).
std::filesystem::path FindAssetRoot(
    const std::filesystem::path& installed = "../share/fingerpaint/assets",
    const std::filesystem::path& fallback = {});

}  // namespace engine
