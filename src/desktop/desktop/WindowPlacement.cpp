/*
 * Carries the window's size and full screen flag between runs through the progress store, and
 * shrinks the size to the screen. Restore takes a stored size only as a pair within limits, and
 * Save writes back only what differs.
 */
#include "desktop/WindowPlacement.hpp"

#include <algorithm>
#include <cmath>

#include "platform/store/ProgressStore.hpp"

namespace coachline {

namespace {
constexpr int kLargest = 16384;
}  // namespace

void WindowPlacement::Restore(const cl::ProgressStore& store) {
    const int w = store.GetInt(kWidthKey);
    const int h = store.GetInt(kHeightKey);
    // One side out of range rejects both, so a stored width is never paired with a default height;
    // full screen is read regardless.
    if (w >= kSmallest[0] && h >= kSmallest[1] && w <= kLargest && h <= kLargest) {
        width = w;
        height = h;
    }
    fullscreen = store.GetInt(kFullscreenKey) == 1;
}

void WindowPlacement::Save(cl::ProgressStore& store) const {
    if (store.GetInt(kWidthKey) != width) store.SetInt(kWidthKey, width);
    if (store.GetInt(kHeightKey) != height) store.SetInt(kHeightKey, height);
    if ((store.GetInt(kFullscreenKey) == 1) != fullscreen) store.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
}

void WindowPlacement::FitInto(int screenW, int screenH) {
    const int roomW = screenW - kFrameMargin[0];
    const int roomH = screenH - kFrameMargin[1];
    // Cross-multiplied in 64 bits, so the comparison needs no rounding.
    if (roomW <= 0 || roomH <= 0 || (width <= roomW && height <= roomH)) return;
    // The tighter side takes all the room it has, the other follows the shape.
    const bool heightBinds = static_cast<long long>(roomH) * width < static_cast<long long>(roomW) * height;
    const double shape = static_cast<double>(width) / height;
    // On a 1280 x 720 screen the room is 1264 x 656; 1280 x 720 is bound by height and becomes
    // 1166 x 656.
    const int w = heightBinds ? static_cast<int>(std::lround(roomH * shape)) : roomW;
    const int h = heightBinds ? roomH : static_cast<int>(std::lround(roomW / shape));
    // The smallest size is applied last, so it wins over both the room and the shape.
    width = std::max(kSmallest[0], w);
    height = std::max(kSmallest[1], h);
}

}  // namespace coachline
