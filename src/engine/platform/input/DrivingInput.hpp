#pragma once

namespace cl {

// What the driver asks of the vehicle this frame, from keys, a gamepad or a scenario.
// The desktop backend refills it before every frame; headless runs leave it at rest.
struct DrivingInput {
    float throttle = 0;  // -1 reverse .. 1 full ahead
    float steer = 0;     // -1 left .. 1 right
    bool brake = false;
    bool horn = false;
    bool engine = false;  // held: the engine start/stop key
};

}  // namespace cl
