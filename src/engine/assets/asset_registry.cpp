/*
 * Loads textures, sprites, sounds, fonts and animator controllers by name from one root folder and
 * remembers how each request ended. They share Get(), which looks in the cache of that kind, turns
 * the name into a path with PathOf() and calls the loader it was given. Failures are cached with
 * their message, so a bad name is loaded once but reported on each request. A sprite needs its
 * texture first and then, for a region, a sheet that lies beside the picture. Setting the root
 * empties the caches, since names are relative to it.
 */
#include "engine/assets/asset_registry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/animation/animator_controller_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_limits.hpp"

namespace engine {

namespace {

// Data files of the game are small; a bigger one is a mistake, not something to read.
constexpr std::uintmax_t kMaxDataFileBytes = 16u * 1024u * 1024u;

// Fills `error` with a phrase that reads on from a path, such as "cannot be opened"; the callers
// put the path in front. The size is asked first, so a file found too big is not read into memory.
bool ReadDataFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxDataFileBytes) {
        error = "is too big (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = std::move(buffer).str();
    return true;
}

}  // namespace

AssetRegistry::AssetRegistry(Log& log, ClipLoader clipLoader)
    : log_(log), clipLoader_(std::move(clipLoader)) {}

void AssetRegistry::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    Clear();
}

// Entries put in with AddTexture() and AddController() go too, so they have to be added again
// after a change of root.
void AssetRegistry::Clear() {
    textures_ = {};
    sprites_ = {};
    clips_ = {};
    fonts_ = {};
    controllers_ = {};
}

// A message goes to one place: to the caller if it passed `error`, else to the log.
void AssetRegistry::Report(const std::string& message, std::string* error) const {
    if (error != nullptr) {
        *error = message;
    } else {
        log_.Warning(message);
    }
}

std::optional<std::filesystem::path> AssetRegistry::PathOf(std::string_view name) const {
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (name.empty() || relative.is_absolute() || relative.has_root_name() ||
        (!relative.empty() && *relative.begin() == "..")) {
        return std::nullopt;
    }
    return root_ / relative;
}

// The keys are the names as given, not the paths, so b.png and a/../b.png are loaded and kept
// apart. `load` should fill `why` when it returns null, as that text becomes the message.
template <class Handle, class Load>
Handle AssetRegistry::Get(Cache<Handle>& cache, std::string_view name, std::string* error,
                          Load load) {
    if (const auto it = cache.loaded.find(name); it != cache.loaded.end()) {
        return it->second;
    }
    // A failure is not tried again: a file that appears later is not seen until the entry is
    // removed, as Clear() does.
    if (const auto it = cache.failed.find(name); it != cache.failed.end()) {
        Report(it->second, error);
        return nullptr;
    }
    std::string why;
    Handle handle = nullptr;
    std::string shownPath = std::string(name);
    if (const auto path = PathOf(name)) {
        shownPath = path->string();
        handle = load(*path, why);
    } else {
        why = "is not a path inside the asset folder " + root_.string();
    }
    if (!handle) {
        const std::string message = shownPath + ": " + why;
        cache.failed.emplace(std::string(name), message);
        Report(message, error);
        return nullptr;
    }
    cache.loaded.emplace(std::string(name), handle);
    return handle;
}

TextureHandle AssetRegistry::Texture(std::string_view name, std::string* error) {
    return Get(textures_, name, error,
               [this](const std::filesystem::path& path, std::string& why) -> TextureHandle {
                   // This failure is cached like the others, so a name asked for too early stays
                   // failed while its entry remains.
                   if (!imageLoader_) {
                       why = "no picture loader is installed";
                       return nullptr;
                   }
                   ImageLoadResult result = imageLoader_(path.string());
                   if (!result.texture) {
                       why = result.error.empty() ? "cannot be decoded" : result.error;
                       return nullptr;
                   }
                   // For ui/ok.png the texture is named ok.png; this is set before the handle goes
                   // into the cache.
                   result.texture->name = path.filename().string();
                   return result.texture;
               });
}

std::optional<Sprite> AssetRegistry::Sprite(std::string_view name, std::string* error) {
    // ui.png#ok means the region ok of ui.png, listed in ui.png.sprites.json. Without '#' the
    // sprite is the whole picture, made anew on each call from the cached texture.
    const std::size_t hash = name.find('#');
    const std::string_view file = name.substr(0, hash);
    // Takes the texture's error instead of letting it go to the log, so that this method reports
    // it once, to its own caller.
    std::string textureError;
    TextureHandle texture = Texture(file, &textureError);
    if (!texture) {
        Report(textureError, error);
        return std::nullopt;
    }
    if (hash == std::string_view::npos) {
        return engine::Sprite{texture,
                              {0.0f, 0.0f, static_cast<float>(texture->Width()),
                               static_cast<float>(texture->Height())}};
    }
    const std::string_view region = name.substr(hash + 1);
    // The key is the full name with its region, so each region is cached by itself and the sheet
    // is read again for each new one. The path passed in still contains the '#' part and is not
    // used.
    const auto sprite =
        Get(sprites_, name, error,
            [&](const std::filesystem::path&,
                std::string& why) -> std::shared_ptr<const engine::Sprite> {
                const auto sheet = PathOf(std::string(file) + ".sprites.json");
                std::string text;
                if (!sheet || !ReadDataFile(*sheet, text, why)) {
                    why = (sheet ? sheet->string() : std::string(file)) + " " + why;
                    return nullptr;
                }
                // Checked on the raw text, so a sheet that is refused here is never parsed.
                if (const std::string nesting = JsonNestingRefusal(text); !nesting.empty()) {
                    why = sheet->string() + ": " + nesting;
                    return nullptr;
                }
                const auto root = nlohmann::json::parse(text, nullptr, false);
                // `root` is const, and [] on a const JSON object requires the key to exist, so
                // contains() has to come first.
                if (root.is_discarded() || !root.is_object() || !root.contains("regions") ||
                    !root["regions"].is_object()) {
                    why = sheet->string() + " is not {\"regions\": {name: [x, y, width, height]}}";
                    return nullptr;
                }
                const auto it = root["regions"].find(std::string(region));
                if (it == root["regions"].end()) {
                    why = "no region '" + std::string(region) + "' in " + sheet->string();
                    return nullptr;
                }
                const auto& r = *it;
                if (!r.is_array() || r.size() != 4 ||
                    !std::all_of(r.begin(), r.end(), [](const auto& v) { return v.is_number(); })) {
                    why = "region '" + std::string(region) + "' of " + sheet->string() +
                          " is not [x, y, width, height]";
                    return nullptr;
                }
                const PixelRect rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                                     r[3].get<float>()};
                // A region may touch the border: in a picture 128 wide, x 96 with width 32 ends at
                // 128 and passes, while width 33 is refused.
                if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
                    rect.x + rect.width > static_cast<float>(texture->Width()) ||
                    rect.y + rect.height > static_cast<float>(texture->Height())) {
                    why = "region '" + std::string(region) + "' of " + sheet->string() +
                          " lies outside the picture";
                    return nullptr;
                }
                return std::make_shared<const engine::Sprite>(engine::Sprite{texture, rect});
            });
    if (!sprite) {
        return std::nullopt;
    }
    return *sprite;
}

AudioClipHandle AssetRegistry::Clip(std::string_view name, std::string* error) {
    return Get(clips_, name, error,
               [this](const std::filesystem::path& path, std::string& why) -> AudioClipHandle {
                   std::error_code ec;
                   if (!std::filesystem::is_regular_file(path, ec)) {
                       why = "no such file";
                       return nullptr;
                   }
                   // Having no loader gives null just as a failed decode does, and both get the
                   // same message.
                   AudioClipHandle clip = clipLoader_ ? clipLoader_(path) : nullptr;
                   if (!clip) {
                       why = "cannot be decoded";
                   }
                   return clip;
               });
}

FontHandle AssetRegistry::Font(std::string_view name, std::string* error) {
    return Get(
        fonts_, name, error,
        [name](const std::filesystem::path& path, std::string& why) -> FontHandle {
            // Only the presence of the file is checked; the font keeps the path, and its data is
            // not read here.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) {
                why = "no such file";
                return nullptr;
            }
            return std::make_shared<const engine::Font>(engine::Font{std::string(name), path});
        });
}

AnimatorControllerHandle AssetRegistry::Controller(std::string_view name, std::string* error) {
    return Get(
        controllers_, name, error,
        [name](const std::filesystem::path& path, std::string& why) -> AnimatorControllerHandle {
            std::string text;
            if (!ReadDataFile(path, text, why)) {
                return nullptr;
            }
            AnimatorControllerParse parsed = ParseAnimatorController(text, std::string(name));
            if (!parsed.controller) {
                why = parsed.error;
            }
            return parsed.controller;
        });
}

// Clears the name from the failures before moving it into the other map, so a name is not in both.
// A texture already loaded under that name is replaced.
void AssetRegistry::AddTexture(std::string name, TextureHandle texture) {
    textures_.failed.erase(name);
    textures_.loaded[std::move(name)] = std::move(texture);
}

void AssetRegistry::AddController(std::string name, AnimatorControllerHandle controller) {
    controllers_.failed.erase(name);
    controllers_.loaded[std::move(name)] = std::move(controller);
}

// The first match wins: the environment variable if it is not empty, taken without a check; then
// two folders found from the executable; then `fallback`, also unchecked.
std::filesystem::path FindAssetRoot(const std::filesystem::path& installed,
                                    const std::filesystem::path& fallback) {
    if (const char* chosen = std::getenv("FINGERPAINT_ASSETS"); chosen != nullptr && *chosen) {
        return chosen;
    }
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, `ec` is set and the search goes on to
    // the fallback.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path folder = executable.parent_path();
        // From /opt/game/bin, an `installed` of ../share/game gives /opt/game/share/game. An
        // absolute `installed` replaces the folder when the two are joined.
        for (const auto& candidate : {folder / "assets", folder / installed}) {
            if (std::filesystem::is_directory(candidate, ec)) {
                return candidate.lexically_normal();
            }
        }
    }
    return fallback;
}

}  // namespace engine
