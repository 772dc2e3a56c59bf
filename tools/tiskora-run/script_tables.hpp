#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Component;
class World;
}  // namespace engine
namespace paint {
class PaintUndoManager;
class Tiskora;
}  // namespace paint

// How a script calls operations: through the components' own operation tables, the ones scene
// bindings and messages use, with the script's argument list read by each parameter's kind. A
// new operation bound there is callable here at once.
namespace tiskora_run {

using Json = nlohmann::json;

struct ScriptContext {
    engine::World& world;
    paint::Tiskora& tiskora;
    paint::PaintUndoManager* undoManager = nullptr;  // when the canvas has one
    std::ostream& out;                               // results of operations that answer
};

// Calls the operation `name` of `component` (of type `typeName`, for messages) with `args`; an
// operation that answers prints "Name: value".
void CallBoundOperation(ScriptContext& context, engine::Component& component,
                        const std::string& typeName, const std::string& name, const Json& args);

using ReadBack = std::function<void(ScriptContext&, const Json& args)>;

// What scripts ask of the undo manager beyond its operations: AddStep with a step record, and
// the read-backs StepCount, RedoStepCount and StackFull.
const std::map<std::string, ReadBack>& UndoManagerReadBacks();

}  // namespace tiskora_run
