#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/DrivingInput.hpp"

namespace cl {

// What every key and pad button does: plain data that the game hands the engine at boot (the
// engine's KeyTable service) and that DrivingKeys reads before each frame and in each physics
// step, so a binding changed while the game runs takes effect at once. Keys are SDL scancode
// names ("Space", "Keypad Enter"), pad buttons SDL controller names ("a", "dpup").
// `pages` says which help pages list a row: a bit each, the game's to number.
struct KeyTable {
    using Names = std::vector<std::string>;

    // A driving axis: each pair of keys pushes it to `values[0]`, then `values[1]` while held
    // (an empty name in a pair is no key: a remapped way may leave its pair half bound).
    // The pad moves it with a stick or a trigger, which only the help names.
    struct Axis {
        std::string action;
        float DrivingInput::*axis = nullptr;
        std::array<float, 2> values{};
        std::vector<std::array<std::string, 2>> keys;
        std::string padLabel;
        unsigned pages = 0;
        bool latches = false;  // its keys latch while holds do (`latchKey`); the pad's trigger too
    };
    // A vehicle action held while a key or pad button is (the brake, the horn).
    struct Hold {
        std::string action;
        Names keys;
        Names pad;
        bool DrivingInput::*flag = nullptr;
        unsigned pages = 0;
        bool latches = true;  // latches while holds do (`latchKey`)
    };
    // A button on screen: a key or pad button clicks the top-most shown, usable button whose
    // onClick calls one of `operations`. An operation is "Method", "Method=arg" (the binding
    // carries that argument) or "Method@Name" (its target is the object so named); "@itself" is
    // a button that hides itself, "@modal" one that hides the whole-screen panel it lies on.
    // Panel rows are tried before the others, so a key several rows name works the panel shown.
    struct Press {
        std::string action;
        Names keys;
        Names pad;
        Names operations;
        bool panel = false;
        unsigned pages = 0;
    };
    // Keys that choose by place, the first key the first place: each clicks the button calling
    // `operation` with its place as the argument, else presses the button at its place in the
    // first list of `lists` that shows one. Keys only: a pad steps through the lists instead.
    struct Places {
        Names keys;
        std::string operation;
        std::string action;      // the help's line for the operation
        std::string listAction;  // and for the lists
        unsigned pages = 0;
    };
    // A key or pad button that steps through the shown list from the place last pressed there.
    struct Step {
        std::string key;
        std::string pad;
        int step = 0;
    };

    std::vector<Axis> axes;
    std::vector<Hold> holds;
    std::vector<Press> presses;
    Places places;
    // Lists of buttons, each the buttons calling any of its methods, in draw order.
    std::vector<Names> lists;
    std::vector<Step> steps;
    std::string stepsAction;  // the help's line for the steps, listed with the places
    unsigned stepsPages = 0;
    // A progress key: while it holds 1, held actions latch: the first press holds them on and the
    // next lets go (the holds, the latching axes' keys, and on-screen buttons marked `latches`).
    // Read at every press, so a change applies at once.
    std::string latchKey;

    // While set (a list of bindings waits for the key or pad button to bind), keys and pad
    // buttons press no button and drive nothing: the one pressed is the list's to take.
    bool listening = false;

    enum class Device { Keys, Pad };
    // Puts `name` in place `slot` of the keys (or pad buttons) of the row whose action is
    // `action`, a hold or a button's row; a slot past the end adds one. False when no such row.
    bool Rebind(std::string_view action, Device device, std::size_t slot, std::string name);
};

}  // namespace cl
