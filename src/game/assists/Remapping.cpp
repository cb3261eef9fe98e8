/*
 * Changes the key table's bindings and carries them to and from the progress store as text.
 * Bindings flattens axes, holds and presses into lines, and the other functions find a line's row
 * again by its action and way. Bind and Restore both write through Set; Bind then saves what Bound
 * reads back, joined by kJoin, and Restore parses that text at boot. A line's displayed name is
 * also part of its saved key, so renaming a line cuts it off from bindings already saved.
 */
#include "assists/Remapping.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/Log.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/Assists.hpp"
#include "state/GameKeys.hpp"

namespace coachline::remap {

namespace {

// What each way of an axis is called in the list, the way pushing to values[0] first.
struct AxisWays {
    std::string_view action;
    std::string_view ways[2];
};
// Matched by the exact action text of the table's axes. An axis not listed here is still shown,
// with "(first way)" and "(second way)" after its action.
constexpr AxisWays kAxisWays[] = {
    {"Drive ahead and back", {"Drive ahead", "Drive back"}},
    {"Steer", {"Steer left", "Steer right"}},
};

// The axis of a way's line, in a table read or changed.
template <class Table>
auto AxisOf(Table& t, const Binding& line) -> decltype(&t.axes.front()) {
    // The check on `way` keeps a hold or press line from matching an axis, even if the action
    // texts were equal.
    for (auto& a : t.axes)
        if (line.way >= 0 && a.action == line.action) return &a;
    return nullptr;
}

// The names of a hold's or a button row's device, if the line is one.
template <class Table>
auto NamesOf(Table& t, const Binding& line, Device device) -> decltype(&t.holds.front().keys) {
    if (line.way >= 0) return nullptr;
    for (auto& h : t.holds)
        if (h.action == line.action) return device == Device::Keys ? &h.keys : &h.pad;
    for (auto& p : t.presses)
        if (p.action == line.action) return device == Device::Keys ? &p.keys : &p.pad;
    return nullptr;
}

// Replaces all names of a line on one device. An axis stores its keys as pairs, one name for each
// way, so only this way's column is rewritten: with {Up, Down} and {W, S}, setting the first way
// to {I} gives {I, Down} and {"", S}. The other way keeps its keys, and a pair left empty on both
// sides is dropped. Pad names for an axis are ignored.
void Set(cl::KeyTable& t, const Binding& line, Device device, const cl::KeyTable::Names& names) {
    if (cl::KeyTable::Axis* found = AxisOf(t, line)) {
        if (device != Device::Keys) return;
        auto& pairs = found->keys;
        const auto way = static_cast<std::size_t>(line.way);
        if (pairs.size() < names.size()) pairs.resize(names.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i][way] = i < names.size() ? names[i] : "";
        std::erase_if(pairs, [](const std::array<std::string, 2>& p) { return p[0].empty() && p[1].empty(); });
        return;
    }
    if (cl::KeyTable::Names* found = NamesOf(t, line, device)) *found = names;
}

std::string Key(const Binding& line, Device device) {
    return (device == Device::Keys ? assists::kKeyStem : assists::kPadStem) + line.name;
}

std::string Join(const cl::KeyTable::Names& names, std::string_view (*label)(std::string_view)) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += kJoin;
        out += label(n);
    }
    return out;
}

std::string_view AsIs(std::string_view n) { return n; }

void Save(cl::ProgressStore* store, const cl::KeyTable& t, const Binding& line, Device device) {
    // Reads the line back from the table, so it must be called after Set.
    if (store) store->SetString(Key(line, device), Join(Bound(t, line, device), AsIs));
}

// The saved text read as names of the device, each made canonical; nullopt when one is no name.
std::optional<cl::KeyTable::Names> Parse(std::string_view text, Device device) {
    cl::KeyTable::Names out;
    while (true) {
        const std::size_t at = text.find(kJoin);
        const std::string_view part = text.substr(0, at);
        const auto canonical = device == Device::Keys ? cl::Keyboard::Canonical(part) : cl::Gamepad::Canonical(part);
        // One bad part rejects the whole text, so a line is not restored with half its names.
        if (!canonical) return std::nullopt;
        out.emplace_back(*canonical);
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + kJoin.size());
    }
}

}  // namespace

// The order follows the table's rows and does not depend on what is bound, which lets the Controls
// list remember a line by its place. Each Binding holds copies, so the table may be changed while
// going through the result.
std::vector<Binding> Bindings(const cl::KeyTable& t) {
    std::vector<Binding> out;
    for (const cl::KeyTable::Axis& a : t.axes)
        for (int way = 0; way < 2; ++way) {
            std::string name = a.action + (way == 0 ? " (first way)" : " (second way)");
            for (const AxisWays& w : kAxisWays)
                if (w.action == a.action) name = w.ways[way];
            out.push_back({name, a.action, way, a.pages, false});
        }
    for (const cl::KeyTable::Hold& h : t.holds) out.push_back({h.action, h.action, -1, h.pages, true});
    for (const cl::KeyTable::Press& p : t.presses) out.push_back({p.action, p.action, -1, p.pages, true});
    return out;
}

cl::KeyTable::Names Bound(const cl::KeyTable& t, const Binding& line, Device device) {
    cl::KeyTable::Names out;
    if (const cl::KeyTable::Axis* a = AxisOf(t, line)) {
        if (device == Device::Keys)
            for (const auto& pair : a->keys)
                if (!pair[static_cast<std::size_t>(line.way)].empty()) out.push_back(pair[static_cast<std::size_t>(line.way)]);
        return out;
    }
    if (const cl::KeyTable::Names* names = NamesOf(t, line, device))
        for (const std::string& n : *names)
            if (!n.empty()) out.push_back(n);
    return out;
}

std::string Shown(const cl::KeyTable& t, const Binding& line, Device device) {
    if (device == Device::Pad && !line.hasPad) {
        const cl::KeyTable::Axis* a = AxisOf(t, line);
        if (!a || a->padLabel.empty()) return "-";
        // "Right trigger, left trigger" names each way; "Left stick" both.
        const std::size_t comma = a->padLabel.find(", ");
        if (comma == std::string::npos) return a->padLabel;
        // Splits the label at the comma: way 0 of "Right trigger, left trigger" gives "Right
        // trigger", and way 1 gives "left trigger", whose first letter is then raised.
        std::string way = line.way == 0 ? a->padLabel.substr(0, comma) : a->padLabel.substr(comma + 2);
        if (!way.empty()) way[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(way[0])));
        return way;
    }
    const std::string out = Join(Bound(t, line, device), device == Device::Keys ? AsIs : cl::Gamepad::Label);
    return out.empty() ? "-" : out;
}

bool Bind(cl::KeyTable& t, cl::ProgressStore* store, const Binding& line, Device device, const std::string& name) {
    if (device == Device::Pad && !line.hasPad) return false;
    const cl::KeyTable::Names old = Bound(t, line, device);
    const std::string given = old.empty() ? std::string() : old.front();
    // Lives until the function returns, so the saves of the swapped lines and of the line itself
    // fall within one transaction.
    std::optional<cl::ProgressStore::Transaction> one;
    if (store) one.emplace(*store);
    // A name the line already has is taken from no one: others that share it by design (Return
    // continues and goes on to the next level) keep it.
    const bool had = std::find(old.begin(), old.end(), name) != old.end();
    for (const Binding& other : Bindings(t)) {
        // `pages` is a bit mask, so lines on 0b01 and 0b10 have no page in common and may both use
        // the same name.
        if (had || other.name == line.name || (other.pages & line.pages) == 0) continue;
        cl::KeyTable::Names names = Bound(t, other, device);
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        // True when there is nothing to hand over or the other line already has it. The name is
        // then removed instead of replaced, which avoids a duplicate: {I, W} with W given becomes
        // {W}, not {W, W}.
        const bool hasGiven = given.empty() || std::find(names.begin(), names.end(), given) != names.end();
        for (auto it = names.begin(); it != names.end();) {
            if (*it != name) {
                ++it;
            } else if (hasGiven) {
                it = names.erase(it);
            } else {
                *it++ = given;
            }
        }
        Set(t, other, device, names);
        Save(store, t, other, device);
    }
    // Runs even when the line already had the name, so binding Return to a line with Return and
    // Keypad Enter leaves Return alone.
    Set(t, line, device, {name});
    Save(store, t, line, device);
    return true;
}

void Reset(cl::KeyTable& t, cl::ProgressStore* store) {
    t = GameKeys();
    if (!store) return;
    cl::ProgressStore::Transaction one(*store);
    for (const Binding& line : Bindings(t))
        for (const Device device : {Device::Keys, Device::Pad})
            if (store->HasKey(Key(line, device))) store->SetString(Key(line, device), "");
}

// Writes each saved line straight into the table without Bind's swapping, since Bind saved both
// sides of a swap when it was made.
void Restore(cl::KeyTable& t, const cl::ProgressStore& store, cl::Log& log) {
    for (const Binding& line : Bindings(t))
        for (const Device device : {Device::Keys, Device::Pad}) {
            // An axis has no pad names to restore, as Bind refuses them.
            if (device == Device::Pad && !line.hasPad) continue;
            const std::string saved = store.GetString(Key(line, device));
            if (saved.empty()) continue;
            if (const auto names = Parse(saved, device)) {
                Set(t, line, device, *names);
                continue;
            }
            log.Warn("the saved " + std::string(device == Device::Keys ? "key" : "pad button") + " \"" + saved +
                     "\" for \"" + line.name + "\" names none: the default stays");
        }
}

}  // namespace coachline::remap
