#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class World;

// The Android program's platform set-up, run before the game starts (SDL's activity has started
// SDL already, and the game's thread is a Java thread):
//  - settings and pictures live in SDL's preference path (the app's internal storage);
//  - the assets are read out of the APK through SDL's file functions into a folder of the app's
//    own, since the engine's readers take file paths; they are copied again only when the APK's
//    list of them changes (an update);
//  - text is drawn with the system font.
// Sets XDG_DATA_HOME, FINGERPAINT_ASSETS and FP_FONT_FILE for the rest of the program. False,
// with `error` set, when the preference path or the assets cannot be had.
bool PrepareAndroidFolders(std::string& error);

// The name of the asset list inside the APK: one "<md5> <path>" line a file, paths relative to
// the APK's asset root, made when the APK is built.
inline constexpr std::string_view kApkAssetList = "assets.list";

// Copies every file of the list at `apkRoot` + kApkAssetList (read through SDL, "" on a phone)
// into `folder`, unless `folder` already holds the copy of this very list. The copy goes to a
// scratch folder first and replaces `folder` only when complete, so an interrupted copy is made
// again on the next start rather than half used. False with `error` set when a file of the list
// cannot be read or written, or a path leaves the folder.
bool CopyApkAssets(const std::string& apkRoot, const std::filesystem::path& folder,
                   std::string& error);

// The host bridge to the Java activity (engine::JniHost), on the game's thread; without a Java
// VM or the player class the game runs on without a host, and says so in the log.
void ConnectAndroidHost(World& world);

}  // namespace engine
