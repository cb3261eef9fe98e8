#pragma once
#include <chrono>

namespace coachline {

// Keeps a loop at no more than a given rate, on top of the display's vsync (which a
// virtual display may not have).
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond);
    // Sleeps until the next frame's slot; a late frame starts the count again.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point next_;
};

}  // namespace coachline
