#pragma once

#include <string>

namespace engine {

// A scene load in the background: its progress runs from 0 to 1 over several frames, then the
// scene switches and the load is done.
class SceneLoad {
  public:
    explicit SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& SceneName() const { return sceneName_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

  private:
    friend class World;
    std::string sceneName_;
    float progress_ = 0.0f;
    int framesElapsed_ = 0;
    bool done_ = false;
    std::string error_;
};

}  // namespace engine
