#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace coachline {

// Frame stats' pass times (COACHLINE_FRAME_STATS_PASSES=1): the wall time of each whole pass
// of a frame (the sun's map, each camera, the UI, the swap), with glFinish before and after so
// the time is the pass's own and not the queue's. Off by default: finishing the pipeline at each
// pass boundary slows the frame it measures.
class PassClock {
public:
    void Enable(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Finishes what is queued and starts the clock (nothing when off).
    void Start();
    // Finishes the pass and adds its time since Start to `name`'s total.
    void Stop(std::string_view name);
    // One frame drawn: every pass's mean is over these.
    void EndFrame();
    // Forgets what was measured, so warm-up frames are left out.
    void Reset();
    // "pass times over N frames: NAME MEAN ms (in K frames), ..."; each mean is over the frames
    // the pass ran in, in the order the passes first ran.
    std::string Report() const;

private:
    struct Pass {
        std::string name;
        double totalMs = 0.0;
        int frames = 0;
        int lastFrame = -1;
    };
    std::vector<Pass> passes_;
    std::chrono::steady_clock::time_point start_{};
    int frame_ = 0;
    bool enabled_ = false;
};

}  // namespace coachline
