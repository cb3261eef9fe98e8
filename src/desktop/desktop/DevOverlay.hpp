#pragma once
#include <array>
#include <cstddef>

namespace cl {
class GameObject;
}

namespace coachline {

class GameHost;

// The developer overlay (F3): the scene tree with active flags and components, the game's
// static values (editable), the saved progress keys and a graph of frame times.
class DevOverlay {
public:
    explicit DevOverlay(GameHost& app) : app_(app) {}

    void Toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    void RecordFrame(float milliseconds);
    // Builds its windows into the ImGui frame when shown.
    void Draw(std::size_t drawCalls);

private:
    void DrawObject(cl::GameObject& obj);
    void DrawScene();
    void DrawStatics();
    void DrawProgress();
    void DrawFrames(std::size_t drawCalls);

    GameHost& app_;
    bool shown_ = false;
    std::array<float, 240> frames_{};
    std::size_t next_ = 0;
    std::size_t recorded_ = 0;
};

}  // namespace coachline
