#pragma once

namespace cl {

// What a driver asks of the vehicle kit for one physics step.
struct VehicleInput {
    float throttle = 0.0f;  // -1 reverse .. 1 full ahead; against the motion it brakes first
    float steer = 0.0f;     // -1 full left .. 1 full right, of the lock allowed at the speed
    float brake = 0.0f;     // 0 .. 1
    bool horn = false;
    bool keySteer = false;  // steered by a key or the on-screen controls: the kit shapes it (keyLockGain, ...)
};

}  // namespace cl
