#include "engine/backends/sdl/desktop_app.hpp"

#include "engine/graphics/image_file.hpp"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/frame_pacer.hpp"
#include "engine/backends/sdl/input_recording.hpp"
#include "engine/backends/sdl/quit_signals.hpp"
#include "engine/backends/sdl/sdl_audio.hpp"
#include "engine/backends/sdl/sdl_events.hpp"
#include "engine/backends/sdl/sdl_input.hpp"
#include "engine/backends/sdl/sdl_platform_services.hpp"
#include "engine/backends/sdl/sdl_scene_renderer.hpp"
#include "engine/backends/sdl/sdl_text.hpp"
#include "engine/core/frame_rest.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/json_settings_store.hpp"
#include "engine/storage/file_picture_store.hpp"

#ifdef __EMSCRIPTEN__
#include "engine/backends/sdl/web/browser_page.hpp"
#include "engine/backends/sdl/web/browser_settings_store.hpp"
#endif

namespace engine {

namespace {

constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;
#ifndef __EMSCRIPTEN__
constexpr double kWindowedFrameSeconds = 1.0 / 60.0;
constexpr double kVsyncWaitShare = 0.25;
#endif

std::filesystem::path ApplicationFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return std::filesystem::current_path();
    }
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

#ifndef __EMSCRIPTEN__
// Whether the current OpenGL context (the renderer's) rasterizes on the processor.
bool OpenGlIsDrawnInSoftware() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) {
        return false;
    }
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (text.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}
#endif

}  // namespace

std::filesystem::path DesktopApp::SettingsFile() {
    return SettingsFilePath("fingerpaint", ApplicationFolder());
}

struct DesktopApp::Impl {
    Impl(World& w, DesktopOptions o) : world(w), options(std::move(o)) {}
    ~Impl() {
        world.renderHook = nullptr;
        world.SetAudio(nullptr);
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
    // Signals and the system's background moves, handed to the world.
    void HandleApplicationEvents();
    bool Finished() const;
    double Seconds() const;
    // One frame: time, input, the world's step (which draws), the screenshot, presenting.
    // Returns how long the present took (0 when nothing was drawn).
    double RunFrame();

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
    bool drewThisFrame = false;
    bool vsync = false;           // a present waits for the display
    bool softwareWindow = false;  // the software renderer draws into the window's surface
    FrameStatistics statistics;
    int exitCode = 0;  // 1 once a file could not be written or read
    double ticksPerSecond = 1.0;
    double lastFrameStart = 0.0;
};

#ifdef __EMSCRIPTEN__
namespace {

void BrowserFrame(void* data) {
    auto& app = *static_cast<DesktopApp::Impl*>(data);
    const double started = emscripten_get_now();
    app.RunFrame();
    // A page may be closed at any moment: what changed is stored at once.
    app.world.Settings().SaveIfChanged();
    web::NotifyFrameTime(emscripten_get_now() - started);
    if (app.frames == 1) {
        web::NotifyFirstFrame();
    }
    if (app.Finished()) {
        // main() never continues after the loop in a browser: the end happens here.
        emscripten_cancel_main_loop();
        app.world.Shutdown();
        web::NotifyEnded();
    }
}

// The world of the page, for the page's own calls between frames.
World* pageWorld = nullptr;

void RunInBrowser(DesktopApp::Impl& app) {
    pageWorld = &app.world;
    // The locals of main() stay where they are while the browser runs the frames.
    emscripten_set_main_loop_arg(&BrowserFrame, &app, 0, 1);
}

}  // namespace

// The page calls this when it is hidden (0), shown again (1) or closed (2), e.g. on
// visibilitychange and pagehide: Module._fingerpaint_application_event(0).
extern "C" EMSCRIPTEN_KEEPALIVE int fingerpaint_application_event(int event) {
    if (pageWorld == nullptr || event < 0 || event > 2) {
        return 0;
    }
    constexpr ApplicationEvent kEvents[] = {ApplicationEvent::EnterBackground,
                                            ApplicationEvent::EnterForeground,
                                            ApplicationEvent::Quit};
    return pageWorld->NotifyApplication(kEvents[event]) ? 1 : 0;
}
#endif

bool DesktopApp::Impl::SetUp(std::string& error) {
    Log& log = world.GetLog();
    // Touches are touches and the mouse is the mouse: SDL is not to invent one from the other
    // (the mouse events it still makes from touches are filtered by the translator).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // When drawing falls back to the software renderer, its picture goes straight to the window
    // rather than through an extra OpenGL texture (which, without a GPU, costs more than the
    // drawing itself).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
#ifdef __EMSCRIPTEN__
        // The page's canvas fills the screen: the window is its CSS size, drawn at the device's
        // pixel density (the engine's screen is in device pixels, as touches are).
        if (const web::CanvasSize page = web::PageCanvasSize(); page.cssWidth > 0) {
            width = page.cssWidth;
            height = page.cssHeight;
        }
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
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
        // OpenGL drawn by the processor (no graphics device: llvmpipe on a virtual display)
        // composes every frame with many threads; SDL's own software renderer draws the same
        // picture for a fraction of that.
#ifndef __EMSCRIPTEN__
        if (renderer != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
            OpenGlIsDrawnInSoftware()) {
            SDL_DestroyRenderer(renderer);
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            log.Info("renderer: OpenGL is drawn in software here; using SDL's software renderer");
        }
#endif
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer == nullptr) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            // The software renderer reports vsync but never waits for the display.
            vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) == 0;
            log.Info(std::string("renderer: ") + (info.name != nullptr ? info.name : "?") +
                     (vsync ? ", paced by vsync" : ", paced by a timer at 60 Hz"));
        }
    }
    text = SdlTextRenderer::Create(renderer, error);
    if (!text) {
        return false;
    }
    sceneRenderer = std::make_unique<SdlSceneRenderer>(renderer, text.get());
#ifndef __EMSCRIPTEN__
    // SDL's software renderer draws into the window's own surface, which keeps its picture
    // between frames, so a painting frame can redraw and send only what changed. (The browser's
    // page presents whole frames.)
    if (SDL_RendererInfo drawn{}; window != nullptr && SDL_GetRendererInfo(renderer, &drawn) == 0 &&
                                  (drawn.flags & SDL_RENDERER_SOFTWARE) != 0) {
        softwareWindow = true;
        sceneRenderer->SetTargetKeepsPicture(true);
    }
#endif

    audio = std::make_unique<SdlAudioSystem>(options.headless ? SdlAudio::Silent(log)
                                                              : SdlAudio::Open(log));
    world.SetPlatform(std::make_unique<SdlPlatformServices>(log, options.headless));
    world.SetAudio(audio.get());
    world.Assets().SetImageLoader(&LoadPng);
    // Headless runs keep the same file as windowed ones, so that a replay proves what a player's
    // run stores (the start count); tests point $XDG_DATA_HOME at a scratch folder.
#ifdef __EMSCRIPTEN__
    world.SetSettings(std::make_unique<web::BrowserSettingsStore>(DesktopApp::SettingsFile(), log));
    // No threads in the page: a save writes at once, then the storage goes back to IndexedDB.
    world.SetPictures(std::make_unique<FilePictureStore>(
        PicturesFolder("fingerpaint", ApplicationFolder()), log, FilePictureStore::Writing::InSave,
        nullptr, [] { web::SyncPersistentFolder(); }));
#else
    world.SetSettings(std::make_unique<JsonSettingsStore>(DesktopApp::SettingsFile(), log));
    world.SetPictures(std::make_unique<FilePictureStore>(
        PicturesFolder("fingerpaint", ApplicationFolder()), log));
    InstallQuitSignals();
#endif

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
    world.renderHook = [this](World& w) { drewThisFrame = sceneRenderer->Draw(w, width, height); };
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
    HandleApplicationEvents();
    return replay ? replay->Next() : live;
}

void DesktopApp::Impl::HandleApplicationEvents() {
    for (const ApplicationEvent event : translator.TakeApplicationEvents()) {
        world.NotifyApplication(event);
    }
#ifndef __EMSCRIPTEN__
    if (TakeSaveSignal()) {
        world.GetLog().Info("SIGUSR1: saving");
        world.NotifyApplication(ApplicationEvent::EnterBackground);
        world.NotifyApplication(ApplicationEvent::EnterForeground);
    }
    if (const int signal = TakeQuitSignal(); signal != 0) {
        world.GetLog().Info("signal " + std::to_string(signal) + ": quitting");
        world.RequestQuit();
    }
#endif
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

long DesktopApp::DrawnFrameCount() const {
    return impl_->statistics.DrawnFrames();
}

double DesktopApp::Impl::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond;
}

double DesktopApp::Impl::RunFrame() {
    const double frameStart = Seconds();
    float dt = kDefaultFrameSeconds;
    if (options.fixedDt) {
        dt = *options.fixedDt;
    } else if (!options.headless && frames > 0) {
        dt = static_cast<float>(frameStart - lastFrameStart);
    }
    lastFrameStart = frameStart;

    SyncScreenSize();
    InputFrame input = NextInput();
    if (recorder) {
        recorder->Write(input);
    }
    const bool lastFrame = (options.frames && frames + 1 >= *options.frames) ||
                           (!options.frames && replay && replay->Finished());
    if (translator.TakeRedrawRequest() || (lastFrame && !options.screenshotFile.empty())) {
        sceneRenderer->ForceRedraw();
    }
    drewThisFrame = false;
    world.GetInput().SetFrame(std::move(input));
    world.Step(dt);
    ++frames;
    statistics.AddFrame(frameStart, drewThisFrame);

    if (Finished() && !options.screenshotFile.empty()) {
        std::string error;
        if (SaveRendererScreenshot(renderer, width, height, options.screenshotFile, error)) {
            world.GetLog().Info("screenshot written to " + options.screenshotFile);
        } else {
            world.GetLog().Error(error);
            exitCode = 1;
        }
    }
    // An unchanged picture is neither drawn nor presented; the loop still keeps time.
    double presentSeconds = 0.0;
    if (window != nullptr && drewThisFrame) {
        const double before = Seconds();
        if (softwareWindow && !sceneRenderer->Damage().empty()) {
            // Only the redrawn rectangles of the window's surface go to the screen.
            std::vector<SDL_Rect> damage;
            for (const TexelRect& r : sceneRenderer->Damage()) {
                damage.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
            }
            SDL_RenderFlush(renderer);
            SDL_UpdateWindowSurfaceRects(window, damage.data(), static_cast<int>(damage.size()));
        } else {
            SDL_RenderPresent(renderer);
        }
        presentSeconds = Seconds() - before;
    }
    return presentSeconds;
}

int DesktopApp::Run() {
    Impl& app = *impl_;
    app.world.Platform().SetKeepScreenAwake(app.world.Platform().KeepScreenAwake());
    app.ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    app.lastFrameStart = app.Seconds();
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (its animation frame); the loop must not block it.
    RunInBrowser(app);
    return 0;
#else
    Log& log = app.world.GetLog();
    FramePacer pacer(kWindowedFrameSeconds);
    while (!app.Finished()) {
        const double presentSeconds = app.RunFrame();
        // A run with a fixed frame time is a reproduction and goes as fast as it can.
        if (app.window == nullptr || app.options.fixedDt) {
            continue;
        }
        // At rest (nothing drawn, moving or due) the loop sleeps until input arrives or the
        // next routine is due; the frame after it gets the time that passed. Recorded and
        // replayed runs keep one frame per period, so that a replay reproduces its recording.
        if (const double rest = RestSeconds(app.world, app.drewThisFrame);
            rest > pacer.PeriodSeconds() && !app.replay && !app.recorder && !app.options.frames) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(rest * 1000.0)));
            continue;
        }
        // Some renderers claim vsync and do not wait (software ones, virtual displays): only a
        // present that took a good part of a frame counts as paced by the display.
        if (app.drewThisFrame && app.vsync &&
            presentSeconds > pacer.PeriodSeconds() * kVsyncWaitShare) {
            pacer.FramePacedByDisplay(app.Seconds());
        } else if (const double wait = pacer.WaitAfterFrame(app.Seconds()); wait > 0.0) {
            SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000.0)));
        }
    }
    // The end, however it came: what the game keeps is saved now, and a failure shows in the
    // exit status.
    if (!app.world.NotifyApplication(ApplicationEvent::Quit)) {
        app.exitCode = 1;
    }
    const FrameStatistics& stats = app.statistics;
    if (app.window != nullptr && stats.Frames() > 1) {
        log.Info("frames: " + std::to_string(stats.Frames()) + ", drawn " +
                 std::to_string(stats.DrawnFrames()) + ", mean interval " +
                 std::to_string(stats.MeanIntervalSeconds() * 1000.0) + " ms, longest " +
                 std::to_string(stats.LongestIntervalSeconds() * 1000.0) + " ms");
    }
    return app.exitCode;
#endif
}

}  // namespace engine
