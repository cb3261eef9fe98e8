#pragma once

namespace cl {
class ProgressStore;
}  // namespace cl

namespace coachline {

// Where the player's window opens: the size last left (or the game's own 1280 x 720), shrunk
// to fit the screen it opens on with room for the frame, never below a playable size. The
// size and full screen are kept in the progress store as the player leaves them.
struct WindowPlacement {
    static constexpr const char* kWidthKey = "WindowWidth";
    static constexpr const char* kHeightKey = "WindowHeight";
    static constexpr const char* kFullscreenKey = "WindowFullscreen";
    static constexpr int kSmallest[2] = {640, 360};
    // Room left round the window for its frame and the desktop's panels.
    static constexpr int kFrameMargin[2] = {16, 64};

    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    // The saved size and full screen, or these defaults where there is none (or a broken one).
    void Restore(const cl::ProgressStore& store);
    void Save(cl::ProgressStore& store) const;
    // Shrinks the size, keeping its shape, to fit a usable screen area of screenW x screenH.
    void FitInto(int screenW, int screenH);
};

}  // namespace coachline
