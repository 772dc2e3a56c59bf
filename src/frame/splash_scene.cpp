/*
 * Counts the start of the game, animates the loading bar and requests the next scene. The bar has
 * two writers in turn: LoadingRoutine raises it in timed steps until it sets `progress`, and
 * OnFrame takes over once that load has passed the threshold. Both go through SetBar, which does
 * nothing without a bar, so the load goes ahead even when the scene has no progress image.
 */
#include "frame/splash_scene.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "frame/scene_lookup.hpp"

namespace frame {

namespace {

constexpr float kStep = 0.05f;
constexpr float kStepSeconds = 0.05f;
// The bar follows the real load only above this, so it never drops below the simulated half.
constexpr float kFollowLoadAbove = 0.49f;

}  // namespace

void SplashScene::OnStart() {
    engine::World& world = GetWorld();
    sceneToLoad = "HomeScene";
    engine::SceneObject* bar = FindNamed(world, "ProgressBar");
    progressBar = bar != nullptr ? bar->GetComponent<engine::Image>() : nullptr;
    if (!progressBar) {
        world.GetLog().Warning("Splash: no image on an object named 'ProgressBar'");
    }
    engine::SettingsStore& settings = world.Settings();
    // A first start has no key and counts as 1; a stored 4 becomes 5.
    std::int32_t n = 1;
    if (settings.HasKey("appStartedNumber")) {
        n = settings.GetInt("appStartedNumber", 0) + 1;
    }
    appStartedNumber = n;
    // Saved with the other settings when the game ends.
    settings.SetInt("appStartedNumber", n);
    StartRoutine(LoadingRoutine());
}

void SplashScene::SetBar(float amount) {
    if (engine::Image* bar = progressBar.Get()) {
        bar->SetFillAmount(amount);
    }
}

engine::Routine SplashScene::LoadingRoutine() {
    // Each step raises the bar before it waits, so the first one shows at once. The simulated half
    // takes about half a second in all.
    while (myProgress < 0.25f) {
        myProgress += kStep;
        SetBar(myProgress);
        co_await engine::WaitSeconds{kStepSeconds};
    }
    while (myProgress < 0.5f) {
        myProgress += kStep;
        SetBar(myProgress);
        co_await engine::WaitSeconds{kStepSeconds};
    }
    // Kept in a field because OnFrame reads it while this routine waits. A load that failed at
    // once is logged and ends the routine before that wait.
    progress = GetWorld().LoadSceneAsync(sceneToLoad);
    if (progress->Failed()) {
        GetWorld().GetLog().Error("Can't load scene: " + progress->Error());
        co_return;
    }
    co_await engine::WaitSceneLoad{progress};
}

void SplashScene::OnFrame() {
    // `progress` is null until the routine requests the scene. A load at 0.3 leaves the bar at its
    // simulated half, one at 0.6 moves it to 0.6.
    if (progress && progress->Progress() > kFollowLoadAbove) {
        SetBar(progress->Progress());
    }
}

const engine::FieldTable& SplashScene::Fields() const {
    static const auto table = engine::Fields<SplashScene>()
                                  .Add("appStartedNumber", &SplashScene::appStartedNumber)
                                  .Add("progressBar", &SplashScene::progressBar)
                                  .Add("myProgress", &SplashScene::myProgress)
                                  .Add("sceneToLoad", &SplashScene::sceneToLoad)
                                  .Build();
    return table;
}

const engine::OperationTable& SplashScene::Operations() const {
    static const auto table = engine::Operations<SplashScene>()
                                  .Add("LoadingRoutine", &SplashScene::LoadingRoutine)
                                  .Build();
    return table;
}

}  // namespace frame
