/*
 * Edits UTF-8 text by whole code points and tells listeners. Type, Backspace and Replace keep the
 * old text, edit, then pass it to Changed, which calls onValueChanged only when the text differs.
 * Select and EndEdit call their own listeners without touching the text.
 */
#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {

namespace {

// Skips continuation bytes (10xxxxxx), so a two-byte é counts once.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Calls each listener with `text`; a listener may change the list or the field, so copies.
void Tell(Engine& engine, const std::vector<UiBinding>& listeners, const std::string& text) {
    const std::vector<UiBinding> copy = listeners;
    for (UiBinding b : copy) {
        // The text replaces whatever argument the binding was set up with.
        b.arg = text;
        b.Invoke(engine);
    }
}

}  // namespace

void InputField::Append(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        // Whole code points only, so a limit never splits one.
        std::size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        // A sequence cut off at the end of the input is dropped.
        if (i + len > utf8.size()) break;
        // Zero or less means no limit; with limit 3, typing "cd" after "ab" adds only the c.
        if (characterLimit > 0 && CodePoints(text) >= static_cast<std::size_t>(characterLimit)) break;
        text.append(utf8.substr(i, len));
        i += len;
    }
}

void InputField::Select() {
    // A listener may change the list; call a copy.
    const std::vector<UiBinding> listeners = onSelect;
    for (const UiBinding& b : listeners) b.Invoke(engine());
}

void InputField::Type(std::string_view utf8) {
    const std::string before = text;
    Append(utf8);
    Changed(before);
}

void InputField::Backspace() {
    if (text.empty()) return;
    const std::string before = text;
    // Steps back from the last byte over continuation bytes to the lead byte, so a whole code
    // point goes.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
    Changed(before);
}

void InputField::Replace(std::string_view utf8) {
    const std::string before = text;
    // Emptied first, so the limit counts only the new text.
    text.clear();
    Append(utf8);
    Changed(before);
}

void InputField::EndEdit() { Tell(engine(), onEndEdit, text); }

void InputField::Changed(const std::string& before) {
    if (text != before) Tell(engine(), onValueChanged, text);
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSelect", &InputField::onSelect)
        .Field("placeholder", &InputField::placeholder);
}

void InputField::LateUpdate() {
    if (placeholder) placeholder->SetEnabled(text.empty());
}

}  // namespace cl
