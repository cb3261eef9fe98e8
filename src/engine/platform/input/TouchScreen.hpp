#pragma once
#include <vector>

#include "platform/Math.hpp"

namespace cl {

// The fingers on a phone's screen this frame. A desktop has none and is not mobile: its
// mouse is the EventSystem's pointer.
struct TouchScreen {
    struct Touch {
        int fingerId = 0;
        Vec2 position{0.0f};  // screen pixels from the top left
        Vec2 delta{0.0f};     // moved since the last frame
    };
    bool mobile = false;
    std::vector<Touch> touches;
};

}  // namespace cl
