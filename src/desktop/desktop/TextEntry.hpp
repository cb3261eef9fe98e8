#pragma once
#include <string_view>

#include "desktop/UiDrawOrder.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"

namespace cl {
class Engine;
class InputField;
}  // namespace cl

namespace coachline {

// Typing into the game's input fields: a press focuses the field under it, keys edit its
// text within its character limit, and Enter, a press elsewhere or losing the field ends
// the edit, calling its end-of-edit bindings with the text.
class TextEntry {
public:
    explicit TextEntry(cl::Engine& engine) : engine_(engine) {}

    // True when the press landed on a field (which is now focused).
    bool PointerDown(cl::Vec2 pixel, int screenWidth, int screenHeight);
    void Type(std::string_view utf8);
    void Backspace();
    void Submit();
    // The focused field, if it is still shown and interactable.
    cl::InputField* focused();

private:
    cl::Engine& engine_;
    UiDrawOrder order_;
    cl::Ref<cl::InputField> focused_;
};

}  // namespace coachline
