#pragma once
#include <vector>

namespace coachline {

// Mouse button changes for Dear ImGui, which reads only where each button stands when a frame
// begins: a press and release between two frames would never be seen. Kept in order and
// handed on one change per button per frame, so a quick click is down for one frame and up
// the next, and ImGui's buttons (the house ads' Close) take it.
class MouseButtonQueue {
public:
    static constexpr int kButtons = 5;
    void Push(int button, bool down);
    // Applies the changes due this frame to `down` (ImGuiIO::MouseDown); the rest wait.
    void Apply(bool (&down)[kButtons]);
    bool empty() const { return pending_.empty(); }

private:
    struct Change {
        int button;
        bool down;
    };
    std::vector<Change> pending_;
};

}  // namespace coachline
