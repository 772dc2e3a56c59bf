#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}
namespace paint {
class PaintUndoManager;
class Tiskora;
}  // namespace paint

// The operations a script may call, each with the conversion of its arguments. To offer another
// operation, add one entry.
namespace tiskora_run {

using Json = nlohmann::json;

struct ScriptContext {
    engine::World& world;
    paint::Tiskora& tiskora;
    paint::PaintUndoManager* undoManager = nullptr;  // when the canvas has one
    std::ostream& out;                               // results of operations that answer
};

using OperationRunner = std::function<void(ScriptContext&, const Json& args)>;

// The public operations of Tiskora by name.
const std::map<std::string, OperationRunner>& TiskoraOperations();
// The same for the undo manager; these run only when the canvas has one. (Fields are set by
// the components' own field tables: SetField.)
const std::map<std::string, OperationRunner>& UndoManagerOperations();

}  // namespace tiskora_run
