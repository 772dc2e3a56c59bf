// fingerpaint: the desktop program. It starts with the title, the loading screen and home.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sdl/desktop_app.hpp"
#include "engine/backends/sdl/desktop_options.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_file.hpp"
#include "engine/settings/json_settings_store.hpp"
#include "game/demo_assets.hpp"
#include "game/demo_screen_sounds.hpp"
#include "game/game_components.hpp"
#include "game/paint_demo_scene.hpp"
#include "host/ads_provider_connector.hpp"
#include "host/desktop_ads_provider.hpp"
#include "host/desktop_host.hpp"
#include "host/game_links.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_manager_object.hpp"
#include "widgets/frame_rate_overlay.hpp"

#ifdef FP_ANDROID
// On Android this main is the SDL_main that SDL's activity calls on the game's thread.
#include <SDL_main.h>

#include "engine/backends/jni/android/android_app.hpp"
#endif
#ifdef __EMSCRIPTEN__
#include "engine/backends/sdl/web/later_files.hpp"
#endif

namespace {

// The game's own beginning: the title, which loads the loading screen, which loads home.
constexpr std::string_view kFirstScene = "Intro";

void PrintHelp(const std::filesystem::path& programFolder) {
    const std::string settingsFile =
        engine::SettingsFilePath("fingerpaint", programFolder).string();
    std::printf(
        "usage: fingerpaint [OPTIONS]\n"
        "A finger-painting game for young children. It starts with the title and the loading\n"
        "screen, then home: the big play button opens the painting screen, where fingers (or\n"
        "the mouse) paint in the colours along the bottom. Escape is the back button: it closes\n"
        "a popup, goes home from painting, and quits from home. `--scene PaintDemo` opens the\n"
        "paint engine's demo screen (brushes, fills, the lock mask, undo, redo).\n"
        "\n"
        "options:\n%s"
        "\n"
        "Recordings (--record, --replay) are text files of one JSON object a line, one line a\n"
        "frame, positions in screen pixels from the bottom-left corner:\n"
        "  {\"op\":\"frame\",\"pointer\":{\"down\":true,\"held\":true,\"up\":false,\"x\":640,"
        "\"y\":400},\n"
        "   \"touches\":[{\"id\":0,\"phase\":\"began\",\"x\":640,\"y\":400}],\n"
        "   \"keys\":{\"down\":[\"Escape\"],\"held\":[],\"up\":[]}}\n"
        "Every key may be left out (no pointer, no touches, no keys). Touch phases are began,\n"
        "moved, stationary, ended and cancelled; keys are Escape and P. Lines of other \"op\"s\n"
        "and blank lines are skipped, so a tiskora-run script replays its frames here;\n"
        "`tiskora-run --help` describes that script format in full.\n"
        "\n"
        "Settings (sound and music switches, start count) are kept in\n"
        "  %s\n"
        "that is $XDG_DATA_HOME/fingerpaint/settings.json, or ~/.local/share/fingerpaint/ when\n"
        "XDG_DATA_HOME is not set, or beside the program when neither that nor HOME is set.\n"
        "Windowed and headless runs alike use them; a broken file is moved aside.\n"
        "\n"
        "environment: FINGERPAINT_ASSETS (the asset folder), FP_FONT_FILE (instead of DejaVu\n"
        "Sans), FP_SOUND_MODE (what plays while a finger paints: \"effects\", the default,\n"
        "\"music\" or \"no sound\"), XDG_DATA_HOME (where the settings live).\n"
        "Example of a reproducible run: fingerpaint --headless --fixed-dt 0.016 --frames 120 \\\n"
        "    --replay stroke.jsonl --screenshot out.png\n",
        engine::DesktopOptionsHelp(), settingsFile.c_str());
}

}  // namespace

int main(int argc, char** argv) {
#ifdef FP_ANDROID
    if (std::string error; !engine::PrepareAndroidFolders(error)) {
        std::fprintf(stderr, "fingerpaint: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
#endif
    const auto parsed =
        engine::ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "fingerpaint: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::error_code ignored;
        PrintHelp(std::filesystem::absolute(argv[0], ignored).parent_path());
        return EXIT_SUCCESS;
    }

    std::string error;
    game::SoundMode soundMode = game::SoundMode::Effects;
    if (const char* chosen = std::getenv("FP_SOUND_MODE"); chosen != nullptr) {
        if (const auto mode = game::ParseSoundMode(chosen)) {
            soundMode = *mode;
        } else {
            std::fprintf(stderr,
                         "fingerpaint: FP_SOUND_MODE must be \"effects\", \"music\" or "
                         "\"no sound\"; playing effects\n");
        }
    }

    // Players see warnings and errors; the engine's running commentary only when asked for.
    engine::StderrLogSink terminal(parsed.options.verbose ? engine::LogLevel::Info
                                                          : engine::LogLevel::Warning);
    engine::World world;
    world.SetLogToStderr(false);
    world.GetLog().AddSink(terminal);
    auto app = engine::DesktopApp::Create(world, parsed.options, error);
    if (!app) {
        std::fprintf(stderr, "fingerpaint: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    // In a browser there is nothing to quit to: a quit shows home again.
    app->SetSceneInPlaceOfQuit("HomeScene");
#ifdef FP_ANDROID
    // The host activity answers the host calls and shows what adverts there are.
    engine::ConnectAndroidHost(world);
#else
    // The privacy page is a page of its own among the assets; in a browser it is served beside
    // the game and opens in a new tab.
#ifdef __EMSCRIPTEN__
    const std::string privacyPage = host::kPrivacyPageFile;
#else
    const std::string privacyPage =
        "file://" + (game::AssetFolder() / host::kPrivacyPageFile).string();
#endif
    world.SetHost(std::make_unique<host::DesktopHost>(world, privacyPage));
    // No adverts on the desktop: a rewarded video says "Sorry" and the game goes on.
    engine::SceneObject& desktopAds = world.CreateObject("DesktopAds");
    world.MarkSurvivesSceneChange(desktopAds);
    desktopAds.AddComponent<host::AdsProviderConnector>(
        std::make_shared<host::DesktopAdsProvider>());
#endif
    if (parsed.options.showFps) {
        widgets::ShowFrameRate(world);
    }
    game::RegisterGameComponents(world.Components());
    world.Assets().SetRoot(game::AssetFolder());
#ifdef __EMSCRIPTEN__
    engine::web::HoldScenesWhoseFilesComeLater(world, game::AssetFolder());
#endif
    // The demo screen is a scene file; the sound manager (kept for the whole run) and the demo's
    // painting sounds, which follow the sound mode of the command line, are made in code.
    const auto soundFolder = game::AssetFolder() / "sounds";
    engine::SceneFileEntry demo =
        engine::MakeSceneFileEntry(engine::SceneFilePath(world, game::kPaintDemoSceneName));
    world.RegisterScene(
        std::string(game::kPaintDemoSceneName),
        [&, build = demo.build](engine::World& w) {
            if (sound::SoundManager::Instance(w) == nullptr) {
                sound::BuildSoundManagerObject(w, app->Audio(), soundFolder);
            }
            build(w);
            w.CreateObject("DemoScreenSounds").AddComponent<game::DemoScreenSounds>(soundMode);
        },
        demo.prepare);
    const std::string firstScene =
        parsed.options.scene.empty() ? std::string(kFirstScene) : parsed.options.scene;
    if (const auto loaded = world.LoadScene(firstScene); !loaded) {
        std::fprintf(stderr, "fingerpaint: %s\n", loaded.error.c_str());
        return parsed.options.scene.empty() ? EXIT_FAILURE : 2;
    }
    int exitCode = app->Run();
    // Run saved at its end already; this saves what changed since (nothing, as a rule).
    if (!world.Shutdown() && exitCode == 0) {
        exitCode = EXIT_FAILURE;
    }
    app.reset();
    world.GetLog().RemoveSink(terminal);
    return exitCode;
}
