/*
 * Turns an operation name and a JSON argument list into a call on an engine component and prints
 * what it answers as one line. CallBoundOperation looks the name up in the component's own table,
 * picks the overload by argument count, converts each value by its parameter's kind and only then
 * invokes it. UndoManagerReadBacks offers a second route: a fixed map of lambdas that check their
 * own argument counts and work on the undo manager in the context. Both routes report a wrong call
 * as a ScriptError that names the operation.
 */
#include "script_tables.hpp"

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/operations.hpp"
#include "engine/core/world.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "paint/undo_step.hpp"
#include "script_error.hpp"
#include "script_values.hpp"

namespace tiskora_run {

namespace {

// Counts from 1 for the reader: name "Fill" with index 0 gives "Fill argument 1".
std::string Arg(const std::string& name, std::size_t index) {
    return name + " argument " + std::to_string(index + 1);
}

// Only a count of 1 takes the singular, so zero reads "0 arguments".
std::string Arguments(std::size_t count) {
    return std::to_string(count) + " argument" + (count == 1 ? "" : "s");
}

// "2 arguments", "1 or 2 arguments", "7 or 8 arguments", "0 to 3 arguments".
std::string CountsTaken(const std::vector<const engine::Operation*>& operations) {
    // front() needs a non-empty list; CallBoundOperation throws for an unknown name before it gets
    // here.
    std::size_t lowest = operations.front()->MinimumArguments();
    std::size_t highest = operations.front()->MaximumArguments();
    // The range spans the overloads together: one taking 1 and another taking 3 read as "1 to 3
    // arguments".
    for (const engine::Operation* operation : operations) {
        lowest = std::min(lowest, operation->MinimumArguments());
        highest = std::max(highest, operation->MaximumArguments());
    }
    if (lowest == highest) {
        return Arguments(lowest);
    }
    // The noun follows the higher number, so 0 and 1 give "0 or 1 argument", while 0 and 3 give "0
    // to 3 arguments".
    return std::to_string(lowest) + (highest == lowest + 1 ? " or " : " to ") + Arguments(highest);
}

// One argument of the script, read as the parameter takes it.
engine::Argument ToArgument(ScriptContext& c, const Json& value,
                            const engine::OperationParameter& parameter, const std::string& what) {
    switch (parameter.kind) {
        case engine::ArgumentKind::None:
            return {};
        case engine::ArgumentKind::Text:
            return ToText(value, what);
        // Enumerations travel as Int too; a parameter with enumNames also accepts a name, one
        // without takes a plain integer.
        case engine::ArgumentKind::Int:
            return parameter.enumNames != nullptr ? ToEnumValue(value, *parameter.enumNames, what)
                                                  : ToInt(value, what);
        case engine::ArgumentKind::Float:
            return ToFloat(value, what);
        case engine::ArgumentKind::Bool:
            return ToBool(value, what);
        // A JSON null becomes a Ref to no object, while a name the world does not have throws.
        case engine::ArgumentKind::Object:
            return engine::Ref<engine::SceneObject>(ToSceneObject(value, what, c.world));
        case engine::ArgumentKind::Vec2:
            return ToVec2(value, what);
        case engine::ArgumentKind::Vec3:
            return ToVec3(value, what);
        case engine::ArgumentKind::Color:
            return ToColorF(value, what);
        case engine::ArgumentKind::Texture:
            return ToTexture(value, what);
    }
    // Reached only by a kind that matches no case above; it yields the same empty argument as
    // None.
    return {};
}

// An answer as JSON: a texture by its size [width, height].
Json AnswerJson(const engine::Argument& answer) {
    // The lambda is compiled once for each alternative of the variant, and the stated Json return
    // type lets the branches return different things. An alternative added to Argument falls to
    // the last branch and must convert to Json there, or this stops compiling.
    return std::visit(
        [](const auto& value) -> Json {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, engine::TextureHandle>) {
                // An empty handle has no size to ask for, so it is told as [0, 0].
                return Json::array({value ? value->Width() : 0, value ? value->Height() : 0});
            } else if constexpr (std::is_same_v<V, engine::Ref<engine::SceneObject>>) {
                return value ? Json(value->Name()) : Json(nullptr);
            } else if constexpr (std::is_same_v<V, engine::Vec2>) {
                return Json::array({value.x, value.y});
            } else if constexpr (std::is_same_v<V, engine::Vec3>) {
                return Json::array({value.x, value.y, value.z});
            } else if constexpr (std::is_same_v<V, engine::ColorF>) {
                return Json::array({value.r, value.g, value.b, value.a});
            } else {
                return Json(value);
            }
        },
        answer);
}

// Prints what an operation answered, one line: "Name: value".
void Answer(ScriptContext& c, const std::string& name, const Json& value) {
    // dump() without an indent stays on one line and escapes newlines inside text, so each answer
    // takes exactly one line of output.
    c.out << name << ": " << value.dump() << '\n';
}

// The exact number of arguments a read-back takes.
void ExpectArguments(const Json& args, std::size_t count, const std::string& name) {
    if (args.size() != count) {
        throw ScriptError(name + ": expected " + Arguments(count) + ", got " +
                          std::to_string(args.size()));
    }
}

// A step record from a script: null, or {"type":T,"drawCoordinates":[[x,y],...]} painted with
// the engine's settings of the moment, as stroke input records it.
std::unique_ptr<paint::UStep> ToStep(ScriptContext& c, const Json& value) {
    // The null is handed on as an empty pointer, which lets a script call AddStep without a
    // record.
    if (value.is_null()) {
        return nullptr;
    }
    if (!value.is_object()) {
        throw ScriptError("AddStep takes null or {\"type\":T,\"drawCoordinates\":[[x,y],...]}");
    }
    // A misspelt key throws here; otherwise it would be dropped silently and the step recorded
    // without it.
    for (const auto& [key, unused] : value.items()) {
        if (key != "type" && key != "drawCoordinates") {
            throw ScriptError("AddStep: unknown step key \"" + key + "\"");
        }
    }
    auto step = std::make_unique<paint::UStep>();
    // Must come before the keys are read, so that a type given by the script replaces whatever the
    // engine's settings put there.
    step->SetStepPropertiesFromEngine(c.tiskora);
    if (value.contains("type")) {
        // Numbers are accepted as well as names, so the cast can produce a StepKind that has no
        // enumerator.
        step->type = static_cast<paint::StepKind>(
            ToEnumValue(value["type"], engine::EnumNamesOf<paint::StepKind>(), "AddStep type"));
    }
    if (value.contains("drawCoordinates")) {
        const Json& points = value["drawCoordinates"];
        if (!points.is_array()) {
            throw ScriptError("AddStep: drawCoordinates must be a list of [x, y]");
        }
        for (const Json& point : points) {
            step->drawCoordinates.push_back(ToVec2(point, "AddStep drawCoordinates"));
        }
    }
    return step;
}

// Each entry checks its argument count first, then dereferences c.undoManager without a test, so
// whoever runs one must have a context whose undoManager is not null.
std::map<std::string, ReadBack> BuildUndoManagerReadBacks() {
    std::map<std::string, ReadBack> table;
    table["AddStep"] = [](ScriptContext& c, const Json& args) {
        // Has to precede args[0]: indexing a const JSON array past its end is undefined behaviour.
        ExpectArguments(args, 1, "AddStep");
        c.undoManager->AddStep(ToStep(c, args[0]));
    };
    table["StepCount"] = [](ScriptContext& c, const Json& args) {
        ExpectArguments(args, 0, "StepCount");
        Answer(c, "StepCount", c.undoManager->StepCount());
    };
    table["RedoStepCount"] = [](ScriptContext& c, const Json& args) {
        ExpectArguments(args, 0, "RedoStepCount");
        Answer(c, "RedoStepCount", c.undoManager->RedoStepCount());
    };
    table["StackFull"] = [](ScriptContext& c, const Json& args) {
        ExpectArguments(args, 0, "StackFull");
        Answer(c, "StackFull", c.undoManager->stackFull);
    };
    return table;
}

}  // namespace

// Every argument is converted before the operation is invoked, so a bad value in the last place
// throws without the operation having run.
void CallBoundOperation(ScriptContext& context, engine::Component& component,
                        const std::string& typeName, const std::string& name, const Json& args) {
    const engine::OperationTable& table = component.Operations();
    // Fetching all overloads first tells an unknown name from a wrong count, and supplies the
    // counts for the second message, such as "expected 1 or 2 arguments, got 3".
    const std::vector<const engine::Operation*> bound = table.FindAll(name);
    if (bound.empty()) {
        throw ScriptError("unknown " + typeName + " operation \"" + name + "\"");
    }
    const engine::Operation* operation = table.Find(name, args.size());
    if (operation == nullptr) {
        throw ScriptError(name + ": expected " + CountsTaken(bound) + ", got " +
                          std::to_string(args.size()));
    }
    std::vector<engine::Argument> values;
    values.reserve(args.size());
    // Only the arguments given are converted; optional ones left out are not padded, so values can
    // be shorter than the parameter list.
    for (std::size_t i = 0; i < args.size(); ++i) {
        values.push_back(ToArgument(context, args[i], operation->parameters[i], Arg(name, i)));
    }
    engine::OperationResult result = operation->invoke(component, values);
    // Tested before the routine and the answer, so a mismatch starts nothing and prints nothing.
    if (result.argumentMismatch) {
        throw ScriptError(name + ": the arguments do not fit the operation");
    }
    // The routine is moved out of the result and handed to the component, which is done before the
    // answer is printed.
    if (result.routine) {
        component.StartRoutine(std::move(*result.routine));
    }
    // An operation without an answer prints no line, whereas one that answers with a null object
    // prints "Name: null".
    if (!std::holds_alternative<std::monostate>(result.answer)) {
        Answer(context, name, AnswerJson(result.answer));
    }
}

// The map is built on the first call and kept until the program ends, so callers may hold on to
// the reference.
const std::map<std::string, ReadBack>& UndoManagerReadBacks() {
    static const auto table = BuildUndoManagerReadBacks();
    return table;
}

}  // namespace tiskora_run
