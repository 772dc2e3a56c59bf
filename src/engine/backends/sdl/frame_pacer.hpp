#pragma once

namespace engine {

// Keeps frames to a steady rate by telling the loop how long to wait after each frame's work.
// Frames are due one period apart from the first; a frame that comes late starts the schedule
// again from its own time instead of hurrying the next ones to catch up.
class FramePacer {
  public:
    explicit FramePacer(double periodSeconds);

    // Called when a frame's work is done at `nowSeconds`: the seconds to wait before the next
    // frame begins (0 when it is already due).
    double WaitAfterFrame(double nowSeconds);
    // The display has just paced the frame itself (a present that waited for vsync): the next
    // frame is due at once, and the schedule goes on from `nowSeconds`.
    void FramePacedByDisplay(double nowSeconds);

    double PeriodSeconds() const { return period_; }

  private:
    double period_;
    double nextDue_ = 0.0;
    bool started_ = false;
};

// Frame intervals of a run, for the closing report of the desktop program.
class FrameStatistics {
  public:
    // One frame that began at `startSeconds`; `drawn` when it drew and presented a picture.
    void AddFrame(double startSeconds, bool drawn);
    long Frames() const { return frames_; }
    long DrawnFrames() const { return drawn_; }
    double MeanIntervalSeconds() const;
    double LongestIntervalSeconds() const { return longest_; }

  private:
    long frames_ = 0;
    long drawn_ = 0;
    double first_ = 0.0;
    double last_ = 0.0;
    double longest_ = 0.0;
};

}  // namespace engine
