/*
 * Sleeps up to steady-clock deadlines one period apart.
 */
#include "desktop/FramePacer.hpp"

#include <thread>

namespace coachline {

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))),
      next_(Clock::now() + period_) {}

void FramePacer::Wait() {
    const Clock::time_point now = Clock::now();
    if (now < next_) {
        std::this_thread::sleep_until(next_);
        // Stepping from the old deadline, not from the wake-up time, keeps oversleep from adding
        // up.
        next_ += period_;
    } else {
        // Keeps a long stall from being followed by a burst of unslept frames.
        next_ = now + period_;
    }
}

}  // namespace coachline
