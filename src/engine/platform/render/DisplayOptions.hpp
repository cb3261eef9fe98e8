#pragma once
#include <algorithm>
#include <cmath>

namespace cl {

class Engine;

// How the window draws the game, as the player chose it in the settings: the share of the
// screen's width and height the 3D view is drawn at (then stretched to fill it), and eco mode,
// which draws every other frame while the game runs on at its full rate.
struct DisplayOptions {
    static constexpr float kMinRenderScale = 0.5f;
    float renderScale = 1.0f;
    bool eco = false;
    // Every label's size is asked this many times larger (the player's text size; 1 to 1.5):
    // each still shrinks to fit its box, to no less than its floor at 1.
    float textScale = 1.0f;

    // A scale the window can draw at: within [kMinRenderScale, 1]; anything else (not a number
    // among them) is full size.
    static float UsableScale(float scale) {
        if (!std::isfinite(scale) || scale <= 0.0f) return 1.0f;
        return std::clamp(scale, kMinRenderScale, 1.0f);
    }
};

// The running engine's choice (a service every engine starts with, at full size and eco off),
// which the window applies and the game restores from the saved one.
DisplayOptions& DisplayOf(Engine& engine);
const DisplayOptions& DisplayOf(const Engine& engine);

}  // namespace cl
