/*
 * Turns pointer, touch and simulated presses into button and slider events. Raw input is queued by
 * Post and handed on by DispatchPosted; the Pointer methods keep the pointer's own state and
 * forward to the Touch methods under kPointerId, so both share one path. The shared state is
 * fingers_, whose entries remember the control they landed on, and a button's pressed flag is
 * worked out from it. Releases end in Lift, which decides between a latch, a plain release and a
 * click. BeginFrame clears the per-frame flags and deltas, so it has to run before a frame's input
 * is dispatched.
 */
#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/ui/ScreenLayout.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {

namespace {

// The rect is x, y, width, height, with the far edges excluded: x = 100 and width 50 takes 100 but
// not 150, so two touching rects never both claim a point.
bool Contains(const glm::vec4& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w; }

template <class C>
bool Usable(const C* c) {
    return c && !c->destroyed() && c->isActiveAndEnabled() && c->interactable;
}

// The control drawn last under the point: a button or a slider.
Component* TopControlAt(const Engine& engine, Vec2 p) {
    Component* top = nullptr;
    for (GameObject* o : ShownInDrawOrder(engine)) {
        Component* control = nullptr;
        if (auto* b = o->GetComponent<Button>(); Usable(b))
            control = b;
        else if (auto* s = o->GetComponent<Slider>(); Usable(s))
            control = s;
        // An unusable control is skipped before the hit test, so it does not shield a usable one
        // beneath it.
        if (!control) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (rt && Contains(rt->ScreenRect(engine.screen.width, engine.screen.height), p)) top = control;
    }
    return top;
}

void DragTo(const Engine& engine, Slider& s, Vec2 p) {
    auto* rt = s.gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const glm::vec4 r = rt->ScreenRect(engine.screen.width, engine.screen.height);
    // A rect at x = 100, 200 wide, touched at 150 gives t = 0.25, so a range of 0 to 10 is set to
    // 2.5. Beyond either end the clamp holds it, and a rect without width gives minValue rather
    // than a division by zero.
    const float t = r.z > 0.0f ? std::clamp((p.x - r.x) / r.z, 0.0f, 1.0f) : 0.0f;
    s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}

}  // namespace

// Runs the onClick handlers, or returns false with the first reason found in `why` and runs none.
// On success `why` is left empty.
bool EventSystem::Click(Button& button, std::string& why) {
    const std::string path = button.gameObject().Path();
    if (button.destroyed())
        why = "button '" + path + "' is destroyed";
    else if (!button.gameObject().activeInHierarchy())
        why = "button '" + path + "' is not shown";
    else if (!button.enabled())
        why = "the Button on '" + path + "' is disabled";
    else if (!button.interactable)
        why = "button '" + path + "' is not interactable";
    else
        why.clear();
    if (!why.empty()) return false;
    // A handler may load a scene or rebuild the button's list; call a copy.
    const std::vector<UiBinding> handlers = button.onClick;
    for (const UiBinding& b : handlers) b.Invoke(engine_);
    return true;
}

void EventSystem::PointerDown(Vec2 p) {
    pointer_.position = p;
    pointer_.pressedAt = p;
    pointer_.down = true;
    pointer_.pressedThisFrame = true;
    TouchDown(kPointerId, p);
}

void EventSystem::PointerMove(Vec2 p) {
    // Added up before position is overwritten, so several moves in a frame count together: x going
    // 10, 14, 20 gives 4 + 6 = 10.
    pointer_.delta += p - pointer_.position;
    pointer_.position = p;
    TouchMove(kPointerId, p);
}

void EventSystem::PointerUp(Vec2 p) {
    pointer_.position = p;
    pointer_.down = false;
    pointer_.releasedThisFrame = true;
    TouchUp(kPointerId, p);
}

// The result points into fingers_, so adding or erasing a finger can invalidate it. Code that runs
// handlers copies what it needs out of the finger first.
EventSystem::Finger* EventSystem::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.touch.id == id) return &f;
    return nullptr;
}

// Bound fingers, meaning simulated holds and latches, are left out: no real touch is behind them.
bool EventSystem::Touching(int id) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.id == id && !f.bound; });
}

std::vector<Touch> EventSystem::touches() const {
    std::vector<Touch> out;
    for (const Finger& f : fingers_)
        if (!f.bound) out.push_back(f.touch);
    return out;
}

void EventSystem::RefreshPressed(Button& b) {
    // Pressed while some finger that landed on it is still over it.
    b.pressed = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.button == &b && f.over; });
}

namespace {

void Tell(Engine& engine, const std::vector<UiBinding>& bindings) {
    // A handler may load a scene or rebuild the list; call a copy.
    const std::vector<UiBinding> handlers = bindings;
    for (const UiBinding& h : handlers) h.Invoke(engine);
}

// Over the button's own rect: a control drawn over it does not take a held button away.
bool Over(const Engine& engine, const Button& b, Vec2 p) {
    const auto* rt = b.gameObject().GetComponent<RectTransform>();
    return rt && Contains(rt->ScreenRect(engine.screen.width, engine.screen.height), p);
}

}  // namespace

void EventSystem::TouchDown(int id, Vec2 p) {
    // A second down for an id still held means its up was missed; the old press is released
    // without a click.
    if (FindFinger(id)) Lift(id, p, false);
    if (auto* pad = engine_.Service<Gamepad>()) pad->inUse = false;
    Finger f{{id, p, true, Vec2{0.0f}, p}, nullptr, nullptr};
    Component* top = TopControlAt(engine_, p);
    if (auto* b = dynamic_cast<Button*>(top); b && Unlatch(*b)) {
        // The press that lets go of a latch is spent on it: the finger holds nothing.
        fingers_.push_back(f);
        return;
    }
    if (auto* b = dynamic_cast<Button*>(top)) {
        f.button = b;
        f.over = true;
    } else if (auto* s = dynamic_cast<Slider*>(top)) {
        f.slider = s;
        // The press comes before the value it sets, as the settings panel expects.
        Tell(engine_, s->onPointerDown);
        // Checked again because the handler just told may have disabled or destroyed the slider.
        if (Usable(s)) DragTo(engine_, *s, p);
    }
    // Added before the button's handlers run, so that they find this finger already holding it.
    fingers_.push_back(f);
    if (auto* b = dynamic_cast<Button*>(top)) {
        b->pressed = true;
        Tell(engine_, b->onPointerDown);
    }
}

void EventSystem::TouchMove(int id, Vec2 p) {
    Finger* f = FindFinger(id);
    if (!f || f->bound) return;
    f->touch.delta += p - f->touch.position;
    f->touch.position = p;
    // Copied now because the handlers told below may change fingers_ and leave f dangling.
    Ref<Button> held = f->button;
    Ref<Slider> dragged = f->slider;
    if (Button* b = held.get()) {
        // With keepsFinger the press survives sliding outside the rect for as long as the button
        // is usable.
        const bool over = Usable(b) && (b->keepsFinger || Over(engine_, *b, p));
        if (over != f->over) {
            f->over = over;
            RefreshPressed(*b);
            // Sliding off lets go of the control; sliding back takes hold again.
            Tell(engine_, over ? b->onPointerDown : b->onPointerUp);
        }
    }
    if (Slider* s = dragged.get(); s && Usable(s)) DragTo(engine_, *s, p);
}

void EventSystem::TouchUp(int id, Vec2 p) {
    Finger* f = FindFinger(id);
    if (!f || f->bound) return;
    // Brings `over` up to date with the release point first. If that slides the finger off,
    // TouchMove sends onPointerUp and Lift then finds nothing to release.
    TouchMove(id, p);
    Lift(id, p, true);
}

// Ends a finger's hold. `click` is false when the press is being cancelled: the button still gets
// onPointerUp, but neither latches nor clicks.
void EventSystem::Lift(int id, Vec2 p, bool click) {
    Finger* f = FindFinger(id);
    if (!f) return;
    const Ref<Button> held = f->button;
    const Ref<Slider> dragged = f->slider;
    const bool over = f->over;
    const bool bound = f->bound;
    if (!bound) {
        lifted_.push_back(f->touch);
        lifted_.back().position = p;
    }
    if (Button* b = held.get(); b && click && over && !bound && b->latches && DrivingKeys::Latching(engine_)) {
        // Latched: the finger goes, its hold stays until the next press on the button.
        f->touch.id = nextLatch_--;
        f->bound = true;
        f->latch = true;
        return;
    }
    // Erased before RefreshPressed so it no longer counts; the button stays pressed if another
    // finger is still over it.
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
    if (Slider* s = dragged.get(); s && Usable(s) && !bound) DragTo(engine_, *s, p);
    Button* b = held.get();
    if (!b || !over) return;
    RefreshPressed(*b);
    Tell(engine_, b->onPointerUp);
    // A real finger clicks only if the button is still topmost at the release point, so a
    // keepsFinger button released outside its rect gets onPointerUp alone. A bound finger has no
    // meaningful position and skips that test.
    if (!click || (!bound && ButtonAt(p) != b)) return;
    std::string why;
    if (!Click(*b, why)) engine_.log().Info("press ignored: " + why);
}

// Holds the button without a touch. Being bound, the entry is ignored by TouchMove and TouchUp, so
// LetGo is what normally ends it.
void EventSystem::HoldButton(int id, Button& button) {
    if (FindFinger(id)) Lift(id, Vec2{0.0f}, false);
    Finger f{{id, Vec2{0.0f}, true, Vec2{0.0f}, Vec2{0.0f}}, &button, nullptr};
    f.over = true;
    f.bound = true;
    fingers_.push_back(f);
    button.pressed = true;
    Tell(engine_, button.onPointerDown);
}

bool EventSystem::Unlatch(const Button& b) {
    for (const Finger& f : fingers_)
        if (f.latch && f.button.get() == &b) {
            // Lifted with click set, so ending a latch sends onPointerUp and then onClick. The
            // loop must stop here, since Lift erases from the vector being walked.
            Lift(f.touch.id, Vec2{0.0f}, true);
            return true;
        }
    return false;
}

bool EventSystem::Latched(const Button& b) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.latch && f.button.get() == &b; });
}

std::optional<Touch> EventSystem::HolderOf(const Button& b) const {
    // A finger that slid off still counts as the holder, because `over` is not looked at.
    for (const Finger& f : fingers_)
        if (!f.bound && f.button.get() == &b) return f.touch;
    return std::nullopt;
}

void EventSystem::LetGo(int id, bool click) {
    Finger* f = FindFinger(id);
    // Real touches are refused here; they end through TouchUp.
    if (!f || !f->bound) return;
    Lift(id, Vec2{0.0f}, click);
}

// Searches usable shown buttons for an onClick binding to `method`; a null `arg` accepts any
// argument. If several match, the one drawn last wins.
Button* EventSystem::ButtonCalling(std::string_view method, const Arg* arg) const {
    Button* found = nullptr;
    for (GameObject* o : ShownInDrawOrder(engine_)) {
        auto* b = o->GetComponent<Button>();
        if (!Usable(b)) continue;
        for (const UiBinding& h : b->onClick)
            if (h.method == method && (!arg || h.arg == *arg)) found = b;
    }
    return found;
}

void EventSystem::Post(Phase phase, int id, Vec2 p) { posted_.push_back({phase, id, p}); }

void EventSystem::DispatchPosted() {
    std::vector<Posted> batch;
    // Swapped out so that anything posted by a handler during dispatch lands in posted_, not in
    // the list being walked.
    batch.swap(posted_);
    std::vector<int> landed;  // fingers that went down in this batch
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const Posted& e = batch[i];
        const bool justLanded = std::find(landed.begin(), landed.end(), e.id) != landed.end();
        // With down, move, up for one finger in a batch, the down and move run now and the up
        // waits. Everything after it waits too, whichever finger it belongs to, so the order is
        // kept.
        if (justLanded && e.phase != Phase::Move) {
            // Its up (or a new down) comes next frame, after the frame has seen it held.
            posted_.insert(posted_.end(), batch.begin() + static_cast<std::ptrdiff_t>(i), batch.end());
            return;
        }
        const bool pointer = e.id == kPointerId;
        switch (e.phase) {
            case Phase::Down:
                landed.push_back(e.id);
                if (pointer)
                    PointerDown(e.p);
                else
                    TouchDown(e.id, e.p);
                break;
            case Phase::Move:
                if (pointer)
                    PointerMove(e.p);
                else
                    TouchMove(e.id, e.p);
                break;
            case Phase::Up:
                if (pointer)
                    PointerUp(e.p);
                else
                    TouchUp(e.id, e.p);
                break;
        }
    }
}

Button* EventSystem::ButtonAt(Vec2 p) const { return dynamic_cast<Button*>(TopControlAt(engine_, p)); }

Component* EventSystem::ControlAt(Vec2 p) const { return TopControlAt(engine_, p); }

void EventSystem::BeginFrame() {
    pointer_.pressedThisFrame = false;
    pointer_.releasedThisFrame = false;
    pointer_.delta = Vec2{0.0f};
    for (Finger& f : fingers_) {
        f.touch.pressedThisFrame = false;
        f.touch.delta = Vec2{0.0f};
    }
    lifted_.clear();
    // A latch lasts only while its button can be pressed again, and while latching is on.
    const bool latching = DrivingKeys::Latching(engine_);
    // Ids are gathered first because Lift erases from fingers_. These latches end without a click.
    std::vector<int> stale;
    for (const Finger& f : fingers_)
        if (f.latch && (!latching || !Usable(f.button.get()))) stale.push_back(f.touch.id);
    for (int id : stale) Lift(id, Vec2{0.0f}, false);
}

}  // namespace cl
