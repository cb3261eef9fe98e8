#pragma once
#include <string>
#include <vector>

#include "platform/input/KeyTable.hpp"

namespace cl {

class Engine;
class Gamepad;
class Keyboard;

// What the keys and pad buttons do, after the engine's KeyTable service (the game provides it
// at boot; with none, keys and pad buttons do nothing). Driving keys add to the vehicle's
// input; every other binding clicks the shown, interactable button whose onClick calls its
// operation, through the EventSystem as a finger on that button would: held while the key is,
// clicked when it comes up.
class DrivingKeys {
public:
    // Whether held actions latch now: the table's `latchKey` holds 1 in the progress store.
    static bool Latching(const Engine& engine);
    // What the keys and pad latched, kept by the engine's HeldLatches service (made by PressButtons).
    struct HeldLatches {
        std::vector<std::string> keys;  // latched keys, and pad buttons as "pad:" + name
        float throttle = 0.0f;          // the pad's latched trigger: -1, 0 or 1
        bool triggerDown = false;       // the trigger was past half at the last frame
    };
    // Adds what the held keys and pad buttons ask to `input`, each axis kept within -1..1.
    static void Apply(const KeyTable& table, const Keyboard& keys, DrivingInput& input);
    static void Apply(const KeyTable& table, const Gamepad& pad, DrivingInput& input);
    // What the driver asks this frame: the devices' DrivingInput (a pad's sticks), the held
    // pad buttons and the keys.
    static DrivingInput Read(const Engine& engine);
    // Before each frame: keys and pad buttons that went down take hold of their button, those
    // that came up let go of it (and so click it). A press and release in one frame clicks.
    // While holds latch, a press of a latching key or pad button (or the pad's trigger past
    // half) flips its latch; the latches are dropped once latching is off.
    static void PressButtons(Engine& engine);

    // One line of the help: what it does, its keys, its pad buttons.
    struct Binding {
        std::string action;
        std::string keys;
        std::string pad;
        bool keysOnly = false;  // the places' keys, which a pad steps through instead
    };
    // The lines of one help page (a bit of KeyTable's `pages`), in table order.
    static std::vector<Binding> Help(const KeyTable& table, unsigned page);
    // Every operation a key or pad button clicks a button for ("Method", "Method=arg",
    // "Method@Name", "Method@itself", "Method@modal": see KeyTable::Press), and the places' and
    // lists' methods.
    static std::vector<std::string> Operations(const KeyTable& table);
};

}  // namespace cl
