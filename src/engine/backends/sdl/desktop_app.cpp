#include "engine/backends/sdl/desktop_app.hpp"

#include <SDL.h>

#include <optional>

#include "engine/backends/sdl/input_recording.hpp"
#include "engine/backends/sdl/sdl_audio.hpp"
#include "engine/backends/sdl/sdl_events.hpp"
#include "engine/backends/sdl/sdl_input.hpp"
#include "engine/backends/sdl/sdl_platform_services.hpp"
#include "engine/backends/sdl/sdl_scene_renderer.hpp"
#include "engine/backends/sdl/sdl_text.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/json_settings_store.hpp"

namespace engine {

namespace {

constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;
constexpr Uint32 kWindowedFrameMilliseconds = 16;

std::filesystem::path ApplicationFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return std::filesystem::current_path();
    }
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace

std::filesystem::path DesktopApp::SettingsFile() {
    return SettingsFilePath("fingerpaint", ApplicationFolder());
}

struct DesktopApp::Impl {
    Impl(World& w, DesktopOptions o) : world(w), options(std::move(o)) {}
    ~Impl() {
        world.renderHook = nullptr;
        sceneRenderer.reset();
        text.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (target != nullptr) {
            SDL_FreeSurface(target);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        events.reset();
    }

    bool SetUp(std::string& error);
    void SyncScreenSize();
    InputFrame NextInput();
    bool Finished() const;

    World& world;
    DesktopOptions options;
    std::unique_ptr<SdlEventQueue> events;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;  // the off-screen picture of a headless run
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlTextRenderer> text;
    std::unique_ptr<SdlSceneRenderer> sceneRenderer;
    std::unique_ptr<SdlAudioSystem> audio;
    SdlInputTranslator translator;
    std::optional<InputRecorder> recorder;
    std::optional<InputReplay> replay;
    int width = 0;
    int height = 0;
    long frames = 0;
};

bool DesktopApp::Impl::SetUp(std::string& error) {
    Log& log = world.GetLog();
    // Touches are touches and the mouse is the mouse: SDL is not to invent one from the other
    // (the mouse events it still makes from touches are filtered by the translator).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    events = std::make_unique<SdlEventQueue>();
    if (!events->IsReady()) {
        error = events->Error();
        return false;
    }
    width = options.width;
    height = options.height;
    if (options.headless) {
        // No video at all: the software renderer draws into memory, the same on every machine.
        target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
        if (renderer == nullptr) {
            error = std::string("cannot create the off-screen renderer: ") + SDL_GetError();
            return false;
        }
    } else {
        if (!options.screenshotFile.empty()) {
            // Pictures that tests compare must not depend on the graphics driver.
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video (is there a display? try --headless): ") +
                    SDL_GetError();
            return false;
        }
        videoStarted = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
        if (options.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window = SDL_CreateWindow("Fingerpaint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
        if (window == nullptr) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        const Uint32 rendererFlags = options.screenshotFile.empty()
                                         ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC
                                         : SDL_RENDERER_SOFTWARE;
        renderer = SDL_CreateRenderer(window, -1, rendererFlags);
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer == nullptr) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
    }
    text = SdlTextRenderer::Create(renderer, error);
    if (!text) {
        return false;
    }
    sceneRenderer = std::make_unique<SdlSceneRenderer>(renderer, text.get());

    audio = std::make_unique<SdlAudioSystem>(options.headless ? SdlAudio::Silent(log)
                                                              : SdlAudio::Open(log));
    world.SetPlatform(std::make_unique<SdlPlatformServices>(log, options.headless));
    // Headless runs keep the same file as windowed ones, so that a replay proves what a player's
    // run stores (the start count); tests point $XDG_DATA_HOME at a scratch folder.
    world.SetSettings(std::make_unique<JsonSettingsStore>(DesktopApp::SettingsFile(), log));

    if (!options.replayFile.empty()) {
        std::string replayError;
        replay = InputReplay::Load(options.replayFile, replayError);
        if (!replay) {
            error = replayError;
            return false;
        }
        if (replay->SkippedLines() > 0) {
            log.Info("replay: skipped " + std::to_string(replay->SkippedLines()) +
                     " lines that are not input frames");
        }
    }
    if (!options.recordFile.empty()) {
        recorder.emplace(options.recordFile);
        if (!recorder->IsOpen()) {
            error = recorder->Error();
            return false;
        }
    }
    world.renderHook = [this](World& w) { sceneRenderer->Draw(w, width, height); };
    SyncScreenSize();
    return true;
}

void DesktopApp::Impl::SyncScreenSize() {
    int w = width;
    int h = height;
    if (window != nullptr && SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        w = width;
        h = height;
    }
    width = w;
    height = h;
    translator.SetScreenSize(w, h);
    world.SetScreen({w, h});
}

InputFrame DesktopApp::Impl::NextInput() {
    // Events are always pumped so that the window stays responsive and can be closed.
    PumpSdlEvents(translator);
    InputFrame live = translator.EndFrame();
    if (translator.QuitRequested()) {
        world.RequestQuit();
    }
    return replay ? replay->Next() : live;
}

bool DesktopApp::Impl::Finished() const {
    if (world.QuitRequested()) {
        return true;
    }
    if (options.frames) {
        return frames >= *options.frames;
    }
    return replay && replay->Finished();
}

DesktopApp::DesktopApp(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopApp::~DesktopApp() = default;

std::unique_ptr<DesktopApp> DesktopApp::Create(World& world, const DesktopOptions& options,
                                               std::string& error) {
    auto impl = std::make_unique<Impl>(world, options);
    if (!impl->SetUp(error)) {
        return nullptr;
    }
    return std::make_unique<DesktopApp>(std::move(impl));
}

AudioSystem& DesktopApp::Audio() {
    return *impl_->audio;
}

long DesktopApp::FrameCount() const {
    return impl_->frames;
}

int DesktopApp::Run() {
    Impl& app = *impl_;
    Log& log = app.world.GetLog();
    app.world.Platform().SetKeepScreenAwake(app.world.Platform().KeepScreenAwake());
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    int exitCode = 0;
    while (!app.Finished()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        float dt = kDefaultFrameSeconds;
        if (app.options.fixedDt) {
            dt = *app.options.fixedDt;
        } else if (!app.options.headless && app.frames > 0) {
            dt = static_cast<float>(static_cast<double>(frameStart - last) / ticksPerSecond);
        }
        last = frameStart;

        app.SyncScreenSize();
        InputFrame input = app.NextInput();
        if (app.recorder) {
            app.recorder->Write(input);
        }
        app.world.GetInput().SetFrame(std::move(input));
        app.world.Step(dt);
        ++app.frames;

        if (app.Finished() && !app.options.screenshotFile.empty()) {
            std::string error;
            if (SaveRendererScreenshot(app.renderer, app.width, app.height,
                                       app.options.screenshotFile, error)) {
                log.Info("screenshot written to " + app.options.screenshotFile);
            } else {
                log.Error(error);
                exitCode = 1;
            }
        }
        if (app.window != nullptr) {
            SDL_RenderPresent(app.renderer);
            const Uint64 spent = SDL_GetPerformanceCounter() - frameStart;
            const auto spentMs =
                static_cast<Uint32>(static_cast<double>(spent) * 1000.0 / ticksPerSecond);
            if (!app.options.fixedDt && spentMs < kWindowedFrameMilliseconds) {
                SDL_Delay(kWindowedFrameMilliseconds - spentMs);
            }
        }
    }
    return exitCode;
}

}  // namespace engine
