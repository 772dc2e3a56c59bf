// fingerpaint: the desktop program. Its first screen is the paint engine's demo screen.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/desktop_app.hpp"
#include "engine/backends/sdl/desktop_options.hpp"
#include "engine/core/world.hpp"
#include "game/demo_assets.hpp"
#include "game/demo_screen_sounds.hpp"
#include "game/paint_demo_scene.hpp"
#include "host/desktop_host.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_manager_object.hpp"
#include "widgets/frame_rate_overlay.hpp"

namespace {

void PrintHelp() {
    std::printf(
        "usage: fingerpaint [OPTIONS]\n"
        "A finger-painting game for young children. The first screen is the paint demo: paint on\n"
        "the colouring page with the mouse or with fingers on a touch screen; the buttons above "
        "it\n"
        "choose a brush, a fill, the lock mask, multi-touch, undo, redo and reset. Escape quits.\n"
        "\n"
        "options:\n%s"
        "\n"
        "environment: FP_ASSET_DIR (the pictures and sounds), FP_FONT_FILE (instead of DejaVu\n"
        "Sans), FP_SOUND_MODE (what plays while a finger paints: \"effects\", the default,\n"
        "\"music\" or \"no sound\"), XDG_DATA_HOME (where the settings live).\n"
        "settings: %s (windowed and headless runs alike; a broken file is moved aside)\n"
        "Example of a reproducible run: fingerpaint --headless --fixed-dt 0.016 --frames 120 \\\n"
        "    --replay stroke.jsonl --screenshot out.png\n",
        engine::DesktopOptionsHelp(), engine::DesktopApp::SettingsFile().string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed =
        engine::ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "fingerpaint: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        PrintHelp();
        return EXIT_SUCCESS;
    }

    std::string error;
    const auto assets = game::LoadDemoAssets(game::AssetFolder(), error);
    if (!assets) {
        std::fprintf(stderr, "fingerpaint: %s\n", error.c_str());
        return EXIT_FAILURE;
    }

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

    engine::World world;
    auto app = engine::DesktopApp::Create(world, parsed.options, error);
    if (!app) {
        std::fprintf(stderr, "fingerpaint: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    // The privacy page of the desktop program is a page of its own among the assets.
    const std::string privacyPage = "file://" + (game::AssetFolder() / "privacy.html").string();
    world.SetHost(std::make_unique<host::DesktopHost>(world, privacyPage));
    if (parsed.options.showFps) {
        widgets::ShowFrameRate(world);
    }
    const auto soundFolder = game::AssetFolder() / "sounds";
    world.RegisterScene(std::string(game::kPaintDemoSceneName), [&](engine::World& w) {
        // One sound manager for the run: it survives later scene loads.
        if (sound::SoundManager::Instance(w) == nullptr) {
            sound::BuildSoundManagerObject(w, app->Audio(), soundFolder);
        }
        game::BuildPaintDemoScene(w, *assets);
        w.CreateObject("DemoScreenSounds").AddComponent<game::DemoScreenSounds>(soundMode);
    });
    if (const auto loaded = world.LoadScene(game::kPaintDemoSceneName); !loaded) {
        std::fprintf(stderr, "fingerpaint: %s\n", loaded.error.c_str());
        return EXIT_FAILURE;
    }
    const int exitCode = app->Run();
    world.Shutdown();
    return exitCode;
}
