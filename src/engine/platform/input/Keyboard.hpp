#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace cl {

// The keys held down, by the names SDL gives their scancodes ("W", "Space", "Left",
// "Escape", "Left Shift"). The desktop window and a scenario's `keyboard` feed it the
// same events, so what a key does is the same in both.
class Keyboard {
public:
    void Set(std::string_view key, bool down);
    bool Held(std::string_view key) const { return held_.contains(key); }
    // Went down, or up, since the last frame began.
    bool PressedThisFrame(std::string_view key) const { return pressed_.contains(key); }
    bool ReleasedThisFrame(std::string_view key) const { return released_.contains(key); }
    // Every key that went down since the last frame began, by name.
    const std::set<std::string, std::less<>>& pressedThisFrame() const { return pressed_; }
    // Lets go of every key (the window lost focus, a text field took the keys). Such a release
    // is also cancelled this frame: a button the key held is let go without being pressed.
    void ReleaseAll();
    bool CancelledThisFrame(std::string_view key) const { return cancelled_.contains(key); }
    // Called at the start of each frame: clears the per-frame edges.
    void BeginFrame();

    // The SDL name of a key written in any case ("space" is "Space"); nullopt for no key.
    static std::optional<std::string_view> Canonical(std::string_view name);

private:
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> pressed_;
    std::set<std::string, std::less<>> released_;
    std::set<std::string, std::less<>> cancelled_;
};

}  // namespace cl
