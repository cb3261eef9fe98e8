/*
 * Turns key events into a set of held keys plus per-frame edges. Set takes one event, ReleaseAll
 * ends every hold at once, and BeginFrame empties the edges but leaves the held keys alone.
 * BeginFrame therefore has to run before a frame's events are fed, or it would wipe their edges
 * before anything reads them.
 */
#include "platform/input/Keyboard.hpp"

#include <algorithm>
#include <cctype>

namespace cl {

namespace {

// SDL's names of the keys a game may bind (SDL_GetScancodeName).
constexpr std::string_view kKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Return", "Escape", "Backspace", "Tab", "Space",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/", "CapsLock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
    "F9", "F10", "F11", "F12", "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End",
    "PageDown", "Right", "Left", "Down", "Up", "Numlock", "Keypad /", "Keypad *", "Keypad -", "Keypad +", "Keypad Enter",
    "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9",
    "Keypad 0", "Keypad .", "Left Ctrl", "Left Shift", "Left Alt", "Right Ctrl", "Right Shift", "Right Alt",
};

// Sizes are compared first, so std::equal cannot read past the end of b. The casts matter because
// std::tolower is undefined for a negative char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void Keyboard::Set(std::string_view key, bool down) {
    if (down == Held(key)) return;  // a held key's repeats are not new presses
    if (down) {
        held_.emplace(key);
        pressed_.emplace(key);
        // A key pressed again in the frame of a ReleaseAll is a real press, so its cancel is
        // withdrawn; its release edge stays.
        if (auto it = cancelled_.find(key); it != cancelled_.end()) cancelled_.erase(it);
    } else {
        // The check at the top proves the key is in held_, so find cannot return end() here.
        held_.erase(held_.find(key));
        released_.emplace(key);
    }
}

void Keyboard::ReleaseAll() {
    for (const std::string& k : held_) {
        released_.insert(k);
        cancelled_.insert(k);
    }
    held_.clear();
}

void Keyboard::BeginFrame() {
    pressed_.clear();
    released_.clear();
    cancelled_.clear();
}

std::optional<std::string_view> Keyboard::Canonical(std::string_view name) {
    for (std::string_view k : kKeyNames)
        if (SameIgnoringCase(k, name)) return k;
    return std::nullopt;
}

}  // namespace cl
