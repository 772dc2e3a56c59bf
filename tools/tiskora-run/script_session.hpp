#pragma once

#include <memory>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "paint/canvas_scene.hpp"

namespace paint {
class PaintUndoManager;
}

namespace tiskora_run {

// Runs the lines of a script one by one on a headless canvas. Each line is one JSON object with
// an "op"; Run throws ScriptError for a line that cannot be run.
class ScriptSession {
  public:
    explicit ScriptSession(std::ostream& out) : out_(out) {}

    void Run(const nlohmann::json& line);

  private:
    void Canvas(const nlohmann::json& line);
    void Set(const nlohmann::json& line);
    void Call(const nlohmann::json& line);
    void Frame(const nlohmann::json& line);
    void WriteBuffer(const nlohmann::json& line, bool asPng);

    std::ostream& out_;
    // A fresh world per canvas line.
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    paint::CanvasScene scene_;
    paint::PaintUndoManager* undoManager_ = nullptr;
};

// The text printed by --help.
const char* ScriptFormatHelp();

}  // namespace tiskora_run
