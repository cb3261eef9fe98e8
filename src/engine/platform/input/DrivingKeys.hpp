#pragma once

namespace cl {

class Engine;
class Keyboard;
struct DrivingInput;

// The keys that drive: arrows or W A S D steer and pedal, Space brakes, H sounds the
// horn, E works the engine. The one place a key becomes a driving action.
class DrivingKeys {
public:
    // Adds what the held keys ask to `input`, each axis kept within -1..1.
    static void Apply(const Keyboard& keys, DrivingInput& input);
    // What the driver asks this frame: the devices' DrivingInput (a gamepad) and the keys.
    static DrivingInput Read(const Engine& engine);
};

}  // namespace cl
