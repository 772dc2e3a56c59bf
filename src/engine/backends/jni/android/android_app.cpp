#include "engine/backends/jni/android/android_app.hpp"

#include <SDL.h>
#include <jni.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/backends/jni/jni_host.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwCloser>;

// A whole file read through SDL: on a phone a relative path names a file inside the APK.
bool ReadThroughSdl(const std::string& path, std::string& bytes, std::string& error) {
    RwPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) {
        error = "cannot open " + path + ": " + SDL_GetError();
        return false;
    }
    bytes.clear();
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t got = SDL_RWread(rw.get(), chunk, 1, sizeof chunk);
        if (got == 0) {
            break;
        }
        bytes.append(chunk, got);
    }
    // SDL_RWread says 0 at the end and on an error alike: a short read is an error.
    if (const Sint64 size = SDL_RWsize(rw.get());
        size >= 0 && static_cast<std::uint64_t>(size) != bytes.size()) {
        error = "cannot read all of " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

bool WriteFile(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// A path of the list: relative, and never above the folder it is copied into.
bool IsInsideFolder(const fs::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name()) {
        return false;
    }
    for (const auto& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

void SetVariable(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}

}  // namespace

bool CopyApkAssets(const std::string& apkRoot, const fs::path& folder, std::string& error) {
    const std::string listName(kApkAssetList);
    std::string list;
    if (!ReadThroughSdl(apkRoot + listName, list, error)) {
        return false;
    }
    // The copy of this very list is there: the assets are those of this APK.
    std::ifstream copied(folder / listName, std::ios::binary);
    if (copied) {
        std::ostringstream held;
        held << copied.rdbuf();
        if (held.str() == list) {
            return true;
        }
    }

    fs::path scratch = folder;
    scratch += ".new";
    std::error_code ec;
    fs::remove_all(scratch, ec);
    std::istringstream lines(list);
    std::string line;
    std::string bytes;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const auto blank = line.find(' ');
        const std::string name =
            blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (!IsInsideFolder(name)) {
            error = "the APK's asset list names '" + line + "', not a file inside its folder";
            fs::remove_all(scratch, ec);
            return false;
        }
        if (!ReadThroughSdl(apkRoot + name, bytes, error) ||
            !WriteFile(scratch / name, bytes, error)) {
            fs::remove_all(scratch, ec);
            return false;
        }
    }
    // The list last: it marks the copy as complete.
    if (!WriteFile(scratch / listName, list, error)) {
        fs::remove_all(scratch, ec);
        return false;
    }
    fs::remove_all(folder, ec);
    fs::rename(scratch, folder, ec);
    if (ec) {
        error = "cannot move the assets into " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool PrepareAndroidFolders(std::string& error) {
    // SDL's preference path: the app's internal storage on a phone (org and app are ignored
    // there), ~/.local/share/<org>/<app>/ elsewhere.
    std::unique_ptr<char, decltype(&SDL_free)> prefPath(
        SDL_GetPrefPath("org.fingerpaint", "Fingerpaint"), &SDL_free);
    if (!prefPath) {
        error = std::string("no preference path: ") + SDL_GetError();
        return false;
    }
    const fs::path home = fs::path(prefPath.get()).lexically_normal();
    // The settings (<home>/fingerpaint/settings.json) and the pictures go below it.
    SetVariable("XDG_DATA_HOME", home.string());

    std::string apkRoot;
#ifndef __ANDROID__
    // Off the phone, a folder stands in for the APK (the build's check of this code).
    if (const char* root = std::getenv("FP_APK_ROOT"); root != nullptr) {
        apkRoot = root;
    }
#endif
    const fs::path assets = home / "assets";
    if (!CopyApkAssets(apkRoot, assets, error)) {
        return false;
    }
    SetVariable("FINGERPAINT_ASSETS", assets.string());

#ifdef __ANDROID__
    if (std::getenv("FP_FONT_FILE") == nullptr) {
        for (const char* font :
             {"/system/fonts/Roboto-Regular.ttf", "/system/fonts/DroidSans.ttf"}) {
            std::error_code ec;
            if (fs::exists(font, ec)) {
                SetVariable("FP_FONT_FILE", font);
                break;
            }
        }
    }
#endif
    return true;
}

void ConnectAndroidHost(World& world) {
    JavaVM* vm = nullptr;
#ifdef __ANDROID__
    // SDL's game thread is a Java thread of the app: its FindClass sees the app's classes.
    if (auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); env != nullptr) {
        env->GetJavaVM(&vm);
    }
#else
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) != JNI_OK || count == 0) {
        vm = nullptr;
    }
#endif
    if (vm == nullptr) {
        world.GetLog().Error("No Java VM: the game runs without its host, every host call fails");
        return;
    }
    std::string error;
    if (auto host = JniHost::Create(*vm, world.HostMessages(), error)) {
        world.SetHost(std::move(host));
    } else {
        world.GetLog().Error(error + "; the game runs without its host");
    }
}

}  // namespace engine
