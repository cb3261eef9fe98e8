#pragma once
#include <string>
#include <vector>

namespace cl {

class Engine;
class Gamepad;
class Keyboard;
struct DrivingInput;

// The one table of what keys and pad buttons do. Driving: arrows or W A S D steer and pedal,
// Space (pad A) brakes, H (pad X) sounds the horn while held. Every other action clicks the
// shown, interactable button whose onClick calls its operation, through the EventSystem as a
// finger on that button would: held while the key is, clicked when it comes up.
class DrivingKeys {
public:
    // Adds what the held keys and pad buttons ask to `input`, each axis kept within -1..1.
    static void Apply(const Keyboard& keys, DrivingInput& input);
    static void Apply(const Gamepad& pad, DrivingInput& input);
    // What the driver asks this frame: the devices' DrivingInput (a pad's sticks), the held
    // pad buttons and the keys.
    static DrivingInput Read(const Engine& engine);
    // Before each frame: keys and pad buttons that went down take hold of their button, those
    // that came up let go of it (and so click it). A press and release in one frame clicks.
    static void PressButtons(Engine& engine);

    // One line of the help: what it does, its keys, its pad buttons.
    struct Binding {
        std::string action;
        std::string keys;
        std::string pad;
    };
    // The level's help, or the menu's (the menu and the garage).
    static std::vector<Binding> Bindings(bool menu = false);
    // The rows that name keys only: the digits, which a pad steps through instead.
    static bool KeysOnly(const Binding& b);
    // Every operation a key or pad button clicks a button for ("Method", "Method=arg" for the
    // button whose binding carries that argument, "Method@Name" for one whose binding targets
    // the object Name, "Method@itself" and "Method@modal": see the table).
    static std::vector<std::string> Operations();
};

}  // namespace cl
