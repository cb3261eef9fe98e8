/*
 * Hands queued button changes on frame by frame: Push appends them in arrival order, and Apply
 * consumes the front of the queue until some button would change twice.
 */
#include "desktop/MouseButtonQueue.hpp"

#include <algorithm>
#include <iterator>

namespace coachline {

void MouseButtonQueue::Push(int button, bool down) {
    if (button < 0 || button >= kButtons) return;
    pending_.push_back({button, down});
}

void MouseButtonQueue::Apply(bool (&down)[kButtons]) {
    bool changed[kButtons] = {};
    auto it = pending_.begin();
    for (; it != pending_.end(); ++it) {
        if (changed[it->button]) break;  // its second change is next frame's
        // Repeating the state a button already has is used up without counting as its change.
        if (down[it->button] != it->down) changed[it->button] = true;
        down[it->button] = it->down;
    }
    pending_.erase(pending_.begin(), it);
}

}  // namespace coachline
