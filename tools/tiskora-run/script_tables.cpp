/*
 * Maps operation names to callables that check the argument count, convert the JSON values and
 * call a method of Tiskora or of the undo manager. Methods with a common signature are listed in
 * loops that share one wrapper, while the others have a lambda of their own. The callables keep no
 * engine object: they take it from the ScriptContext of each call, so one table serves successive
 * canvases. Operations with an answer print it to the context's stream.
 */
#include "script_tables.hpp"

#include "engine/core/world.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "paint/undo_step.hpp"
#include "script_error.hpp"
#include "script_values.hpp"

namespace tiskora_run {

namespace {

// The argument list of `name`, which must hold exactly `count` values.
const Json& Args(const Json& args, std::size_t count, const std::string& name) {
    // Entries call this before they index args, because operator[] on a const JSON array does not
    // check its range. Three values for DrawLine give "DrawLine: expected 2 arguments, got 3".
    if (args.size() != count) {
        throw ScriptError(name + ": expected " + std::to_string(count) + " argument" +
                          (count == 1 ? "" : "s") + ", got " + std::to_string(args.size()));
    }
    return args;
}

// Labels a value for the converters' messages, counting from 1: index 0 of DrawLine becomes
// "DrawLine argument 1".
std::string Arg(const std::string& name, std::size_t index) {
    return name + " argument " + std::to_string(index + 1);
}

// An operation on two pixel coordinates (x, y).
OperationRunner OnPixel(void (paint::Tiskora::*method)(int, int), std::string name) {
    // Both captures are copies, since the lambda is stored in the table and outlives this
    // function's parameters.
    return [method, name](ScriptContext& c, const Json& args) {
        Args(args, 2, name);
        (c.tiskora.*method)(ToInt(args[0], Arg(name, 0)), ToInt(args[1], Arg(name, 1)));
    };
}

// The counterpart of OnPixel for methods that take nothing; a call with any argument is refused.
OperationRunner WithoutArguments(void (paint::Tiskora::*method)(), std::string name) {
    return [method, name](ScriptContext& c, const Json& args) {
        Args(args, 0, name);
        (c.tiskora.*method)();
    };
}

// Prints what an operation answered, one line: "Name: value".
template <class T>
void Answer(ScriptContext& c, const std::string& name, const T& value) {
    // The value is printed as JSON, so a bool appears as true or false and a count of three steps
    // as "StepCount: 3".
    c.out << name << ": " << Json(value).dump() << '\n';
}

std::map<std::string, OperationRunner> BuildTiskoraOperations() {
    using T = paint::Tiskora;
    std::map<std::string, OperationRunner> table;
    // The spelled-out pair type fixes the method signature. If a name is overloaded, it selects
    // the version without parameters.
    for (auto [name, method] : std::initializer_list<std::pair<const char*, void (T::*)()>>{
             {"InitializeEverything", &T::InitializeEverything},
             {"ReadClearingImage", &T::ReadClearingImage},
             {"ClearImage", &T::ClearImage},
             {"ClearImageWithImage", &T::ClearImageWithImage},
             {"ClearPixelUVs", &T::ClearPixelUVs},
             {"ReadCurrentCustomBrush", &T::ReadCurrentCustomBrush},
             {"ReadMaskImage", &T::ReadMaskImage},
             {"SetMaskTextureMode", &T::SetMaskTextureMode},
         }) {
        table[name] = WithoutArguments(method, name);
    }
    // The same scheme for methods on two ints. To add one of this signature, a line in the list is
    // enough.
    for (auto [name, method] : std::initializer_list<std::pair<const char*, void (T::*)(int, int)>>{
             {"DrawCircle", &T::DrawCircle},
             {"DrawCustomBrush2", &T::DrawCustomBrush2},
             {"DrawPatternCircle", &T::DrawPatternCircle},
             {"FloodFill", &T::FloodFill},
             {"FloodFillWithTreshold", &T::FloodFillWithTreshold},
             {"FloodFillMaskOnly", &T::FloodFillMaskOnly},
             {"FloodFillMaskOnlyWithThreshold", &T::FloodFillMaskOnlyWithThreshold},
             {"CreateAreaLockMask", &T::CreateAreaLockMask},
             {"LockAreaFill", &T::LockAreaFill},
             {"LockAreaFillMaskOnly", &T::LockAreaFillMaskOnly},
             {"LockMaskFillWithThreshold", &T::LockMaskFillWithThreshold},
             {"LockAreaFillWithThresholdMaskOnly", &T::LockAreaFillWithThresholdMaskOnly},
         }) {
        table[name] = OnPixel(method, name);
    }
    // DrawPoint on a byte index [pixel], or on a position [x, y].
    table["DrawPoint"] = [](ScriptContext& c, const Json& args) {
        // One argument selects the byte-index form. Any other count goes on to the check for two,
        // so an empty list is reported as "expected 2 arguments, got 0".
        if (args.size() == 1) {
            c.tiskora.DrawPoint(ToInt(args[0], Arg("DrawPoint", 0)));
            return;
        }
        Args(args, 2, "DrawPoint");
        c.tiskora.DrawPoint(ToInt(args[0], Arg("DrawPoint", 0)),
                            ToInt(args[1], Arg("DrawPoint", 1)));
    };
    // Each of the two arguments is itself a pair, as in [[1,2],[30,40]].
    table["DrawLine"] = [](ScriptContext& c, const Json& args) {
        Args(args, 2, "DrawLine");
        c.tiskora.DrawLine(ToVec2(args[0], Arg("DrawLine", 0)),
                           ToVec2(args[1], Arg("DrawLine", 1)));
    };
    // The world is passed along because the script names a scene object, which has to be looked up
    // there.
    table["ImmediateDraw"] = [](ScriptContext& c, const Json& args) {
        Args(args, 1, "ImmediateDraw");
        c.tiskora.ImmediateDraw(ToSceneObject(args[0], Arg("ImmediateDraw", 0), c.world));
    };
    table["ReadCurrentCustomPattern"] = [](ScriptContext& c, const Json& args) {
        Args(args, 1, "ReadCurrentCustomPattern");
        c.tiskora.ReadCurrentCustomPattern(ToTexture(args[0], Arg("ReadCurrentCustomPattern", 0)));
    };
    // The conversions finish before the method is entered, so a bad argument means that the brush
    // call is not made. C++ leaves their order open, so with two bad arguments either may be the
    // one reported.
    table["SetBitmapBrush"] = [](ScriptContext& c, const Json& args) {
        // Serves as the label in argument errors and in the printed answer, which keeps the two
        // alike.
        const std::string n = "SetBitmapBrush";
        Args(args, 8, n);
        Answer(c, n,
               c.tiskora.SetBitmapBrush(ToTexture(args[0], Arg(n, 0)),
                                        ToBrushProperties(args[1], Arg(n, 1)),
                                        ToBool(args[2], Arg(n, 2)), ToBool(args[3], Arg(n, 3)),
                                        ToColorF(args[4], Arg(n, 4)), ToBool(args[5], Arg(n, 5)),
                                        ToBool(args[6], Arg(n, 6)), ToTexture(args[7], Arg(n, 7))));
    };
    // The arguments are positional, and four bools stand in a row at the end, so a swapped pair
    // would convert without complaint.
    table["SetVectorBrush"] = [](ScriptContext& c, const Json& args) {
        const std::string n = "SetVectorBrush";
        Args(args, 8, n);
        Answer(
            c, n,
            c.tiskora.SetVectorBrush(ToVectorBrush(args[0], Arg(n, 0)), ToInt(args[1], Arg(n, 1)),
                                     ToColorF(args[2], Arg(n, 2)), ToTexture(args[3], Arg(n, 3)),
                                     ToBool(args[4], Arg(n, 4)), ToBool(args[5], Arg(n, 5)),
                                     ToBool(args[6], Arg(n, 6)), ToBool(args[7], Arg(n, 7))));
    };
    table["SetFloodFIllBrush"] = [](ScriptContext& c, const Json& args) {
        const std::string n = "SetFloodFIllBrush";
        Args(args, 2, n);
        Answer(
            c, n,
            c.tiskora.SetFloodFIllBrush(ToColorF(args[0], Arg(n, 0)), ToBool(args[1], Arg(n, 1))));
    };
    // These methods take one texture and return a bool, which is printed as the answer.
    for (auto [name, method] :
         std::initializer_list<std::pair<const char*, bool (T::*)(engine::TextureHandle)>>{
             {"SetDrawingTexture", &T::SetDrawingTexture},
             {"SetDrawingTexture1", &T::SetDrawingTexture1},
             {"SetDrawingMask", &T::SetDrawingMask},
         }) {
        const std::string n = name;
        // The init-capture copies the structured binding into the lambda, so the entry does not
        // depend on the loop variable.
        table[n] = [method = method, n](ScriptContext& c, const Json& args) {
            Args(args, 1, n);
            Answer(c, n, (c.tiskora.*method)(ToTexture(args[0], Arg(n, 0))));
        };
    }
    table["SetNewDrawingTexture"] = [](ScriptContext& c, const Json& args) {
        const std::string n = "SetNewDrawingTexture";
        Args(args, 2, n);
        Answer(
            c, n,
            c.tiskora.SetNewDrawingTexture(ToInt(args[0], Arg(n, 0)), ToInt(args[1], Arg(n, 1))));
    };
    table["GenerateDrawingMaskBasedOnTexture"] = [](ScriptContext& c, const Json& args) {
        const std::string n = "GenerateDrawingMaskBasedOnTexture";
        Args(args, 1, n);
        const engine::TextureHandle mask =
            c.tiskora.GenerateDrawingMaskBasedOnTexture(ToTexture(args[0], Arg(n, 0)));
        // A texture has no JSON form, so its size stands in for it: a 64x32 mask prints [64,32],
        // and a null handle prints [0,0].
        Answer(c, n, Json::array({mask ? mask->Width() : 0, mask ? mask->Height() : 0}));
    };
    table["IsRaycastInsideMask"] = [](ScriptContext& c, const Json& args) {
        const std::string n = "IsRaycastInsideMask";
        Args(args, 1, n);
        Answer(c, n, c.tiskora.IsRaycastInsideMask(ToVec3(args[0], Arg(n, 0))));
    };
    return table;
}

// A step record from a script: null, or {"type":T,"drawCoordinates":[[x,y],...]} painted with
// the engine's settings of the moment, as stroke input records it.
std::unique_ptr<paint::UStep> ToStep(ScriptContext& c, const Json& value) {
    // Null is a legal step here and is handed to AddStep as a null pointer.
    if (value.is_null()) {
        return nullptr;
    }
    if (!value.is_object()) {
        throw ScriptError("AddStep takes null or {\"type\":T,\"drawCoordinates\":[[x,y],...]}");
    }
    // ScriptSession checks the keys of the line but not those inside arguments, so a misspelt step
    // key has to be caught here.
    for (const auto& [key, unused] : value.items()) {
        if (key != "type" && key != "drawCoordinates") {
            throw ScriptError("AddStep: unknown step key \"" + key + "\"");
        }
    }
    auto step = std::make_unique<paint::UStep>();
    // Comes first so that a "type" given by the script overrides what the engine's settings put
    // there.
    step->SetStepPropertiesFromEngine(c.tiskora);
    if (value.contains("type")) {
        step->type = static_cast<paint::StepKind>(ToInt(value["type"], "AddStep type"));
    }
    if (value.contains("drawCoordinates")) {
        const Json& points = value["drawCoordinates"];
        if (!points.is_array()) {
            throw ScriptError("AddStep: drawCoordinates must be a list of [x, y]");
        }
        // Points are appended in script order. A bad one throws, and the unfinished step is freed
        // by its unique_ptr.
        for (const Json& point : points) {
            step->drawCoordinates.push_back(ToVec2(point, "AddStep drawCoordinates"));
        }
    }
    return step;
}

// The entries use c.undoManager without testing it. ScriptSession::Call refuses the line when it
// is null, and any other caller would have to do the same.
std::map<std::string, OperationRunner> BuildUndoManagerOperations() {
    using M = paint::PaintUndoManager;
    std::map<std::string, OperationRunner> table;
    for (auto [name, method] : std::initializer_list<std::pair<const char*, void (M::*)()>>{
             {"UndoLastStep", &M::UndoLastStep},
             {"RedoLastStep", &M::RedoLastStep},
             {"UndoRedrawSteps", &M::UndoRedrawSteps},
             {"ClearSteps", &M::ClearSteps},
         }) {
        // The name is turned into a std::string once, at capture, for use in the count check on
        // each call.
        table[name] = [method = method, name = std::string(name)](ScriptContext& c,
                                                                  const Json& args) {
            Args(args, 0, name);
            (c.undoManager->*method)();
        };
    }
    // The list needs one entry even for a null step: [null] is accepted, [] is not. Ownership of
    // the new step passes to the undo manager.
    table["AddStep"] = [](ScriptContext& c, const Json& args) {
        Args(args, 1, "AddStep");
        c.undoManager->AddStep(ToStep(c, args[0]));
    };
    // Read-backs, printed as answers.
    table["StepCount"] = [](ScriptContext& c, const Json& args) {
        Args(args, 0, "StepCount");
        Answer(c, "StepCount", c.undoManager->StepCount());
    };
    table["RedoStepCount"] = [](ScriptContext& c, const Json& args) {
        Args(args, 0, "RedoStepCount");
        Answer(c, "RedoStepCount", c.undoManager->RedoStepCount());
    };
    // Reads a public field, where the two counts above come from methods.
    table["StackFull"] = [](ScriptContext& c, const Json& args) {
        Args(args, 0, "StackFull");
        Answer(c, "StackFull", c.undoManager->stackFull);
    };
    return table;
}

}  // namespace

// The table is built on the first call and then kept until the program ends, so the caller may
// hold a pointer to it or to its entries. Initialization of a local static runs once, even with
// several threads.
const std::map<std::string, OperationRunner>& TiskoraOperations() {
    static const auto table = BuildTiskoraOperations();
    return table;
}

// Kept apart from the Tiskora table, so a name is looked up just within the component that the
// line addresses.
const std::map<std::string, OperationRunner>& UndoManagerOperations() {
    static const auto table = BuildUndoManagerOperations();
    return table;
}

}  // namespace tiskora_run
