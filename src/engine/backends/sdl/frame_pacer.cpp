/*
 * Works out the wait that keeps frames one period apart, and sums up the gaps between frame
 * starts; both classes compute from times passed in and read no clock.
 */
#include "engine/backends/sdl/frame_pacer.hpp"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double periodSeconds) : period_(std::max(periodSeconds, 0.0)) {}

double FramePacer::WaitAfterFrame(double nowSeconds) {
    // With a period of 0.020, calls at 1.000 and 1.025 return 0.020 and 0.015: the second due time
    // is 1.040 however long the work took.
    nextDue_ = started_ ? nextDue_ + period_ : nowSeconds + period_;
    started_ = true;
    if (nextDue_ <= nowSeconds) {
        nextDue_ = nowSeconds;  // late: begin at once, and count the period from here
        return 0.0;
    }
    return nextDue_ - nowSeconds;
}

void FramePacer::FramePacedByDisplay(double nowSeconds) {
    nextDue_ = nowSeconds;
    started_ = true;
}

void FrameStatistics::AddFrame(double startSeconds, bool drawn) {
    if (frames_ == 0) {
        first_ = startSeconds;
    } else {
        longest_ = std::max(longest_, startSeconds - last_);
    }
    last_ = startSeconds;
    ++frames_;
    drawn_ += drawn ? 1 : 0;
}

double FrameStatistics::MeanIntervalSeconds() const {
    // Three frames have two gaps between them, hence the division by one less.
    return frames_ > 1 ? (last_ - first_) / static_cast<double>(frames_ - 1) : 0.0;
}

}  // namespace engine
