#pragma once
#include <optional>
#include <string_view>

#include "platform/input/Keyboard.hpp"

namespace cl {

// The buttons of a game controller held down, by the names SDL gives them ("a", "b", "x",
// "y", "back", "start", "leftshoulder", "dpup", ...). The desktop window feeds its pad's
// button events here as it feeds keys to the Keyboard, with the same edges.
class Gamepad {
public:
    void Set(std::string_view button, bool down);
    bool Held(std::string_view button) const { return buttons_.Held(button); }
    bool PressedThisFrame(std::string_view button) const { return buttons_.PressedThisFrame(button); }
    bool ReleasedThisFrame(std::string_view button) const { return buttons_.ReleasedThisFrame(button); }
    bool CancelledThisFrame(std::string_view button) const { return buttons_.CancelledThisFrame(button); }
    const std::set<std::string, std::less<>>& pressedThisFrame() const { return buttons_.pressedThisFrame(); }
    void ReleaseAll() { buttons_.ReleaseAll(); }
    void BeginFrame() { buttons_.BeginFrame(); }

    // The SDL name of a pad button written in any case; nullopt for no such button.
    static std::optional<std::string_view> Canonical(std::string_view name);
    // How the help names a button to a player ("A", "Start", "D-pad up").
    static std::string_view Label(std::string_view button);

    // A pad button was pressed since the screen was last touched: the on-screen driving
    // controls stay out of the way until a finger (or the mouse) comes back.
    bool inUse = false;

private:
    Keyboard buttons_;  // the same held set and edges, under the pad's names
};

}  // namespace cl
