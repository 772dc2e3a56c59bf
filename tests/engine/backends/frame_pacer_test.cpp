// Frame pacing of the desktop loop, on made-up clock readings.
#include "engine/backends/sdl/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FramePacer, FramesAreDueOnePeriodApartAndALateFrameRestartsTheSchedule) {
    struct Step {
        double frameDoneAt;  // seconds
        double wait;         // the pacer's answer
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const double p = 0.01;
    // Frames are due on a fixed grid, so lateness is taken off the next wait: done at 0.0102 with
    // the next due at 0.020, the wait is 0.0098. In the last case 0.035 is past the due time
    // 0.020, so the grid restarts there; the next frames are due at 0.045 and 0.055, which leaves
    // 0.009 and 0.008.
    const Case cases[] = {
        {"quick frames wait for the rest of their period",
         {{0.000, p}, {0.0102, 0.0098}, {0.0205, 0.0095}}},
        {"a frame that takes a whole period does not wait", {{0.0, p}, {0.020, 0.0}, {0.030, 0.0}}},
        {"a late frame starts the next at once and does not hurry the ones after",
         {{0.0, p}, {0.035, 0.0}, {0.036, 0.009}, {0.047, 0.008}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FramePacer pacer(p);
        double clock = 0.0;
        for (const Step& step : c.steps) {
            clock = step.frameDoneAt;
            EXPECT_NEAR(pacer.WaitAfterFrame(clock), step.wait, 1e-9) << "at " << clock;
            clock += step.wait;
        }
    }
}

TEST(FramePacer, APresentPacedByTheDisplayRestartsTheSchedule) {
    engine::FramePacer pacer(0.01);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.0), 0.01, 1e-9);
    // The display's time becomes the new start, so the next frame is due at 0.037, 0.007 after
    // 0.030.
    pacer.FramePacedByDisplay(0.027);
    EXPECT_NEAR(pacer.WaitAfterFrame(0.030), 0.007, 1e-9);
}

TEST(FrameStatistics, CountsDrawnFramesAndMeasuresTheIntervals) {
    engine::FrameStatistics stats;
    // Without frames there is no interval to divide by, and the mean is 0.
    EXPECT_EQ(stats.MeanIntervalSeconds(), 0.0);
    stats.AddFrame(1.00, true);
    stats.AddFrame(1.02, false);
    stats.AddFrame(1.03, false);
    stats.AddFrame(1.06, true);
    // Four frames have three intervals, 0.02, 0.01 and 0.03, with a mean of 0.02. Frames that were
    // not drawn count in them too.
    EXPECT_EQ(stats.Frames(), 4);
    EXPECT_EQ(stats.DrawnFrames(), 2);
    EXPECT_NEAR(stats.MeanIntervalSeconds(), 0.02, 1e-9);
    EXPECT_NEAR(stats.LongestIntervalSeconds(), 0.03, 1e-9);
}

}  // namespace
