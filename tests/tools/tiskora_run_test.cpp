// The script driver run as a separate program, as bug reports and benchmarks use it.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the tiskora-run program on small JSON-lines scripts and checks its exit status, its two
// output streams and the files it leaves behind. Run writes the script into a folder belonging to
// the current test, starts the program there through the shell and collects the results, while
// ReadFile fetches what the script dumped. Most expectations are byte comparisons of RGBA
// pictures: against the engine stepped in this process, against a blank white canvas, or against
// the picture of a second script. A second Run in the same test reuses the folder, so a picture
// has to be read before the next script overwrites it.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes of a raw dump unchanged. A file that cannot be opened reads as an
// empty string, so a test for which missing and empty differ also asks fs::exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class TiskoraRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a missing program is reported once with
        // this hint and not as a row of confusing exit codes.
        ASSERT_TRUE(fs::exists(tool_)) << "build the tiskora-run target first: " << tool_;
        // The folder carries the test's name, so tests of this fixture running at the same time in
        // separate processes do not overwrite each other's script.jsonl and out.txt.
        dir_ = fs::temp_directory_path() /
               ("tiskora_run_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An interrupted run never reaches TearDown; its leftover files could satisfy an
        // fs::exists check here, so the folder starts empty.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `argument` goes onto the command line unquoted, and the script file is written whatever it
    // says, which lets HelpExplainsTheFormat pass an option or the name of an absent file instead.
    RunResult Run(const std::string& script, const std::string& argument = "script.jsonl") {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program opens it.
        std::ofstream(dir_ / "script.jsonl") << script;
        // The cd makes relative names in the script, such as "pixels.raw", land in dir_, where the
        // tests look for them. It also places out.txt and err.txt there, since the shell applies
        // the redirections after changing folder.
        const std::string command = "cd '" + dir_.string() + "' && '" + tool_.string() + "' " +
                                    argument + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        RunResult result;
        // std::system returns a wait status, not the exit code itself: an exit with 2 has to be
        // unpacked by WEXITSTATUS. If the shell did not exit normally the result is -1, which
        // matches none of the codes the tests expect.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadFile(dir_ / "out.txt");
        result.err = ReadFile(dir_ / "err.txt");
        return result;
    }

    // FP_BINARY_DIR is a macro that has to be defined when this test is compiled; the program is
    // looked up in the tools folder below it.
    const fs::path tool_ = fs::path(FP_BINARY_DIR) / "tools" / "tiskora-run";
    fs::path dir_;
};

// AStrokePaintsWhatTheEnginePaintsForTheSameFrames repeats these lines by hand, so a change to the
// size, brush or positions has to be made in both places. The coordinates end in .5, which float
// and double both hold exactly, so reading them from text cannot shift the stroke.
constexpr const char* kStroke =
    R"({"op":"canvas","width":32,"height":24,"scene":{"drawMode":"Default","brushSize":3,"useAdditiveColors":false}}
{"op":"set","field":"drawEnabled","value":true}
{"op":"frame","pointer":{"down":true,"held":true,"x":5.5,"y":5.5},"touches":[{"id":0,"phase":"began","x":5.5,"y":5.5}]}
{"op":"frame","pointer":{"held":true,"x":25.5,"y":15.5},"touches":[{"id":0,"phase":"moved","x":25.5,"y":15.5}]}
{"op":"frame","pointer":{"up":true,"x":25.5,"y":15.5}}
{"op":"dump","buffer":"pixels","file":"pixels.raw"}
{"op":"save","buffer":"pixels","file":"pixels.png"}
{"op":"dump","buffer":"lockMaskPixels","file":"lock.raw"}
)";

// Paints one stroke twice, by script and by direct calls, and demands identical bytes, so that a
// picture reproduced from a script can stand for what the engine does.
TEST_F(TiskoraRunTest, AStrokePaintsWhatTheEnginePaintsForTheSameFrames) {
    const RunResult result = Run(kStroke);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // The same frames in this process.
    engine::World world;
    world.SetLogToStderr(false);
    engine::HeadlessRunner runner(world);
    paint::CanvasSceneOptions options;
    options.width = 32;
    options.height = 24;
    paint::CanvasScene scene = paint::BuildCanvasScene(world, options);
    paint::Tiskora& t = *scene.tiskora;
    t.drawMode = paint::DrawMode::Default;
    t.brushSize = 3;
    t.useAdditiveColors = false;
    // Steps until the component reports itself ready, so the test does not depend on how many
    // frames that takes. Drawing is switched on only afterwards, and no pointer input has been
    // given by then.
    while (!t.IsInitialized()) {
        runner.Step();
    }
    t.drawEnabled = true;
    // The flags follow the order down, held, up. A key left out of a script frame corresponds to
    // false here: the second frame names only "held", hence (false, true, false), and the release
    // has no touches, hence the empty list.
    auto frame = [](bool down, bool held, bool up, engine::Vec2 at,
                    std::vector<engine::Touch> touches) {
        engine::InputFrame f;
        f.pointer = {down, held, up, at};
        f.touches = std::move(touches);
        return f;
    };
    runner.Step(
        frame(true, true, false, {5.5f, 5.5f}, {{0, engine::TouchPhase::Began, {5.5f, 5.5f}}}));
    runner.Step(frame(false, true, false, {25.5f, 15.5f},
                      {{0, engine::TouchPhase::Moved, {25.5f, 15.5f}}}));
    runner.Step(frame(false, false, true, {25.5f, 15.5f}, {}));

    const std::string dumped = ReadFile(dir_ / "pixels.raw");
    // The size check must be fatal: the std::equal below takes its length from t.pixels and would
    // read past the end of a shorter dump.
    ASSERT_EQ(dumped.size(), t.pixels.size());
    EXPECT_TRUE(std::equal(t.pixels.begin(), t.pixels.end(),
                           reinterpret_cast<const std::uint8_t*>(dumped.data())));
    // Existence is checked apart from the size, because the script must create the file even when
    // the buffer has nothing to put in it.
    EXPECT_TRUE(fs::exists(dir_ / "lock.raw"));
    EXPECT_EQ(fs::file_size(dir_ / "lock.raw"), 0u) << "an absent buffer gives an empty file";

    // The PNG looks like the canvas: loaded back, row 0 is again the bottom row.
    const engine::ImageLoadResult png = engine::LoadPng((dir_ / "pixels.png").string());
    ASSERT_TRUE(png.texture) << png.error;
    const auto raw = png.texture->RawData();
    // Fatal for the same reason as with the raw dump: the comparison that follows assumes equal
    // lengths.
    ASSERT_EQ(raw.size(), t.pixels.size());
    EXPECT_TRUE(std::equal(t.pixels.begin(), t.pixels.end(), raw.begin()));
}

TEST_F(TiskoraRunTest, ATapAfterThePointerLeftTheCanvasFillsAtTheTap) {
    // Fill, leave the canvas (as to press a button), choose a new colour, tap the same place.
    const RunResult result = Run(
        R"({"op":"canvas","width":8,"height":4,"scene":{"drawMode":"FloodFill","useAdditiveColors":false}}
{"op":"set","field":"drawEnabled","value":true}
{"op":"set","field":"paintColor","value":[255,0,0,255]}
{"op":"frame","pointer":{"down":true,"held":true,"x":2.5,"y":1.5}}
{"op":"frame","pointer":{"held":true,"x":-20,"y":1.5}}
{"op":"frame","pointer":{"up":true,"x":-20,"y":1.5}}
{"op":"set","field":"paintColor","value":[0,0,255,255]}
{"op":"frame","pointer":{"down":true,"held":true,"x":2.5,"y":1.5}}
{"op":"frame","pointer":{"up":true,"x":2.5,"y":1.5}}
{"op":"dump","buffer":"pixels","file":"pixels.raw"}
)");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string pixels = ReadFile(dir_ / "pixels.raw");
    ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
    // Pixel (2, 1) in rows of 8 pixels with 4 bytes each: (2 + 8) * 4 = 40, so byte 40 is red and
    // byte 42 is blue.
    const std::size_t at = (2 + 1 * 8) * 4;
    // Red must be 0, which rules out both the white canvas and the first red fill, as each has 255
    // there. The cast matters where char is signed, since the byte 255 would otherwise compare as
    // -1.
    EXPECT_EQ(static_cast<unsigned char>(pixels[at]), 0);
    EXPECT_EQ(static_cast<unsigned char>(pixels[at + 2]), 255) << "the tap filled in blue";
}

// The blank second line still counts, so the broken line is reported as number 4. The last line is
// valid by itself, and the absence of second.raw shows that nothing after the error was carried
// out.
TEST_F(TiskoraRunTest, AMalformedLineStopsWithItsNumberAndKeepsEarlierFiles) {
    const RunResult result =
        Run("{\"op\":\"canvas\",\"width\":8,\"height\":4}\n"
            "\n"
            "{\"op\":\"dump\",\"buffer\":\"pixels\",\"file\":\"first.raw\"}\n"
            "{\"op\":\"dump\",\"buffer\":\n"
            "{\"op\":\"dump\",\"buffer\":\"pixels\",\"file\":\"second.raw\"}\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("line 4: malformed JSON"), std::string::npos) << result.err;
    EXPECT_EQ(fs::file_size(dir_ / "first.raw"), 8u * 4u * 4u);
    EXPECT_FALSE(fs::exists(dir_ / "second.raw"));
}

TEST_F(TiskoraRunTest, BadLinesAreNamed) {
    const std::string canvas = "{\"op\":\"canvas\",\"width\":8,\"height\":4}\n";
    struct Case {
        std::string script;
        std::string message;
    };
    // The messages are matched as substrings, so an entry may give just the start, as with the
    // touch phase. The value 1e300 is finite as a double but beyond the range of a float, and must
    // be refused, not turned into infinity. The 16384 x 8192 canvas would need 134,217,728 pixels,
    // or 512 MiB at 4 bytes each.
    const std::vector<Case> cases{
        {"{\"op\":\"frame\"}\n", "line 1: op \"frame\" before any canvas"},
        {canvas + "{\"op\":\"paint\"}\n", "line 2: unknown op \"paint\""},
        {canvas + "{\"op\":\"set\",\"field\":\"brushSise\",\"value\":3}\n",
         "line 2: unknown Tiskora field \"brushSise\""},
        {canvas + "{\"op\":\"set\",\"field\":\"brushSize\",\"value\":\"big\"}\n",
         "line 2: brushSize: expected an integer"},
        {canvas + "{\"op\":\"set\",\"field\":\"brushAlphaStrength\",\"value\":1e300}\n",
         "line 2: brushAlphaStrength: expected a finite number"},
        {canvas + "{\"op\":\"call\",\"name\":\"DrawCircle\",\"args\":[1]}\n",
         "line 2: DrawCircle: expected 2 arguments, got 1"},
        {canvas + "{\"op\":\"call\",\"name\":\"Paint\"}\n",
         "line 2: unknown Tiskora operation \"Paint\""},
        {canvas + "{\"op\":\"set\",\"component\":\"PaintUndoManager\",\"field\":\"stackDepth\","
                  "\"value\":1}\n",
         "line 2: the canvas has no PaintUndoManager"},
        {canvas +
             "{\"op\":\"frame\",\"touches\":[{\"id\":0,\"phase\":\"lifted\",\"x\":1,\"y\":1}]}\n",
         "line 2: phase: expected began"},
        {"{\"op\":\"canvas\",\"width\":0,\"height\":4}\n", "line 1: canvas: a picture of 0 x 4"},
        {"{\"op\":\"canvas\",\"width\":100000,\"height\":100000}\n",
         "line 1: canvas: a picture of "
         "100000 x 100000 pixels is too large"},
        {"{\"op\":\"canvas\",\"width\":16384,\"height\":8192}\n", "too large"},
        {canvas + "{\"op\":\"dump\",\"buffer\":\"pixels\",\"fiel\":\"x\"}\n",
         "line 2: unknown key \"fiel\""},
    };
    for (const Case& c : cases) {
        // Names the script in a failure message, since the cases share the same expectations.
        SCOPED_TRACE(c.script);
        const RunResult result = Run(c.script);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// Hostile lines end the run with a short, clear error instead of a crash, a hang or a flood.
TEST_F(TiskoraRunTest, HostileLinesStopTheRunWithAShortError) {
    const std::string canvas = "{\"op\":\"canvas\",\"width\":8,\"height\":4}\n";
    std::string touches;
    // Builds 65 touches with distinct ids, one more than a frame may carry. The comma is put
    // before each entry except the first, which keeps the list valid JSON, so that the count is
    // what gets refused.
    for (int i = 0; i < 65; ++i) {
        touches += std::string(i == 0 ? "" : ",") + "{\"id\":" + std::to_string(i) +
                   ",\"phase\":\"began\",\"x\":1,\"y\":1}";
    }
    struct Case {
        // The trace shows this label and not the script, which can run to hundreds of thousands of
        // characters.
        const char* name;
        std::string script;
        std::string message;
    };
    // The cases sit on both sides of the limits. Nesting of 200000 is stopped by the depth limit,
    // while 60 stays under 64 and gets as far as the field's own type check. The text of 500000
    // characters fits within a line of 1048576 bytes and also fails on its type; the line of
    // 1048577 spaces is one byte too long, though blank.
    const std::vector<Case> cases{
        {"an array nested 200000 deep",
         canvas + "{\"op\":\"set\",\"field\":\"brushSize\",\"value\":" + std::string(200000, '[') +
             std::string(200000, ']') + "}\n",
         "line 2: arrays and objects nest more than 64 levels deep"},
        {"a value nested 60 deep",
         canvas + "{\"op\":\"set\",\"field\":\"brushSize\",\"value\":" + std::string(60, '[') +
             std::string(60, ']') + "}\n",
         "line 2: brushSize: expected an integer"},
        {"a huge text value",
         canvas + "{\"op\":\"set\",\"field\":\"brushSize\",\"value\":\"" +
             std::string(500000, 'x') + "\"}\n",
         "line 2: brushSize: expected an integer"},
        {"a line over 1 MiB", canvas + std::string((1 << 20) + 1, ' ') + "\n",
         "line 2: longer than 1048576 bytes"},
        {"65 touches", canvas + "{\"op\":\"frame\",\"touches\":[" + touches + "]}\n",
         "line 2: touches: 65 touches in one frame, at most 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = Run(c.script);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err.substr(0, 400);
        // The bound covers the whole error stream, so log output before the error counts towards
        // it too.
        EXPECT_LT(result.err.size(), 400u) << "the error quotes at most a short part of the value";
    }
}

// Sizes beyond the limits are refused with a warning before anything is allocated; the canvas
// stays as it was.
TEST_F(TiskoraRunTest, AHugeNewDrawingTextureIsRefused) {
    // A refused size is a warning, not a script error, so the run goes on and exits with 0. The
    // line to x = 1e14, far beyond a 32-bit integer, must also come to an end. The final dump has
    // 8 * 4 * 4 = 128 bytes, the size of the first canvas.
    const RunResult result =
        Run("{\"op\":\"canvas\",\"width\":8,\"height\":4}\n"
            "{\"op\":\"call\",\"name\":\"SetNewDrawingTexture\",\"args\":[100000,100000]}\n"
            "{\"op\":\"call\",\"name\":\"DrawLine\",\"args\":[[10,10],[1e14,3]]}\n"
            "{\"op\":\"dump\",\"buffer\":\"pixels\",\"file\":\"p.raw\"}\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("TKR: SetNewDrawingTexture: a picture of 100000 x 100000 pixels is "
                              "too large"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFile(dir_ / "p.raw").size(), 8u * 4u * 4u);
}

TEST_F(TiskoraRunTest, TheLogGoesToStandardErrorAndAnswersToStandardOutput) {
    // One script provokes both kinds of output: ClearImageWithImage draws a warning, and
    // SetNewDrawingTexture gives an answer.
    const RunResult result = Run(
        "{\"op\":\"canvas\",\"width\":8,\"height\":4,\"undoManager\":true}\n"
        "{\"op\":\"call\",\"name\":\"ClearImageWithImage\"}\n"
        "{\"op\":\"call\",\"name\":\"SetNewDrawingTexture\",\"args\":[6,5]}\n"
        "{\"op\":\"set\",\"component\":\"PaintUndoManager\",\"field\":\"stackDepth\",\"value\":0}\n"
        "{\"op\":\"dump\",\"buffer\":\"undoPixels\",\"file\":\"undo.raw\"}\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("warning: TKR: ClearImageWithImage"), std::string::npos)
        << result.err;
    // Compared whole and not searched, so a stray log line on standard output fails the test.
    EXPECT_EQ(result.out, "SetNewDrawingTexture: true\n");
    // The undo picture has taken the new size: 6 * 5 pixels of 4 bytes are 120 bytes, all 0xff,
    // which is opaque white.
    EXPECT_EQ(ReadFile(dir_ / "undo.raw"), std::string(6 * 5 * 4, '\xff'));
}

TEST_F(TiskoraRunTest, UndoAndRedoRunByNameOnTheUndoManager) {
    // The capital X marks the place for the column. The JSON keys are a small "x", so the search
    // in pressAt does not touch them.
    const std::string press = R"({"op":"frame","pointer":{"down":true,"held":true,"x":X,"y":6.5}}
{"op":"frame","pointer":{"held":true,"x":X,"y":9.5}}
{"op":"frame","pointer":{"up":true,"x":X,"y":9.5}}
)";
    auto pressAt = [&](const std::string& x) {
        std::string lines = press;
        // The search restarts at the front after each replacement, so the inserted text must not
        // contain a capital X itself, or the loop would not end.
        for (std::size_t at; (at = lines.find('X')) != std::string::npos;) {
            lines.replace(at, 1, x);
        }
        return lines;
    };
    // Deliberately cut off before the operation's name; each use below supplies the name, the
    // optional arguments and the closing brace.
    const std::string undo = R"({"op":"call","component":"PaintUndoManager","name":)";
    // Two strokes at different columns are dumped after each one, then undone and redone once. The
    // step count is 2 after the redo, becomes 3 with the valid AddStep, and stays 3 when null is
    // passed.
    const RunResult result = Run(
        R"({"op":"canvas","width":24,"height":16,"undoManager":true,"scene":{"drawMode":"Default","brushSize":2}}
{"op":"set","field":"drawEnabled","value":true}
)" + pressAt("5.5") +
        R"({"op":"dump","buffer":"pixels","file":"one.raw"}
)" + pressAt("15.5") +
        R"({"op":"dump","buffer":"pixels","file":"two.raw"}
)" + undo +
        R"("UndoLastStep"}
{"op":"dump","buffer":"pixels","file":"undone.raw"}
)" + undo +
        R"("RedoLastStep"}
{"op":"dump","buffer":"pixels","file":"redone.raw"}
)" + undo +
        R"("StepCount"}
)" + undo +
        R"("AddStep","args":[{"type":1,"drawCoordinates":[[2,2]]}]}
)" + undo +
        R"("AddStep","args":[null]}
)" + undo +
        R"("StepCount"}
)");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Without this check the two comparisons below could hold even if the second stroke, the undo
    // and the redo had no effect.
    EXPECT_NE(ReadFile(dir_ / "one.raw"), ReadFile(dir_ / "two.raw"));
    EXPECT_EQ(ReadFile(dir_ / "undone.raw"), ReadFile(dir_ / "one.raw"));
    EXPECT_EQ(ReadFile(dir_ / "redone.raw"), ReadFile(dir_ / "two.raw"));
    EXPECT_EQ(result.out, "StepCount: 2\nStepCount: 3\n");
    EXPECT_NE(result.err.find("info: TKR: ERROR IN ADDING NEW STEP!"), std::string::npos)
        << result.err;

    // A null step is merely logged and the run goes on, but a step with an unknown key is an error
    // in the script and ends it with 2.
    const RunResult badStep =
        Run("{\"op\":\"canvas\",\"width\":8,\"height\":4,\"undoManager\":true}\n" + undo +
            R"("AddStep","args":[{"kind":1}]})" + "\n");
    EXPECT_EQ(badStep.exitCode, 2);
    EXPECT_NE(badStep.err.find("line 2: AddStep: unknown step key \"kind\""), std::string::npos)
        << badStep.err;
}

// A script line with every X replaced by `value`.
std::string WithValue(std::string line, const std::string& value) {
    // `value` must not contain a capital X, because the search starts again from the front and
    // would find it each time.
    for (std::size_t at; (at = line.find('X')) != std::string::npos;) {
        line.replace(at, 1, value);
    }
    return line;
}

TEST_F(TiskoraRunTest, EveryEnumerationIsReadByNameAndByNumber) {
    // A brush whose pixels are half transparent, and a pattern, so that every mode and brush
    // property paints a picture of its own.
    auto brush = engine::MakeTexture(3, 3);
    auto pattern = engine::MakeTexture(2, 2);
    for (int i = 0; i < 9; ++i) {
        // Counts through the 3 x 3 pixels row by row. Even numbers, the corners and the centre,
        // are opaque and odd ones half transparent: i = 5 is column 2, row 1, with alpha 0.5.
        brush->SetPixel(i % 3, i / 3, {0.0f, 0.5f, 1.0f, i % 2 == 0 ? 1.0f : 0.5f});
    }
    for (int i = 0; i < 4; ++i) {
        // Column 0 is magenta and column 1 blue, so the pattern differs from the brush's own
        // colours.
        pattern->SetPixel(i % 2, i / 2, {i % 2 == 0 ? 1.0f : 0.0f, 0.0f, 1.0f, 1.0f});
    }
    ASSERT_TRUE(engine::SavePng(*brush, (dir_ / "brush.png").string()));
    ASSERT_TRUE(engine::SavePng(*pattern, (dir_ / "pattern.png").string()));
    // Goes into each script before the line under test, so that the enumeration set by that line
    // is the last one to take effect.
    const std::string brushes = R"({"op":"call","name":"SetBitmapBrush","args":[")" +
                                (dir_ / "brush.png").string() +
                                R"(","Default",true,true,[1,0,0,1],false,true,")" +
                                (dir_ / "pattern.png").string() + "\"]}\n";
    const std::string stroke = R"({"op":"set","field":"drawEnabled","value":true}
{"op":"frame","pointer":{"down":true,"held":true,"x":4.5,"y":4.5},"touches":[{"id":0,"phase":"began","x":4.5,"y":4.5}]}
{"op":"frame","pointer":{"held":true,"x":12.5,"y":6.5},"touches":[{"id":0,"phase":"moved","x":12.5,"y":6.5}]}
{"op":"frame","pointer":{"up":true,"x":12.5,"y":6.5}}
{"op":"dump","buffer":"pixels","file":"pixels.raw"}
)";
    struct Case {
        std::string line;  // sets the enumeration to X
        std::vector<std::pair<std::string, int>> values;
    };
    // The same word can have different numbers: "Default" is 0 as a drawMode but 1 as a brushMode.
    // A name therefore has to be looked up in the enumeration of its own field or argument.
    const std::vector<Case> cases{
        {R"({"op":"set","field":"drawMode","value":X})",
         {{"Default", 0}, {"CustomBrush", 1}, {"FloodFill", 2}, {"Pattern", 3}}},
        {R"({"op":"set","field":"brushMode","value":X})",
         {{"Clear", 0}, {"Default", 1}, {"Simple", 2}, {"Pattern", 3}}},
        {R"({"op":"set","field":"filterMode","value":X})", {{"Point", 0}, {"Bilinear", 1}}},
        {R"({"op":"call","name":"SetVectorBrush","args":[X,3,[0,1,0,1],null,false,true,false,false]})",
         {{"Circle", 0}}},
        {R"({"op":"call","name":"SetBitmapBrush","args":[null,X,false,true,[0,1,0,1],false,true,null]})",
         {{"Clear", 0}, {"Default", 1}, {"Simple", 2}, {"Pattern", 3}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pictures;
        for (const auto& [name, number] : c.values) {
            SCOPED_TRACE(WithValue(c.line, name));
            const std::string head =
                "{\"op\":\"canvas\",\"width\":16,\"height\":12,\"scene\":{\"brushSize\":2}}\n" +
                brushes;
            // The name is put in quotes to make it a JSON string; the second run below inserts the
            // bare number.
            const RunResult byName =
                Run(head + WithValue(c.line, "\"" + name + "\"") + "\n" + stroke);
            ASSERT_EQ(byName.exitCode, 0) << byName.err;
            // Read now, because the run by number writes to the same pixels.raw.
            const std::string picture = ReadFile(dir_ / "pixels.raw");
            const RunResult byNumber =
                Run(head + WithValue(c.line, std::to_string(number)) + "\n" + stroke);
            ASSERT_EQ(byNumber.exitCode, 0) << byNumber.err;
            EXPECT_EQ(ReadFile(dir_ / "pixels.raw"), picture);
            EXPECT_EQ(byNumber.out, byName.out);
            // The log has to match as well, so a spelling that paints the same picture but causes
            // a different warning is caught.
            EXPECT_EQ(byNumber.err, byName.err);
            pictures.push_back(picture);
        }
        // Distinct pictures are demanded just for drawMode. For the other enumerations it is
        // enough that name and number agree.
        if (c.line.find("drawMode") != std::string::npos) {
            // The numbers name the modes they stand for: each paints a picture of its own.
            std::sort(pictures.begin(), pictures.end());
            // std::unique drops only neighbouring duplicates, hence the sort. It returns the end
            // of the range exactly when no two pictures are equal.
            EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end());
        }
    }
}

TEST_F(TiskoraRunTest, NumbersWithoutANameAreKeptAndNumbersBeyond32BitsRefused) {
    const std::string canvas =
        R"({"op":"canvas","width":12,"height":12,"undoManager":true,"scene":{"brushSize":2}})"
        "\n";
    const std::string press = R"({"op":"set","field":"drawEnabled","value":true}
{"op":"frame","pointer":{"down":true,"held":true,"x":4.5,"y":4.5}}
{"op":"frame","pointer":{"held":true,"x":8.5,"y":4.5}}
{"op":"frame","pointer":{"up":true,"x":8.5,"y":4.5}}
{"op":"dump","buffer":"pixels","file":"pixels.raw"}
{"op":"call","component":"PaintUndoManager","name":"StepCount"}
)";
    // An untouched canvas: 12 * 12 pixels of 4 bytes, 576 bytes of 0xff.
    const std::string white(12 * 12 * 4, '\xff');
    // A drawing mode without a tool warns at each painting frame, paints nothing, and its press
    // is still recorded; a brush property without a meaning paints nothing.
    const RunResult mode = Run(canvas +
                               R"({"op":"set","field":"drawMode","value":7})"
                               "\n" +
                               press);
    ASSERT_EQ(mode.exitCode, 0) << mode.err;
    EXPECT_NE(mode.err.find("warning: TKR: Unknown drawing mode:7"), std::string::npos) << mode.err;
    EXPECT_EQ(ReadFile(dir_ / "pixels.raw"), white);
    EXPECT_EQ(mode.out, "StepCount: 1\n");
    // The named brush modes run from 0 to 3, so 5 is a well-formed number without a name. It is
    // accepted, and the run still exits with 0.
    const RunResult property = Run(canvas +
                                   R"({"op":"set","field":"brushMode","value":5})"
                                   "\n" +
                                   press);
    ASSERT_EQ(property.exitCode, 0) << property.err;
    EXPECT_EQ(ReadFile(dir_ / "pixels.raw"), white);
    // The lowest 32-bit value has to come through with its sign intact, as the warning that
    // repeats it shows.
    const RunResult lowest = Run(canvas +
                                 R"({"op":"set","field":"drawMode","value":-2147483648})"
                                 "\n" +
                                 press);
    EXPECT_EQ(lowest.exitCode, 0) << lowest.err;
    EXPECT_NE(lowest.err.find("Unknown drawing mode:-2147483648"), std::string::npos);

    // The first two lie one step outside the signed 32-bit range. 4294967296 is 2^32, which would
    // become 0, the number of Default, if it were cut to 32 bits. 1.5 is in range but not whole.
    for (const char* number : {"2147483648", "-2147483649", "4294967296", "1.5"}) {
        SCOPED_TRACE(number);
        const RunResult refused =
            Run(canvas + WithValue(R"({"op":"set","field":"drawMode","value":X})", number) + "\n");
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_NE(refused.err.find("line 2: drawMode: expected one of Default, CustomBrush, "
                                   "FloodFill, Pattern, or a 32-bit number"),
                  std::string::npos)
            << refused.err;
    }
}

TEST_F(TiskoraRunTest, ALayerMaskIsAnySigned32BitNumber) {
    const std::string stroke = R"({"op":"set","field":"drawEnabled","value":true}
{"op":"frame","pointer":{"down":true,"held":true,"x":4.5,"y":4.5}}
{"op":"frame","pointer":{"up":true,"x":4.5,"y":4.5}}
{"op":"dump","buffer":"pixels","file":"pixels.raw"}
)";
    const std::string white(8 * 8 * 4, '\xff');
    struct Case {
        const char* mask;
        bool hitsTheCanvas;  // the canvas is on layer 8
    };
    // Layer 8 is bit 8, value 256. As 32 bits, -1 and 4294967295 are the same mask with each bit
    // set, so both hit. -2147483648 has only bit 31, and -257 has each bit except bit 8, so both
    // miss.
    for (const Case& c : {Case{"-1", true}, Case{"256", true}, Case{"-2147483648", false},
                          Case{"4294967295", true}, Case{"-257", false}}) {
        SCOPED_TRACE(c.mask);
        const RunResult result = Run(
            WithValue(
                R"({"op":"canvas","width":8,"height":8,"scene":{"drawMode":"Default","brushSize":2,"paintLayerMask":X}})",
                c.mask) +
            "\n" + stroke);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // A press that misses the canvas leaves it white, so any difference from white means the
        // mask let the pointer through.
        EXPECT_EQ(ReadFile(dir_ / "pixels.raw") != white, c.hitsTheCanvas);
    }
    // One below the lowest signed value fits neither the signed nor the unsigned reading of 32
    // bits.
    const RunResult beyond =
        Run(R"({"op":"canvas","width":8,"height":8,"scene":{"paintLayerMask":-2147483649}})"
            "\n");
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_NE(beyond.err.find("paintLayerMask: expected a layer mask of 32 bits, signed or not"),
              std::string::npos)
        << beyond.err;
}

TEST_F(TiskoraRunTest, AReleaseUnderTwoTouchesEndsThePress) {
    // 12 x 12: a press at (1, 1), its release while two touches are down, then one touch held at
    // (9, 9): a dab there, and no line from (1, 1).
    const std::string canvas =
        R"({"op":"canvas","width":12,"height":12,"scene":{"drawMode":"Default","brushSize":1,"useAdditiveColors":false}}
{"op":"set","field":"drawEnabled","value":true}
{"op":"frame","pointer":{"down":true,"held":true,"x":1.5,"y":1.5},"touches":[{"id":0,"phase":"began","x":1.5,"y":1.5}]}
)";
    // This frame is held without being down, and its touch has moved, not begun. If the press at
    // (1, 1) were still open, this would continue it as a line.
    const std::string hold =
        R"({"op":"frame","pointer":{"held":true,"x":9.5,"y":9.5},"touches":[{"id":0,"phase":"moved","x":9.5,"y":9.5}]}
{"op":"dump","buffer":"pixels","file":"pixels.raw"}
)";
    const RunResult underTwo = Run(
        canvas +
        R"({"op":"frame","pointer":{"up":true,"x":1.5,"y":1.5},"touches":[{"id":0,"phase":"ended","x":1.5,"y":1.5},{"id":1,"phase":"moved","x":6.5,"y":2.5}]}
)" + hold);
    ASSERT_EQ(underTwo.exitCode, 0) << underTwo.err;
    const std::string picture = ReadFile(dir_ / "pixels.raw");
    // The reference picture: the same two spots painted by a release with a single touch and then
    // a fresh press, which cannot be joined.
    const RunResult alone = Run(
        canvas +
        R"({"op":"frame","pointer":{"up":true,"x":1.5,"y":1.5},"touches":[{"id":0,"phase":"ended","x":1.5,"y":1.5}]}
{"op":"frame","pointer":{"down":true,"held":true,"x":9.5,"y":9.5},"touches":[{"id":0,"phase":"began","x":9.5,"y":9.5}]}
{"op":"dump","buffer":"pixels","file":"pixels.raw"}
)");
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(picture, ReadFile(dir_ / "pixels.raw")) << "two dabs, as two separate presses give";
    // The exact count also rules out two pictures that agree because both are blank or both
    // contain a line. Red is 255, 0, 0, 255, so a painted pixel has two bytes other than 0xff,
    // giving 4 for two pixels.
    const auto painted =
        std::count_if(picture.begin(), picture.end(), [](char byte) { return byte != '\xff'; });
    EXPECT_EQ(painted, 2 * 2) << "the green and blue bytes of two red pixels";
}

TEST_F(TiskoraRunTest, HelpExplainsTheFormat) {
    // The option takes the place of the script's name, so the empty script.jsonl is not read; the
    // help has to arrive on standard output with status 0.
    const RunResult result = Run("", "--help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("{\"op\":\"canvas\""), std::string::npos);
    // No such file is in the folder. Any status other than 0 will do, as the exact code is not
    // fixed here.
    EXPECT_NE(Run("", "missing.jsonl").exitCode, 0);
}

}  // namespace
