#include "desktop/TextEntry.hpp"

#include <vector>

#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {

bool Usable(const cl::InputField* f) { return f && !f->destroyed() && f->isActiveAndEnabled() && f->interactable; }

std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

cl::InputField* TextEntry::focused() {
    cl::InputField* f = focused_.get();
    if (f && !Usable(f)) {
        focused_ = nullptr;
        return nullptr;
    }
    return f;
}

bool TextEntry::PointerDown(cl::Vec2 p, int w, int h) {
    cl::InputField* hit = nullptr;
    for (cl::GameObject* o : order_.Collect(engine_)) {
        auto* field = o->GetComponent<cl::InputField>();
        auto* rt = o->GetComponent<cl::RectTransform>();
        if (!Usable(field) || !rt) continue;
        const glm::vec4 r = rt->ScreenRect(w, h);
        if (p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w) hit = field;
    }
    if (hit != focused()) {
        Submit();
        focused_ = hit;
        if (hit)
            for (const cl::UiBinding& b : hit->onSelect) b.Invoke(engine_);
    }
    return hit != nullptr;
}

void TextEntry::Type(std::string_view utf8) {
    cl::InputField* f = focused();
    if (!f) return;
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
        if (i + len > utf8.size()) break;
        if (f->characterLimit > 0 && CodePoints(f->text) >= static_cast<std::size_t>(f->characterLimit)) break;
        f->text.append(utf8.substr(i, len));
        i += len;
    }
}

void TextEntry::Backspace() {
    cl::InputField* f = focused();
    if (!f || f->text.empty()) return;
    std::size_t end = f->text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(f->text[end]) & 0xC0) == 0x80) --end;
    f->text.erase(end);
}

void TextEntry::Submit() {
    cl::InputField* f = focused();
    focused_ = nullptr;
    if (!f) return;
    // A listener may change the list or the field; call copies.
    const std::vector<cl::UiBinding> listeners = f->onEndEdit;
    const std::string text = f->text;
    for (cl::UiBinding b : listeners) {
        b.arg = text;
        b.Invoke(engine_);
    }
}

}  // namespace coachline
