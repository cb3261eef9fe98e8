/*
 * Routes typed text to one focused input field: a press picks it, Type and Backspace act on it,
 * and Submit or a press elsewhere ends the edit.
 */
#include "desktop/TextEntry.hpp"

#include <vector>

#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {

bool Usable(const cl::InputField* f) { return f && !f->destroyed() && f->isActiveAndEnabled() && f->interactable; }

}  // namespace

cl::InputField* TextEntry::focused() {
    cl::InputField* f = focused_.get();
    // A field destroyed or disabled since the last call loses focus here, without EndEdit.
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
        // No break: where fields overlap, the last collected wins. Right and bottom edges are
        // excluded.
        if (p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w) hit = field;
    }
    if (hit != focused()) {
        // Must precede the assignment, since Submit clears focused_.
        Submit();
        focused_ = hit;
        if (hit) hit->Select();
    }
    return hit != nullptr;
}

void TextEntry::Type(std::string_view utf8) {
    if (cl::InputField* f = focused()) f->Type(utf8);
}

void TextEntry::Backspace() {
    if (cl::InputField* f = focused()) f->Backspace();
}

void TextEntry::Submit() {
    cl::InputField* f = focused();
    // Cleared first, so focused() is already null while EndEdit runs.
    focused_ = nullptr;
    if (f) f->EndEdit();
}

}  // namespace coachline
