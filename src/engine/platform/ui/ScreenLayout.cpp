/*
 * Takes a snapshot of the UI as it lies on a screen of a given size and puts into words what would
 * trouble a player there. The constructor walks the shown objects in draw order and sorts them
 * into touch elements, plain pictures and texts; Faults then judges those lists without laying
 * anything out again. The lists hold bare pointers to scene objects, so the objects must outlive
 * the layout, and a change in the scene needs a new one.
 */
#include "platform/ui/ScreenLayout.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/Engine.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/TextFit.hpp"
#include "platform/ui/TextMeasure.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/OnScreenControls.hpp"

namespace cl {

namespace {

// Rects and their sums are not whole pixels; less than this is no overlap and no overhang.
constexpr float kSlack = 0.5f;
// Two controls closer than this, in pixels of the 720-line reference, read as one: a thumb
// meant for one touches the other.
constexpr float kThumbGap = 4.0f;
constexpr float kReferenceLines = 720.0f;

// The nearest canvas wins, the object's own included, so a nested canvas overrules the one around
// it. Null when there is none; the callers then fall back to sorting order 0 and 720 lines.
const Canvas* CanvasOf(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

// Takes null, so a GetComponent result can go straight in. A control that is not interactable
// fails here, and its image may then count as a picture that hides others.
template <class C>
bool Usable(const C* c) {
    return c && !c->destroyed() && c->isActiveAndEnabled() && c->interactable;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* o = b->parent(); o; o = o->parent())
        if (o == a) return true;
    return false;
}

// Negative on an axis where the rects lie apart: spans 0 to 100 and 90 to 150 give 10, while 0 to
// 100 and 120 to 150 give -20.
glm::vec2 Overlap(const glm::vec4& a, const glm::vec4& b) {
    return {std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x), std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y)};
}

bool Intersect(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec2 o = Overlap(a, b);
    return o.x > kSlack && o.y > kSlack;
}

glm::vec4 Grown(const glm::vec4& r, float by) { return {r.x - by, r.y - by, r.z + 2 * by, r.w + 2 * by}; }

std::string Pixels(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string Span(const glm::vec4& r) {
    return "x " + Pixels(r.x) + " to " + Pixels(r.x + r.z) + ", y " + Pixels(r.y) + " to " + Pixels(r.y + r.w);
}

std::string Quote(const GameObject& o) { return "'" + o.Path() + "'"; }

// The camera's part of the screen as the desktop draws it: whole pixels, inside the screen.
glm::vec4 ViewportRect(const Camera& cam, int width, int height) {
    const glm::vec4 vp = glm::clamp(cam.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    const float x = std::round(vp.x * static_cast<float>(width));
    const float y = std::round(vp.y * static_cast<float>(height));
    const float w = std::min(std::round(vp.z * static_cast<float>(width)), static_cast<float>(width) - x);
    const float h = std::min(std::round(vp.w * static_cast<float>(height)), static_cast<float>(height) - y);
    // Viewports measure y from the bottom, rects from the top. On 1280x720, {0.75, 0.75, 0.25,
    // 0.25} gives x 960, y 540 and 320x180, so the top is 720 - 540 - 180 = 0: the top right
    // corner.
    return {x, static_cast<float>(height) - y - h, w, h};
}

bool CoversScreen(const glm::vec4& r, int width, int height) {
    return r.x <= kSlack && r.y <= kSlack && r.x + r.z >= static_cast<float>(width) - kSlack &&
           r.y + r.w >= static_cast<float>(height) - kSlack;
}

}  // namespace

std::vector<GameObject*> ShownInDrawOrder(const Engine& engine) {
    struct Entry {
        int order;
        GameObject* obj;
    };
    std::vector<Entry> entries;
    std::vector<GameObject*> stack;
    const auto roots = engine.Roots();
    // The stack hands back the last pushed first, so roots and, below, children go on in reverse
    // to come off in scene order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an object here drops its whole subtree, since children are pushed only further
        // down.
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        const Canvas* canvas = CanvasOf(*o);
        entries.push_back({canvas ? canvas->sortingOrder : 0, o});
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    // A stable sort keeps scene order among equals: canvases A, B, C with orders 0, 10, 0 come out
    // as A, C, B.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<GameObject*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.obj);
    return out;
}

ScreenLayout::ScreenLayout(const Engine& engine, int width, int height)
    : width_(width), height_(height), safe_(engine.screen.safeArea) {
    const std::vector<GameObject*> shown = ShownInDrawOrder(engine);
    const float grow = DisplayOf(engine).textScale;
    // A steering wheel is an Image, so the wheels are gathered first; the pass over the rects can
    // then tell them from pictures wherever their OnScreenControls stands in the order.
    std::set<const GameObject*> wheels;
    for (const GameObject* o : shown)
        if (auto* controls = o->GetComponent<OnScreenControls>(); controls && controls->isActiveAndEnabled())
            if (Image* wheel = controls->wheel.get()) wheels.insert(&wheel->gameObject());

    // Cameras draw first, the UI over them.
    for (const GameObject* o : shown) {
        const auto* cam = o->GetComponent<Camera>();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        const glm::vec4 r = ViewportRect(*cam, width, height);
        // A view over the whole screen is the backdrop that controls are meant to lie on; kept as
        // an inset, it would make each of them a fault.
        if (r.z <= 0.0f || r.w <= 0.0f || CoversScreen(r, width, height)) continue;
        elements_.push_back({o, Kind::Inset, r, 0});
    }
    for (std::size_t order = 0; order < shown.size(); ++order) {
        const GameObject* o = shown[order];
        const auto* rt = o->GetComponent<RectTransform>();
        if (!rt || rt->destroyed()) continue;
        // The shown list asks only whether objects are active, so those of a disabled canvas are
        // still in it and must be passed over here.
        if (const Canvas* canvas = CanvasOf(*o); canvas && !canvas->enabled()) continue;
        const glm::vec4 r = rt->ScreenRect(width, height);
        // Comes before the empty-rect test below, so a text whose box has no size still reaches
        // the fit check.
        if (const auto* text = o->GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
            const Canvas* canvas = CanvasOf(*o);
            const float reference =
                canvas && canvas->referenceResolution.y > 0.0f ? canvas->referenceResolution.y : 720.0f;
            texts_.push_back({text, r, static_cast<float>(height) / reference, grow});
        }
        if (r.z <= 0.0f || r.w <= 0.0f) continue;
        const auto* button = o->GetComponent<Button>();
        const bool control = Usable(button) || Usable(o->GetComponent<Slider>()) ||
                             Usable(o->GetComponent<InputField>()) || wheels.count(o) > 0;
        if (!control) {
            if (const auto* image = o->GetComponent<Image>(); image && image->isActiveAndEnabled() && image->color.a > 0)
                pictures_.push_back({o, Kind::Control, r, order});
            continue;
        }
        // A whole-screen button with no click handler only catches touches. As a Surface it is
        // spared the overlap checks but puts the controls drawn before it out of reach; with a
        // handler it stays a Control.
        const bool catcher = Usable(button) && button->onClick.empty() && CoversScreen(r, width, height);
        elements_.push_back({o, catcher ? Kind::Surface : Kind::Control, r, order});
    }
}

// Pictures and plain texts are not searched and give null. The pointer is into this layout's own
// list and must not outlive it.
const ScreenLayout::Element* ScreenLayout::Find(const GameObject& object) const {
    for (const Element& e : elements_)
        if (e.object == &object) return &e;
    return nullptr;
}

std::vector<std::string> ScreenLayout::Faults(const TextMeasure* measure) const {
    std::vector<std::string> faults;
    const std::string screen = std::to_string(width_) + "x" + std::to_string(height_);

    // Controls drawn before the last whole-screen surface lie under it: no finger reaches them.
    std::size_t firstReachable = 0;
    // The last surface decides: with A, B, a surface and C in the list, firstReachable becomes 3
    // and only C is checked.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].kind == Kind::Surface) firstReachable = i + 1;
    std::vector<const Element*> controls;
    std::vector<const Element*> insets;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        // Insets stand at the front of the list, so holding them to firstReachable as well would
        // lose them whenever a surface is shown.
        if (elements_[i].kind == Kind::Inset) insets.push_back(&elements_[i]);
        if (elements_[i].kind == Kind::Control && i >= firstReachable) controls.push_back(&elements_[i]);
    }

    // A finger reaches no control under the notch or the gesture bar.
    const float x0 = static_cast<float>(safe_.left), y0 = static_cast<float>(safe_.top);
    const float x1 = static_cast<float>(width_ - safe_.right), y1 = static_cast<float>(height_ - safe_.bottom);
    const bool inset = !(safe_ == Screen::Insets{});
    for (const Element* c : controls) {
        const glm::vec4& r = c->rect;
        if (r.x < x0 - kSlack || r.y < y0 - kSlack || r.x + r.z > x1 + kSlack || r.y + r.w > y1 + kSlack)
            faults.push_back(Quote(*c->object) + " leaves the " + screen + " screen" + (inset ? "'s safe area" : "") +
                             " (" + Span(r) + ")");
    }
    const float h = static_cast<float>(height_);
    // The margin grows with the screen: 4 - 0.5 = 3.5 at 720 lines, 6 - 0.5 = 5.5 at 1080.
    const float gap = kThumbGap * h / kReferenceLines - kSlack;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Element& a = *controls[i];
            const Element& b = *controls[j];
            // A control may sit on the one it belongs to, as a lock over its item.
            if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            if (Intersect(a.rect, b.rect)) {
                const glm::vec2 o = Overlap(a.rect, b.rect);
                faults.push_back(Quote(*a.object) + " and " + Quote(*b.object) + " overlap by " + Pixels(o.x) + "x" +
                                 Pixels(o.y) + " px at " + screen);
            } else if (Intersect(Grown(a.rect, gap), b.rect)) {
                faults.push_back(Quote(*a.object) + " and " + Quote(*b.object) + " are less than " +
                                 Pixels(kThumbGap) + " px apart at " + screen);
            }
        }
    }
    // A picture drawn after a control hides it, unless it is part of the control or holds it.
    for (const Element* c : controls)
        for (const Element& p : pictures_)
            if (p.order > c->order && !IsAncestor(c->object, p.object) && !IsAncestor(p.object, c->object) &&
                Intersect(p.rect, c->rect))
                faults.push_back(Quote(*p.object) + " is drawn over " + Quote(*c->object) + " at " + screen);
    for (const Element* view : insets)
        for (const Element* c : controls)
            if (Intersect(view->rect, c->rect))
                faults.push_back(Quote(*c->object) + " covers part of the view of " + Quote(*view->object) + " at " +
                                 screen);
    if (!measure) return faults;
    for (const ShownText& t : texts_) {
        const Vec2 box{t.rect.z, t.rect.w};
        // The floor in screen pixels: a font size of 20 at scale 1.5 may shrink to 12 canvas
        // pixels, so 18 here.
        const float smallest = TextFit::Smallest(t.text->fontSize, t.scale);
        // As the window asks for it: grown by the player's text size, shrunk to fit down to its floor.
        const float pixels = static_cast<float>(t.text->fontSize) * t.scale * std::max(t.grow, 1.0f);
        // Fit gives 0 when the text overflows even at the floor; having to shrink is no fault.
        if (TextFit::Fit(t.text->text, pixels, smallest, t.text->bold, box, *measure) > 0.0f) continue;
        faults.push_back(Quote(t.text->gameObject()) + " cannot fit \"" + t.text->text + "\" in its " +
                         Pixels(box.x) + "x" + Pixels(box.y) + " px box at " + screen + ", even at " +
                         Pixels(smallest) + " px");
    }
    return faults;
}

// Writes `out` only on success, so the caller's insets survive bad input. "50,0,40,21" sets left
// 50, top 0, right 40 and bottom 21.
bool ParseSafeArea(std::string_view text, Screen::Insets& out) {
    Screen::Insets read;
    int* into[] = {&read.left, &read.top, &read.right, &read.bottom};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at == end || *at != ',') return false;
            ++at;
        }
        // from_chars skips no leading spaces and reports a number too large for an int, so " 5"
        // and "99999999999" both fail. A minus sign parses and is caught by the range check.
        const auto [next, ec] = std::from_chars(at, end, *into[i]);
        if (ec != std::errc{} || next == at || *into[i] < 0 || *into[i] > 1000) return false;
        at = next;
    }
    if (at != end) return false;
    out = read;
    return true;
}

}  // namespace cl
