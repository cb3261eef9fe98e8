/*
 * Turns keyboard and gamepad state into two things: the driving input of the frame, and presses on
 * the UI buttons that the key table ties to keys. PressButtons first updates the latches, then
 * finds a reachable button for each name that went down and holds it with a finger belonging to
 * that name, until the name comes up. Read starts from what the devices ask, then adds pad buttons
 * and keys, taking latching rows from the latches while that mode is on. Both work from the same
 * KeyTable service, and its listening flag stops driving input and new presses while a key is
 * being bound.
 */
#include "platform/input/DrivingKeys.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/ScreenLayout.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {

namespace {

// A finger of its own for every key and pad button the table names, so what one holds is let
// go by the same key.
constexpr int kKeyFingers = -1000;
// A name's finger is the base minus its place, so the third pad button is -2002. The key and pad
// ranges stay apart as long as there are no more than 1000 distinct keys.
constexpr int kPadFingers = -2000;

using PressNames = KeyTable::Names KeyTable::Press::*;

// Names the table holds, once each, in table order: the key or pad button's finger is its place.
std::vector<std::string_view> Distinct(const KeyTable& table, PressNames field, bool keys) {
    // The views point into the table's strings, so the result must not outlive the table or a
    // change to its names. A name used by several rows keeps its first place, which gives it one
    // finger.
    std::vector<std::string_view> out;
    const auto add = [&out](std::string_view k) {
        if (!k.empty() && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    };
    for (const KeyTable::Press& row : table.presses)
        for (const std::string& k : row.*field) add(k);
    if (keys)
        for (const std::string& k : table.places.keys) add(k);
    for (const KeyTable::Step& s : table.steps) add(keys ? s.key : s.pad);
    return out;
}

// Where the keys reach: the shown objects in draw order, and from which place on no whole-screen
// surface (a dialog's blocker) lies over them.
struct Reach {
    std::vector<GameObject*> shown;
    std::size_t from = 0;
    const GameObject* modal = nullptr;  // the top-most surface, if any
};

// A later surface of equal or higher order replaces the earlier one, so the top-most wins. Its
// order serves as an index into the shown objects, and searches start at the surface itself. With
// no surface they start at 0 and cover everything shown.
Reach Reachable(const Engine& engine) {
    Reach r;
    r.shown = ShownInDrawOrder(engine);
    const ScreenLayout layout(engine, engine.screen.width, engine.screen.height);
    for (const ScreenLayout::Element& e : layout.elements())
        if (e.kind == ScreenLayout::Kind::Surface && e.order >= r.from) {
            r.from = e.order;
            r.modal = e.object;
        }
    return r;
}

bool Usable(const Button* b) { return b && !b->destroyed() && b->isActiveAndEnabled() && b->interactable; }

// Walks up from the parent, so an object does not count as its own ancestor.
bool IsAncestor(const GameObject* a, const GameObject& b) {
    for (const GameObject* o = b.parent(); o; o = o->parent())
        if (o == a) return true;
    return false;
}

// One operation of the table, parsed: see KeyTable::Press.
struct Wanted {
    // The method and target are views into the operation's text, which has to live as long as this
    // does; a text argument is a copy.
    std::string_view method;
    std::optional<Arg> arg;
    std::string_view target;
};

// "Open=3@modal" gives method "Open", the integer argument 3 and target "modal". The target is cut
// off first, so an '=' after the '@' belongs to the target.
Wanted Parse(std::string_view op) {
    Wanted w;
    const std::size_t at = op.find('@');
    if (at != std::string_view::npos) {
        w.target = op.substr(at + 1);
        op = op.substr(0, at);
    }
    const std::size_t eq = op.find('=');
    w.method = op.substr(0, eq);
    if (eq == std::string_view::npos) return w;
    const std::string text(op.substr(eq + 1));
    // One leading minus is allowed, so "-2" becomes an integer while "-" and "2a" stay text. The
    // digits must fit an int, because std::stoi throws when they do not.
    const std::string_view digits = text.starts_with('-') ? std::string_view(text).substr(1) : std::string_view(text);
    const bool number =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    w.arg = number ? Arg{std::stoi(text)} : Arg{text};
    return w;
}

bool Calls(const Button& b, const UiBinding& h, const Wanted& w, const Reach& reach) {
    // An operation without an argument matches the method whatever argument the binding carries;
    // with one, the two must be equal.
    if (h.method != w.method || (w.arg && !(h.arg == *w.arg))) return false;
    if (w.target.empty()) return true;
    const GameObject* target = h.target.get();
    if (!target) return false;
    if (w.target == "itself") return target == &b.gameObject();
    // The binding has to act on the top-most surface and the button has to sit inside it, so a
    // button elsewhere that acts on the same dialog does not match.
    if (w.target == "modal") return target == reach.modal && IsAncestor(target, b.gameObject());
    return target->name == w.target;
}

// The top-most shown, usable button that a finger could reach and whose onClick does `op`.
Button* ButtonCalling(const Reach& reach, std::string_view op) {
    const Wanted w = Parse(op);
    // The loop goes on after a match, because later objects are drawn on top and the last match is
    // the one wanted.
    Button* found = nullptr;
    for (std::size_t i = reach.from; i < reach.shown.size(); ++i) {
        auto* b = reach.shown[i]->GetComponent<Button>();
        if (!Usable(b)) continue;
        for (const UiBinding& h : b->onClick)
            if (Calls(*b, h, w, reach)) found = b;
    }
    return found;
}

// The buttons of the first list that shows any, each one a finger on its middle would press (a
// lock over an item, or the buy button on the lock, counts as the item).
std::vector<Button*> ListShown(const KeyTable& table, const Reach& reach, const EventSystem& ui, const Engine& engine,
                               int& list) {
    // Lists are tried in table order and the first with a button to show wins outright; buttons of
    // two lists are not mixed. When none has any, list is left as the caller set it.
    for (std::size_t l = 0; l < table.lists.size(); ++l) {
        const KeyTable::Names& methods = table.lists[l];
        std::vector<Button*> out;
        for (std::size_t i = reach.from; i < reach.shown.size(); ++i) {
            GameObject* o = reach.shown[i];
            auto* b = o->GetComponent<Button>();
            auto* rt = o->GetComponent<RectTransform>();
            if (!Usable(b) || !rt) continue;
            const bool listed = std::any_of(b->onClick.begin(), b->onClick.end(), [&](const UiBinding& h) {
                return std::find(methods.begin(), methods.end(), h.method) != methods.end();
            });
            if (!listed) continue;
            const glm::vec4 r = rt->ScreenRect(engine.screen.width, engine.screen.height);
            // The rectangle is x, y, width and height, so {100, 40, 60, 20} is probed at (130,
            // 50). An item whose middle is covered by an unrelated button is dropped, and the
            // remaining ones close up, which shifts their indexes.
            const Button* top = ui.ButtonAt({r.x + r.z / 2, r.y + r.w / 2});
            if (top && (top == b || IsAncestor(o, top->gameObject()))) out.push_back(b);
        }
        if (!out.empty()) {
            list = static_cast<int>(l);
            return out;
        }
    }
    return {};
}

// The list's button at `index`, or a step from the one last pressed there; the place follows.
Button* ListButton(const KeyTable& table, const Reach& reach, EventSystem& ui, const Engine& engine,
                   std::optional<int> index, int step) {
    int list = -1;
    const std::vector<Button*> shown = ListShown(table, reach, ui, engine, list);
    if (shown.empty()) return nullptr;
    // One remembered place per list, kept in the event system so it lasts between key presses; -1
    // means nothing was pressed there yet.
    std::vector<int>& places = ui.keyPlaces;
    if (places.size() <= static_cast<std::size_t>(list)) places.resize(static_cast<std::size_t>(list) + 1, -1);
    int& place = places[static_cast<std::size_t>(list)];
    const int last = static_cast<int>(shown.size()) - 1;
    // With five items, a first step forward lands on 0 and a first step back on 4. From 4 another
    // step forward stays at 4, as steps do not wrap. If the list has shrunk to three since place 6
    // was pressed, a step back gives 5, clamped to 2.
    int to = 0;
    if (index)
        to = *index;
    else if (place < 0)
        to = step > 0 ? 0 : last;
    else
        to = std::clamp(place + step, 0, last);
    // A direct index past the end presses nothing and leaves the remembered place alone.
    if (to < 0 || to > last) return nullptr;
    place = to;
    return shown[static_cast<std::size_t>(to)];
}

// What a key (or pad button) that went down takes hold of: a row's button, panels' rows first;
// a place's button or the shown list's; a step through the list.
struct Context {
    // These are references to the caller's objects, so a Context is good for one lookup and must
    // not be stored.
    const KeyTable& table;
    const Reach& reach;
    EventSystem& ui;
    const Engine& engine;
};

// A row that names the key but finds no reachable button does not end the search; later rows, then
// places, then steps get their turn. That lets one key do different things on different screens.
// Within a row the operations are tried in their order.
Button* ButtonFor(const Context& c, std::string_view name, PressNames field, bool keys) {
    for (const bool panels : {true, false})
        for (const KeyTable::Press& row : c.table.presses) {
            if (row.panel != panels) continue;
            const KeyTable::Names& names = row.*field;
            if (std::find(names.begin(), names.end(), name) == names.end()) continue;
            for (const std::string& op : row.operations)
                if (!op.empty())
                    if (Button* b = ButtonCalling(c.reach, op)) return b;
        }
    const KeyTable::Names& placeKeys = c.table.places.keys;
    const auto place = std::find(placeKeys.begin(), placeKeys.end(), name);
    if (keys && place != placeKeys.end()) {
        const int index = static_cast<int>(place - placeKeys.begin());
        // Places count from zero, so the third place key looks for the operation with "=2". If no
        // button calls that, the same index picks from the shown list.
        if (Button* b = ButtonCalling(c.reach, c.table.places.operation + "=" + std::to_string(index))) return b;
        return ListButton(c.table, c.reach, c.ui, c.engine, index, 0);
    }
    for (const KeyTable::Step& s : c.table.steps)
        if ((keys ? s.key : s.pad) == name) return ListButton(c.table, c.reach, c.ui, c.engine, std::nullopt, s.step);
    return nullptr;
}

template <class Device>
void Press(const Engine& engine, const KeyTable& table, const Device& device, EventSystem& ui, PressNames field,
           bool keys, int base) {
    const std::vector<std::string_view> names = Distinct(table, field, keys);
    std::optional<Reach> reach;  // only looked at when a key went down
    for (std::size_t i = 0; i < names.size() && !table.listening; ++i)
        if (device.PressedThisFrame(names[i])) {
            // Worked out once and shared by the names that went down in this frame.
            if (!reach) reach = Reachable(engine);
            if (Button* b = ButtonFor({table, *reach, ui, engine}, names[i], field, keys))
                ui.HoldButton(base - static_cast<int>(i), *b);
        }
    // Releases are handled even while the table is listening; otherwise a button held before that
    // began would stay held. A cancelled release is passed on as such.
    for (std::size_t i = 0; i < names.size(); ++i)
        // A key that came up and went down again within the frame just stays held.
        if (device.ReleasedThisFrame(names[i]) && !device.Held(names[i]))
            ui.LetGo(base - static_cast<int>(i), !device.CancelledThisFrame(names[i]));
}

// Empty slots are skipped so they leave no stray commas. The label function lets keys be shown as
// they are and pad buttons by their label.
std::string Join(const KeyTable::Names& names, std::string_view (*label)(std::string_view)) {
    std::string out;
    for (const std::string& n : names) {
        if (n.empty()) continue;
        if (!out.empty()) out += ", ";
        out += label(n);
    }
    return out;
}

std::string_view AsIs(std::string_view n) { return n; }

// "Up, Down or W, S": each pair of keys, first way then second.
std::string AxisKeys(const KeyTable::Axis& a) {
    std::string out;
    for (const auto& pair : a.keys) {
        const std::string both = pair[0].empty() || pair[1].empty() ? pair[0] + pair[1] : pair[0] + ", " + pair[1];
        if (!both.empty()) out += (out.empty() ? "" : " or ") + both;
    }
    return out;
}

// "1 ... 9, 0": the first place, the last two.
std::string PlaceKeys(const KeyTable::Names& keys) {
    // Fewer than three keys are listed in full, which also keeps the second-last index from going
    // below zero.
    if (keys.size() < 3) return Join(keys, AsIs);
    return keys.front() + " ... " + keys[keys.size() - 2] + ", " + keys.back();
}

}  // namespace

namespace {

// Key and pad latches share one list of names; the prefix keeps a pad button apart from a key of
// the same name.
constexpr const char* kPadLatch = "pad:";
// The pad's trigger counts as pressed past half its travel.
constexpr float kTriggerPress = 0.5f;

bool Has(const std::vector<std::string>& names, std::string_view n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// A key is on while held, or, for a latching row while holds latch, while latched.
template <class Device>
bool On(const Device& device, const std::string& name, bool latching, const DrivingKeys::HeldLatches* latched,
        std::string_view prefix = {}) {
    // No latches means the mode is off, and then a latching row acts like any held one.
    if (!latching || !latched) return device.Held(name);
    return Has(latched->keys, std::string(prefix) + name);
}

void ApplyKeys(const KeyTable& table, const Keyboard& keys, DrivingInput& in, const DrivingKeys::HeldLatches* latched) {
    for (const KeyTable::Axis& a : table.axes)
        for (const auto& pair : a.keys)
            for (std::size_t way = 0; way < pair.size(); ++way)
                if (a.axis && !pair[way].empty() && On(keys, pair[way], a.latches, latched)) {
                    // Values add up on top of what the devices gave, so a held pair with values -1
                    // and 1 cancels out.
                    in.*a.axis += a.values[way];
                    if (a.axis == &DrivingInput::steer) in.steerKey = true;
                }
    for (const KeyTable::Hold& h : table.holds)
        for (const std::string& k : h.keys)
            if (h.flag && On(keys, k, h.latches, latched)) in.*h.flag = true;
    // Clamping waits until the sums are done. A stick at 0.6 with opposite keys of 1 and -1 ends
    // at 0.6; clamping after each addition would give 1 and then 0.
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
}

void ApplyPad(const KeyTable& table, const Gamepad& pad, DrivingInput& in, const DrivingKeys::HeldLatches* latched) {
    // Only the held flags come from here; the pad's sticks and triggers are already in the input.
    // Flags are set and not cleared, so a brake asked for by another device stays on.
    for (const KeyTable::Hold& h : table.holds)
        for (const std::string& b : h.pad)
            if (h.flag && On(pad, b, h.latches, latched, kPadLatch)) in.*h.flag = true;
}

// A press flips its latch; a press of one key of a latching axis lets go of the axis's others.
void Flip(std::vector<std::string>& latched, const std::string& name, const std::vector<std::string>& siblings = {}) {
    // The old state must be read before the erase removes it. With W latched, pressing S on the
    // same axis drops W and adds S; pressing S again drops S and leaves the axis at rest.
    const bool was = Has(latched, name);
    std::erase_if(latched, [&](const std::string& n) { return n == name || Has(siblings, n); });
    if (!was) latched.push_back(name);
}

void UpdateLatches(Engine& engine, const KeyTable& table, DrivingKeys::HeldLatches& l) {
    if (table.listening) return;  // the key pressed is being bound, not driven with
    const auto* devices = engine.Service<DrivingInput>();
    const float trigger = devices ? devices->throttle : 0.0f;
    const bool triggerDown = std::abs(trigger) > kTriggerPress;
    // Turning the mode off forgets the latches but keeps the trigger's state, so a trigger still
    // held when the mode returns does not count as a new press.
    if (!DrivingKeys::Latching(engine)) {
        l = {};
        l.triggerDown = triggerDown;
        return;
    }
    if (const auto* keys = engine.Service<Keyboard>()) {
        for (const KeyTable::Axis& a : table.axes) {
            if (!a.latches) continue;
            // Gathers the keys of all the axis's pairs, so a key from one pair also lets go of a
            // latch set through another.
            std::vector<std::string> axisKeys;
            for (const auto& pair : a.keys) axisKeys.insert(axisKeys.end(), pair.begin(), pair.end());
            for (const std::string& k : axisKeys)
                if (keys->PressedThisFrame(k)) Flip(l.keys, k, axisKeys);
        }
        for (const KeyTable::Hold& h : table.holds)
            for (const std::string& k : h.keys)
                if (h.latches && keys->PressedThisFrame(k)) Flip(l.keys, k);
    }
    if (const auto* pad = engine.Service<Gamepad>())
        for (const KeyTable::Hold& h : table.holds)
            for (const std::string& b : h.pad)
                if (h.latches && pad->PressedThisFrame(b)) Flip(l.keys, kPadLatch + b);
    const bool triggerLatches =
        std::any_of(table.axes.begin(), table.axes.end(),
                    [](const KeyTable::Axis& a) { return a.latches && a.axis == &DrivingInput::throttle; });
    // Acts on the frame the trigger passes the threshold, not while it stays there. From rest, 0.7
    // latches 1; letting go and pulling to 0.7 again gives 0, while pulling to -0.7 instead gives
    // -1.
    if (triggerLatches && triggerDown && !l.triggerDown) {
        const float way = trigger > 0.0f ? 1.0f : -1.0f;
        l.throttle = l.throttle == way ? 0.0f : way;
    }
    l.triggerDown = triggerDown;
}

}  // namespace

// Latching needs a table that names a store key, a store, and the value 1 under that key; anything
// else means plain holding.
bool DrivingKeys::Latching(const Engine& engine) {
    const auto* table = engine.Service<KeyTable>();
    return table && !table->latchKey.empty() && engine.hasStore() && engine.store().GetInt(table->latchKey) == 1;
}

// Applies the keys as held, with no latches and no services involved.
void DrivingKeys::Apply(const KeyTable& table, const Keyboard& keys, DrivingInput& in) {
    ApplyKeys(table, keys, in, nullptr);
}

void DrivingKeys::Apply(const KeyTable& table, const Gamepad& pad, DrivingInput& in) { ApplyPad(table, pad, in, nullptr); }

DrivingInput DrivingKeys::Read(const Engine& engine) {
    DrivingInput in;
    if (const auto* devices = engine.Service<DrivingInput>()) in = *devices;
    const auto* table = engine.Service<KeyTable>();
    if (!table || table->listening) return in;
    // Until PressButtons has provided the latches this is null, and latching rows follow the held
    // state.
    const HeldLatches* latched = Latching(engine) ? engine.Service<HeldLatches>() : nullptr;
    const bool triggerLatches =
        std::any_of(table->axes.begin(), table->axes.end(),
                    [](const KeyTable::Axis& a) { return a.latches && a.axis == &DrivingInput::throttle; });
    // The latched throttle replaces the trigger's live value, so letting go of the trigger does
    // not stop the vehicle. It has to come before the keys, which add to it.
    if (latched && triggerLatches) in.throttle = latched->throttle;
    if (const auto* pad = engine.Service<Gamepad>()) ApplyPad(*table, *pad, in, latched);
    if (const auto* keys = engine.Service<Keyboard>()) ApplyKeys(*table, *keys, in, latched);
    return in;
}

// Meant to run once per frame: a second call in the same frame would see the same press again and
// flip its latch back.
void DrivingKeys::PressButtons(Engine& engine) {
    const auto* table = engine.Service<KeyTable>();
    if (table) {
        // The latches are updated before the event system is looked for, so latched driving also
        // works where there is no UI.
        auto* latches = engine.Service<HeldLatches>();
        if (!latches) {
            engine.Provide(std::make_shared<HeldLatches>());
            latches = engine.Service<HeldLatches>();
        }
        UpdateLatches(engine, *table, *latches);
    }
    auto* ui = engine.Service<EventSystem>();
    if (!ui || !table) return;
    if (const auto* keys = engine.Service<Keyboard>())
        Press(engine, *table, *keys, *ui, &KeyTable::Press::keys, true, kKeyFingers);
    if (const auto* pad = engine.Service<Gamepad>())
        Press(engine, *table, *pad, *ui, &KeyTable::Press::pad, false, kPadFingers);
}

std::vector<DrivingKeys::Binding> DrivingKeys::Help(const KeyTable& table, unsigned page) {
    std::vector<Binding> out;
    // The page is a bit mask, and a row is listed when it shares a bit with it.
    for (const KeyTable::Axis& a : table.axes)
        if (a.pages & page) out.push_back({a.action, AxisKeys(a), a.padLabel});
    for (const KeyTable::Hold& h : table.holds)
        if (h.pages & page) out.push_back({h.action, Join(h.keys, AsIs), Join(h.pad, Gamepad::Label)});
    for (const KeyTable::Press& row : table.presses)
        if (row.pages & page) out.push_back({row.action, Join(row.keys, AsIs), Join(row.pad, Gamepad::Label)});
    if (table.places.pages & page) {
        const std::string keys = PlaceKeys(table.places.keys);
        out.push_back({table.places.action, keys, "", true});
        out.push_back({table.places.listAction, keys, "", true});
    }
    if (table.stepsPages & page) {
        std::string keys, pad;
        for (const KeyTable::Step& step : table.steps) {
            keys += (keys.empty() ? "" : ", ") + step.key;
            pad += (pad.empty() ? "" : ", ") + std::string(Gamepad::Label(step.pad));
        }
        out.push_back({table.stepsAction, keys, pad});
    }
    return out;
}

// Row operations come with their arguments and targets, without repeats; the places' operation and
// the lists' entries are added as they stand, without a check for repeats.
std::vector<std::string> DrivingKeys::Operations(const KeyTable& table) {
    std::vector<std::string> out;
    for (const KeyTable::Press& row : table.presses)
        for (const std::string& op : row.operations)
            if (!op.empty() && std::find(out.begin(), out.end(), op) == out.end()) out.push_back(op);
    if (!table.places.operation.empty()) out.push_back(table.places.operation);
    for (const KeyTable::Names& list : table.lists)
        for (const std::string& m : list)
            if (!m.empty()) out.push_back(m);
    return out;
}

bool KeyTable::Rebind(std::string_view action, Device device, std::size_t slot, std::string name) {
    // Holds are searched before presses, and a press is considered only if no hold has the action.
    // Axes, places and steps are not searched, so their actions return false.
    Names* names = nullptr;
    for (Hold& h : holds)
        if (h.action == action) names = device == Device::Keys ? &h.keys : &h.pad;
    for (Press& p : presses)
        if (!names && p.action == action) names = device == Device::Keys ? &p.keys : &p.pad;
    if (!names) return false;
    // A slot past the end appends one name, so slot 5 of a row with two names becomes its third.
    if (slot < names->size())
        (*names)[slot] = std::move(name);
    else
        names->push_back(std::move(name));
    return true;
}

}  // namespace cl
