/*
 * Keeps the pad's held buttons and edges in a Keyboard under the pad's own names, and notes when
 * the pad comes into use. One table serves both name lookups.
 */
#include "platform/input/Gamepad.hpp"

#include <algorithm>
#include <cctype>

namespace cl {

namespace {

struct PadButton {
    std::string_view name;   // SDL_GameControllerGetStringForButton
    std::string_view label;  // on the help panel
};

constexpr PadButton kPadButtons[] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "Left stick press"},
    {"rightstick", "Right stick press"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void Gamepad::Set(std::string_view button, bool down) {
    // Asked before the button is stored, so only a new press counts; a repeated down leaves inUse
    // alone.
    if (down && !buttons_.Held(button)) inUse = true;
    buttons_.Set(button, down);
}

std::optional<std::string_view> Gamepad::Canonical(std::string_view name) {
    // "DPUP" gives "dpup", a view into the table that outlives the argument.
    for (const PadButton& b : kPadButtons)
        if (SameIgnoringCase(b.name, name)) return b.name;
    return std::nullopt;
}

std::string_view Gamepad::Label(std::string_view button) {
    for (const PadButton& b : kPadButtons)
        if (b.name == button) return b.label;
    // An unlisted name is its own label, valid only while the caller's text lives.
    return button;
}

}  // namespace cl
