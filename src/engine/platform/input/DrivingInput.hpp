#pragma once

namespace cl {

// What the driver asks of the vehicle this frame. As a service it holds what devices other
// than the keyboard ask (the desktop refills it from a gamepad's sticks and triggers before
// every frame; headless runs leave it at rest); DrivingKeys::Read adds the keys and the pad's
// held buttons.
struct DrivingInput {
    float throttle = 0;  // -1 reverse .. 1 full ahead
    float steer = 0;     // -1 left .. 1 right
    bool brake = false;
    bool horn = false;
    bool steerKey = false;  // the steer comes from a key held, all or nothing
};

}  // namespace cl
