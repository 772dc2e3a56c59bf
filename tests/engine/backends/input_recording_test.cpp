/*
 * Writes input frames to a file of JSON lines, loads them again and compares the two, then feeds
 * the parser lines that are malformed, out of range or far too big. A line is parsed by itself
 * with ParseFrameLine, while InputReplay::Load applies the same kind of checks to a file and puts
 * the number of the bad line into its error. The last test covers the command line options of the
 * desktop program, which include recording and replaying.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/desktop_options.hpp"
#include "engine/backends/sdl/input_recording.hpp"
#include "engine/core/text_limits.hpp"

namespace {

TEST(InputRecording, FramesSurviveARecordAndReplayExactly) {
    engine::InputFrame frame;
    // The pointer values are down, held, up and position. Neither 0.1 nor the 1/3 below has an
    // exact binary form, so the text must carry enough digits to bring back the very same float.
    frame.pointer = {true, true, false, {12.25f, 0.1f}};
    frame.touches = {{0, engine::TouchPhase::Began, {1.5f, 2.5f}},
                     {3, engine::TouchPhase::Canceled, {1.0f / 3.0f, 700.0f}}};
    frame.keysDown = {engine::Key::P};
    frame.keysHeld = {engine::Key::P};
    const auto path = std::filesystem::temp_directory_path() / "fp_recording_test.jsonl";
    {
        // The inner block ends the recorder's life before the file is loaded, so the replay does
        // not read a file that is still being written.
        engine::InputRecorder recorder(path);
        ASSERT_TRUE(recorder.IsOpen());
        recorder.Write(frame);
        // A frame without input still has to take its line. If it were dropped, the later frames
        // of a replay would come too early.
        recorder.Write({});
    }
    std::string error;
    auto replay = engine::InputReplay::Load(path, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->FrameCount(), 2u);
    const engine::InputFrame back = replay->Next();
    EXPECT_EQ(back.touches, frame.touches);
    EXPECT_EQ(back.pointer.position, frame.pointer.position);
    EXPECT_TRUE(back.pointer.down && back.pointer.held && !back.pointer.up);
    EXPECT_EQ(back.keysDown, frame.keysDown);
    std::filesystem::remove(path);
}

TEST(InputRecording, ReadsTiskoraRunScriptsAndNamesTheBadLine) {
    struct Case {
        const char* line;
        bool frame;
        const char* error;
    };
    // An op other than "frame" gives neither a frame nor an error, so scripts may hold other
    // commands. The ids lie just outside 32 bits: 4294967297 is 2^32 + 1 and would turn into 1 if
    // it were cut, and -2147483649 is one below the smallest value. 1e300 fits a double but not a
    // float.
    const Case cases[] = {
        {R"({"op":"frame","touches":[{"id":1,"phase":"moved","x":3,"y":4}]})", true, ""},
        {R"({"op":"frame","pointer":{"down":true,"x":1,"y":2}})", true, ""},
        {R"({"op":"frame","touches":[{"id":1,"phase":"canceled","x":3,"y":4}]})", true, ""},
        {R"({"op":"canvas","width":8,"height":8})", false, ""},
        {R"({"op":"frame","touches":[{"id":1,"phase":"wobbled"}]})", false, "unknown touch phase"},
        {R"({"op":"frame","pointer":{"down":"yes"}})", false, "true or false"},
        {R"(not json)", false, "not a JSON object"},
        {R"({"op":"frame","touches":[{"id":4294967297,"phase":"moved","x":3,"y":4}]})", false,
         "must fit 32 bits"},
        {R"({"op":"frame","touches":[{"id":-2147483649,"phase":"moved","x":3,"y":4}]})", false,
         "must fit 32 bits"},
        {R"({"op":"frame","touches":[{"id":1,"phase":"moved","x":1e300,"y":4}]})", false,
         "outside the range"},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::ParseFrameLine(c.line);
        // The error has to stay short whatever the line holds, so it cannot simply repeat the
        // input.
        EXPECT_LT(parsed.error.size(), 300u) << c.line;
        EXPECT_EQ(parsed.frame.has_value(), c.frame) << c.line;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.line << ": " << parsed.error;
    }
    const auto path = std::filesystem::temp_directory_path() / "fp_recording_bad.jsonl";
    std::ofstream(path) << R"({"op":"frame"})"
                        << "\n\n"
                        << R"({"op":"frame","touches":5})"
                        << "\n";
    std::string error;
    EXPECT_FALSE(engine::InputReplay::Load(path, error));
    EXPECT_NE(error.find(":3:"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// Hostile lines are refused before anything walks them: nesting, length and touch counts.
TEST(InputRecording, RefusesHugeLinesWithAShortError) {
    // A parser that calls itself for each bracket could run out of stack on 200000 levels, so the
    // depth has to be checked before such a walk.
    const std::string deep =
        R"({"op":"frame","touches":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::string touches;
    // Makes 65 touches, one more than the limit, each of them valid, so that only their number can
    // be the reason for refusal.
    for (int i = 0; i < 65; ++i) {
        touches += std::string(i == 0 ? "" : ",") + R"({"id":)" + std::to_string(i) +
                   R"(,"phase":"began","x":1,"y":1})";
    }
    const std::string tooMany = R"({"op":"frame","touches":[)" + touches + "]}";
    // The unknown phase is 5000 characters long, which would break the length limit below if the
    // error quoted it in full.
    const std::string longPhase =
        R"({"op":"frame","touches":[{"id":1,"phase":")" + std::string(5000, 'x') + R"("}]})";
    struct Case {
        std::string line;
        const char* error;
    };
    const Case cases[] = {
        {deep, "more than 64 levels deep"},
        {tooMany, "65 touches in one frame, at most 64"},
        {std::string(engine::kMaxJsonLineBytes + 1, ' '), "longer than"},
        {longPhase, "unknown touch phase"},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::ParseFrameLine(c.line);
        EXPECT_FALSE(parsed.frame);
        // Cuts the text shown on failure, in case the error is the very thing that grew too long.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error.substr(0, 300);
        EXPECT_LT(parsed.error.size(), 300u);
    }

    const auto path = std::filesystem::temp_directory_path() / "fp_recording_long.jsonl";
    std::ofstream(path) << R"({"op":"frame"})"
                        << "\n"
                        << std::string(engine::kMaxJsonLineBytes + 10, ' ') << "\n";
    std::string error;
    EXPECT_FALSE(engine::InputReplay::Load(path, error));
    EXPECT_NE(error.find(":2: longer than"), std::string::npos) << error;
    std::filesystem::remove(path);
}

TEST(DesktopOptions, ParsesEveryOptionAndRejectsBadValues) {
    const auto good = engine::ParseDesktopOptions({"--headless", "--size", "640x400", "--frames",
                                                   "12", "--fixed-dt", "0.02", "--screenshot",
                                                   "a.png", "--replay", "r.jsonl"});
    // Stops here on an error, because fixedDt is dereferenced below and is only filled in when its
    // option was read.
    ASSERT_EQ(good.error, "");
    EXPECT_TRUE(good.options.headless);
    EXPECT_EQ(good.options.width, 640);
    EXPECT_EQ(good.options.height, 400);
    EXPECT_EQ(good.options.frames, 12);
    EXPECT_FLOAT_EQ(*good.options.fixedDt, 0.02f);
    EXPECT_EQ(good.options.screenshotFile, "a.png");
    const auto defaults = engine::ParseDesktopOptions({});
    EXPECT_EQ(defaults.options.width, 1280);
    EXPECT_EQ(defaults.options.height, 800);
    // 16384 x 4096 is 67108864 pixels, exactly 64 x 1024 x 1024, so the limit itself is allowed.
    // One more row, 4097, is refused.
    const auto largest = engine::ParseDesktopOptions({"--size", "16384x4096"});
    EXPECT_EQ(largest.error, "") << "64 M pixels is the limit, not beyond it";
    EXPECT_NE(engine::ParseDesktopOptions({"--size", "16384x4097"}).error.find("at most 16384"),
              std::string::npos);
    // Each list breaks one rule. 16385 is one over the limit for a side, 16384x8192 has legal
    // sides but too many pixels, and 100000x100000 makes 10^10, more than 32 bits hold. NaN is no
    // time step, --frames lacks its value, and recording and replaying exclude each other.
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--size", "640"},
                                                                 {"--size", "0x10"},
                                                                 {"--size", "16385x10"},
                                                                 {"--size", "16384x8192"},
                                                                 {"--size", "100000x100000"},
                                                                 {"--frames", "-1"},
                                                                 {"--fixed-dt", "nan"},
                                                                 {"--frames"},
                                                                 {"--record", "x", "--replay", "x"},
                                                                 {"--wat"}}) {
        EXPECT_NE(engine::ParseDesktopOptions(bad).error, "") << bad[0];
    }
}

}  // namespace
