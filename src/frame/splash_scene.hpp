#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_load.hpp"

namespace engine {
class Image;
}

namespace frame {

// The loading screen "Splash": counts this start of the game in the settings ("appStartedNumber"),
// runs its progress bar ("ProgressBar") through ten quick steps to one half, then loads
// "HomeScene" in the background; the bar follows the load only from just below one half on, so
// it never falls back.
class SplashScene : public engine::Component {
  public:
    std::int32_t appStartedNumber = 0;
    std::shared_ptr<engine::SceneLoad> progress;
    engine::Ref<engine::Image> progressBar;
    float myProgress = 0.0f;
    std::string sceneToLoad = "HomeScene";

    void OnStart() override;
    void OnFrame() override;
    engine::Routine LoadingRoutine();

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

  private:
    void SetBar(float amount);
};

}  // namespace frame
