/*
 * Runs a paint script one parsed JSON line at a time against a headless canvas. Run reads the
 * operation name and hands the line to one handler; "canvas" builds the world, scene and frame
 * runner that the other operations share, so it has to come before them. Set and Call reach the
 * engine through the field and operation tables, Frame advances it by one step with the given
 * input, and WriteBuffer copies one of its pixel buffers to disk. Problems found here are thrown
 * as ScriptError, and no handler catches one.
 */
#include "script_session.hpp"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <set>
#include <span>
#include <string>

#include "engine/graphics/image_file.hpp"
#include "engine/graphics/texture_limits.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "script_error.hpp"
#include "script_tables.hpp"
#include "script_values.hpp"

namespace tiskora_run {

namespace {

using Json = nlohmann::json;

// Every key of the line must be one the operation knows, so that a misspelt key stops the run
// instead of being ignored.
void CheckKeys(const Json& line, std::initializer_list<const char*> allowed) {
    // "op" is exempt from the list, so callers name just their own keys. The message reads
    // line["op"] without testing for it, which works because Run has already required that key; an
    // object without "op" must not be passed here.
    const std::set<std::string> known(allowed.begin(), allowed.end());
    for (const auto& [key, value] : line.items()) {
        if (key != "op" && known.count(key) == 0) {
            throw ScriptError("unknown key \"" + engine::Shortened(key) + "\" for op " +
                              engine::Shortened(line["op"].dump()));
        }
    }
}

// The presence test comes first because operator[] on a const JSON object has no defined result
// for a missing key. A key whose value is null counts as present and is returned. The result
// refers into the line, so it is valid only as long as the line is.
const Json& Required(const Json& line, const char* key) {
    if (!line.contains(key)) {
        throw ScriptError(std::string("missing key \"") + key + "\"");
    }
    return line[key];
}

// The match is exact and case-sensitive: "Began" is refused. The script spells the last phase
// "cancelled" while the enumerator is Canceled.
engine::TouchPhase ToPhase(const Json& value) {
    const std::string phase = ToText(value, "phase");
    if (phase == "began") {
        return engine::TouchPhase::Began;
    }
    if (phase == "moved") {
        return engine::TouchPhase::Moved;
    }
    if (phase == "stationary") {
        return engine::TouchPhase::Stationary;
    }
    if (phase == "ended") {
        return engine::TouchPhase::Ended;
    }
    if (phase == "cancelled") {
        return engine::TouchPhase::Canceled;
    }
    throw ScriptError("phase: expected began, moved, stationary, ended or cancelled, got " +
                      engine::Shortened(value.dump()));
}

// Writes through a temporary file renamed over the target, so a file is either whole or absent.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The temporary file sits beside the target, so the rename stays within one directory. Its
    // name is fixed, and a leftover from an interrupted run is truncated and reused.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing before the test matters: buffered bytes may reach the disk only now, and a full
        // disk would otherwise go unnoticed. The stream also keeps its failed state from a failed
        // open or write, so this one test covers all three. An empty span passes and leaves an
        // empty file.
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            throw ScriptError("cannot write " + path);
        }
    }
    // Until this succeeds the target keeps its earlier content, if it had any. On failure the
    // temporary file is removed, so neither error path leaves it behind deliberately.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw ScriptError("cannot write " + path);
    }
}

}  // namespace

void ScriptSession::Run(const Json& line) {
    if (!line.is_object()) {
        throw ScriptError("a line must be a JSON object");
    }
    const std::string op = ToText(Required(line, "op"), "op");
    // Handled ahead of the world check because this is the operation that creates the world. A
    // later canvas line is accepted too and replaces the current one.
    if (op == "canvas") {
        Canvas(line);
        return;
    }
    if (!world_) {
        throw ScriptError("op \"" + op +
                          "\" before any canvas: start with {\"op\":\"canvas\",...}");
    }
    if (op == "set") {
        Set(line);
    } else if (op == "call") {
        Call(line);
    } else if (op == "frame") {
        Frame(line);
    } else if (op == "dump") {
        // Both operations share one handler; the flag chooses between the raw bytes (false) and a
        // PNG (true).
        WriteBuffer(line, false);
    } else if (op == "save") {
        WriteBuffer(line, true);
    } else {
        throw ScriptError("unknown op \"" + op + "\"");
    }
}

// Size, flag and scene type are checked before the old canvas is touched, so a line refused for
// one of those leaves the session as it was. Field values are checked later, when they are applied
// to the new scene.
void ScriptSession::Canvas(const Json& line) {
    CheckKeys(line, {"width", "height", "scene", "undoManager"});
    const int width = ToInt(Required(line, "width"), "width");
    const int height = ToInt(Required(line, "height"), "height");
    // An empty refusal text means the size is accepted; otherwise the text gives the reason.
    if (const std::string refusal = engine::TextureSizeRefusal(width, height); !refusal.empty()) {
        throw ScriptError("canvas: " + refusal);
    }
    const bool withUndoManager =
        line.contains("undoManager") && ToBool(line["undoManager"], "undoManager");
    // The default applies only when the key is missing. "scene":null yields null, which is not an
    // object, and is refused below.
    const Json sceneValues = line.value("scene", Json::object());
    if (!sceneValues.is_object()) {
        throw ScriptError("scene: expected an object of field values");
    }

    // The scene and undo manager pointers lead into the old world, and the runner was built on it,
    // so they are dropped before that world is replaced.
    scene_ = {};
    undoManager_ = nullptr;
    runner_.reset();
    world_ = std::make_unique<engine::World>();
    runner_ = std::make_unique<engine::HeadlessRunner>(*world_);
    paint::CanvasSceneOptions options;
    options.width = width;
    options.height = height;
    scene_ = paint::BuildCanvasScene(*world_, options);

    // Fields are set before the first step, so start-up sees them. The JSON type keeps its keys
    // sorted, so they are applied in name order and not in the order written in the script.
    for (const auto& [name, value] : sceneValues.items()) {
        SetField(*scene_.tiskora, "Tiskora", name, value, *world_);
    }
    if (withUndoManager) {
        undoManager_ = &scene_.canvas->AddComponent<paint::PaintUndoManager>();
    }
    // Steps only until start-up reports done, with 600 frames as the ceiling so that a canvas that
    // never starts cannot hang the run. If it is ready after 3 steps, the loop ends there.
    // Reaching the ceiling also ends the loop, hence the second test below.
    for (int frame = 0; frame < 600 && !scene_.tiskora->IsInitialized(); ++frame) {
        runner_->Step();
    }
    if (!scene_.tiskora->IsInitialized()) {
        throw ScriptError("the canvas did not start up");
    }
}

void ScriptSession::Set(const Json& line) {
    CheckKeys(line, {"field", "value", "component"});
    const std::string name = ToText(Required(line, "field"), "field");
    // A null value passes this check, which lets a script clear a texture or an object reference.
    const Json& value = Required(line, "value");
    const std::string component = line.contains("component")
                                      ? ToText(line["component"], "component")
                                      : std::string("Tiskora");
    if (component == "Tiskora") {
        SetField(*scene_.tiskora, component, name, value, *world_);
    } else if (component == "PaintUndoManager") {
        // The pointer is null unless the current canvas line asked for an undo manager; one added
        // for an earlier canvas does not carry over.
        if (undoManager_ == nullptr) {
            throw ScriptError("the canvas has no PaintUndoManager (add \"undoManager\":true)");
        }
        SetField(*undoManager_, component, name, value, *world_);
    } else {
        throw ScriptError("unknown component \"" + component + "\"");
    }
}

void ScriptSession::Call(const Json& line) {
    CheckKeys(line, {"name", "args", "component"});
    const std::string name = ToText(Required(line, "name"), "name");
    // Without "args" the operation gets an empty array, so a call that takes no arguments can
    // leave it out.
    const Json args = line.value("args", Json::array());
    if (!args.is_array()) {
        throw ScriptError("args: expected an array");
    }
    const std::string component = line.contains("component")
                                      ? ToText(line["component"], "component")
                                      : std::string("Tiskora");
    // Built afresh for each call, because a canvas line may have replaced the world and scene
    // since the last one.
    ScriptContext context{*world_, *scene_.tiskora, undoManager_, out_};
    if (component == "Tiskora") {
        CallBoundOperation(context, *scene_.tiskora, component, name, args);
    } else if (component == "PaintUndoManager") {
        if (undoManager_ == nullptr) {
            throw ScriptError("the canvas has no PaintUndoManager (add \"undoManager\":true)");
        }
        // This table is searched first, so a name in it takes precedence over a bound operation of
        // the same name. Names not found here go on to the bound operations.
        const auto& readBacks = UndoManagerReadBacks();
        if (const auto found = readBacks.find(name); found != readBacks.end()) {
            found->second(context, args);
        } else {
            CallBoundOperation(context, *undoManager_, component, name, args);
        }
    } else {
        throw ScriptError("unknown component \"" + component + "\"");
    }
}

// Input is gathered completely before the single step at the end, so a malformed line throws
// without advancing the engine. Nothing is carried over from the previous frame line: a pointer
// kept down over three frames needs "held" in each of them.
void ScriptSession::Frame(const Json& line) {
    CheckKeys(line, {"pointer", "touches"});
    engine::InputFrame frame;
    if (line.contains("pointer")) {
        const Json& pointer = line["pointer"];
        if (!pointer.is_object()) {
            throw ScriptError("pointer: expected an object");
        }
        for (const auto& [key, value] : pointer.items()) {
            if (key == "down") {
                frame.pointer.down = ToBool(value, "pointer.down");
            } else if (key == "held") {
                frame.pointer.held = ToBool(value, "pointer.held");
            } else if (key == "up") {
                frame.pointer.up = ToBool(value, "pointer.up");
            } else if (key == "x") {
                frame.pointer.position.x = ToFloat(value, "pointer.x");
            } else if (key == "y") {
                frame.pointer.position.y = ToFloat(value, "pointer.y");
            } else {
                throw ScriptError("pointer: unknown key \"" + key + "\"");
            }
        }
    }
    if (line.contains("touches")) {
        const Json& touches = line["touches"];
        if (!touches.is_array()) {
            throw ScriptError("touches: expected an array");
        }
        // Tested before any entry is read, so an oversized list is refused whole and not cut to
        // the limit.
        if (touches.size() > engine::kMaxTouchesPerFrame) {
            throw ScriptError("touches: " + std::to_string(touches.size()) +
                              " touches in one frame, at most " +
                              std::to_string(engine::kMaxTouchesPerFrame));
        }
        for (const Json& entry : touches) {
            if (!entry.is_object()) {
                throw ScriptError("touches: expected objects {\"id\",\"phase\",\"x\",\"y\"}");
            }
            // CheckKeys does not fit here: it would let an "op" key through, and its message
            // quotes an "op" that a touch does not have.
            for (const auto& [key, value] : entry.items()) {
                if (key != "id" && key != "phase" && key != "x" && key != "y") {
                    throw ScriptError("touch: unknown key \"" + key + "\"");
                }
            }
            // Unlike the pointer's keys, all four are mandatory. They are evaluated in the order
            // written, so a touch lacking both "id" and "y" is reported for "id".
            frame.touches.push_back({ToInt(Required(entry, "id"), "touch id"),
                                     ToPhase(Required(entry, "phase")),
                                     {ToFloat(Required(entry, "x"), "touch x"),
                                      ToFloat(Required(entry, "y"), "touch y")}});
        }
    }
    runner_->Step(std::move(frame));
}

void ScriptSession::WriteBuffer(const Json& line, bool asPng) {
    CheckKeys(line, {"buffer", "file"});
    const std::string buffer = ToText(Required(line, "buffer"), "buffer");
    const std::string file = ToText(Required(line, "file"), "file");
    const paint::Tiskora& t = *scene_.tiskora;
    // Only a view of the engine's memory, not a copy, so it must be written out before the engine
    // runs again.
    std::span<const std::uint8_t> bytes;
    if (buffer == "pixels") {
        bytes = t.pixels;
    } else if (buffer == "lockMaskPixels") {
        bytes = scene_.tiskora->LockMaskPixels();  // settled, as the strokes may owe it
    } else if (buffer == "maskPixels") {
        bytes = t.maskPixels;
    } else if (buffer == "undoPixels") {
        bytes = t.UndoPixels();
    } else if (buffer == "clearPixels") {
        bytes = t.ClearPixels();
    } else {
        throw ScriptError(
            "buffer: expected pixels, lockMaskPixels, maskPixels, undoPixels or clearPixels, got " +
            line["buffer"].dump());
    }
    // A raw dump takes the buffer at whatever size it has, even empty; the size check below
    // concerns pictures only.
    if (!asPng) {
        WriteFileAtomically(file, bytes);
        return;
    }
    // Four bytes per pixel: a 100 x 50 canvas needs 20000. The factors are widened before
    // multiplying so the product is not limited to int.
    const std::size_t expected =
        static_cast<std::size_t>(t.TexWidth()) * static_cast<std::size_t>(t.TexHeight()) * 4u;
    if (bytes.empty() || bytes.size() != expected) {
        throw ScriptError("save: " + buffer + " holds " + std::to_string(bytes.size()) +
                          " bytes, not a " + std::to_string(t.TexWidth()) + "x" +
                          std::to_string(t.TexHeight()) + " picture");
    }
    std::string error;
    if (!engine::SaveRgbaPng(bytes.data(), t.TexWidth(), t.TexHeight(), file, &error)) {
        throw ScriptError("save: cannot write " + file + ": " + error);
    }
}

// The raw string is returned exactly as laid out here, line breaks included. Its text must not
// contain a closing parenthesis directly followed by a double quote, which would end the literal.
// The keys, phases and buffer names it lists are repeated by hand from the handlers above, so a
// change there needs one here.
const char* ScriptFormatHelp() {
    return R"(usage: tiskora-run SCRIPT.jsonl     (or - for standard input)

Runs a script of JSON lines on a headless canvas of the paint engine (Tiskora) and writes its
buffers out. One JSON object per line; empty lines and lines starting with # are skipped.

  {"op":"canvas","width":W,"height":H,"scene":{FIELD:VALUE,...},"undoManager":BOOL}
      A fresh scene whose canvas exactly covers a W x H screen: screen pixel (x, y) lies over
      canvas pixel (x, y) (aim at x + 0.5, y + 0.5 to be clear of pixel edges). The canvas's tex
      is a W x H texture and its material holds no picture. "scene" sets Tiskora fields before
      start-up (same names and values as "set"); "undoManager" adds a PaintUndoManager.
      Start-up has run when the line is done. Must come first.
  {"op":"set","field":NAME,"value":V}                 a public Tiskora field
  {"op":"set","component":"PaintUndoManager","field":NAME,"value":V}
  {"op":"call","name":OPERATION,"args":[...]}         a public Tiskora operation
  {"op":"call","component":"PaintUndoManager","name":OPERATION,"args":[...]}
      UndoLastStep, RedoLastStep, UndoRedrawSteps, ClearSteps, AddStep [STEP], and the answers
      StepCount, RedoStepCount, StackFull. STEP is null or {"type":T,"drawCoordinates":[[x,y],..]}
      recorded with the engine's brush settings of the moment.
  {"op":"frame","pointer":{"down":B,"held":B,"up":B,"x":X,"y":Y},
   "touches":[{"id":I,"phase":"began|moved|stationary|ended|cancelled","x":X,"y":Y},...]}
      One frame with that input (screen pixels, origin bottom-left; keys may be missing).
  {"op":"dump","buffer":BUFFER,"file":PATH}   the buffer's raw bytes (absent: an empty file)
  {"op":"save","buffer":BUFFER,"file":PATH}   the buffer as a PNG that looks like the canvas
      BUFFER: pixels, lockMaskPixels, maskPixels, undoPixels or clearPixels.

Values: colours of Rgba8 fields as [r,g,b,a] bytes, ColorF arguments as [r,g,b,a] numbers 0..1;
Vec2 as [x,y], Vec3 as [x,y,z]; enumerations by name ("CustomBrush") or number (any 32-bit
value; values without a name are kept, as the engine keeps them: drawMode 7 warns and paints
nothing); layer masks as bits, a list of layers or any signed 32-bit number (-1: every layer);
textures as a PNG path or null; scene objects (raySource, ImmediateDraw) by name or null.
Operations that answer print "Name: value" on standard output.

The engine's log goes to standard error, one line per message: "info: ...", "warning: ...",
"error: ...". A malformed line, an unknown op, key, field or operation, or a wrong argument stops
the run with "line N: ..." on standard error and exit code 2; files already written stay whole.
)";
}

}  // namespace tiskora_run
