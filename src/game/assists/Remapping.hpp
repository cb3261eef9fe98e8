#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyTable.hpp"

namespace cl {
class Log;
class ProgressStore;
}  // namespace cl

namespace coachline::remap {

// One line of the Controls list: an action of the key table and what it is bound to. A driving
// axis is two lines, one for each way it is pushed; its pad half is a stick, never rebound.
struct Binding {
    std::string name;     // the list's words and the saved keys' stem: "Key" + name, "Pad" + name
    std::string action;   // the table's row
    int way = -1;         // an axis's way (0 or 1); -1 for a hold or a button's row
    unsigned pages = 0;   // the help pages it is on: a key is shared only within a page
    bool hasPad = true;   // a pad button can be bound to it
};

using Device = cl::KeyTable::Device;

// Every line, in the help's order: the axes' ways, the holds, the buttons' rows.
std::vector<Binding> Bindings(const cl::KeyTable& table);
// The names bound to a line on one device, empty names left out (a pad label for an axis).
cl::KeyTable::Names Bound(const cl::KeyTable& table, const Binding& line, Device device);
// How the list shows them: "Return or Keypad Enter", "Right trigger"; "-" for nothing.
std::string Shown(const cl::KeyTable& table, const Binding& line, Device device);

// Binds `name` (a canonical key or pad button name) alone to the line. Any other line on a page
// it shares that held the name takes the line's old first name in its place (swapped), or
// loses it when the line had none; a name the line already had is taken from no one. Every line changed is saved at once, when a store is given.
// False, changing nothing, for a pad button on an axis.
bool Bind(cl::KeyTable& table, cl::ProgressStore* store, const Binding& line, Device device, const std::string& name);
// The game's defaults again, and every saved binding cleared.
void Reset(cl::KeyTable& table, cl::ProgressStore* store);
// At boot: the saved bindings over the defaults. A saved binding that names no key (or no pad
// button) is read as the default, with one line in the log.
void Restore(cl::KeyTable& table, const cl::ProgressStore& store, cl::Log& log);

// How a saved binding joins several names: "Return or Keypad Enter".
inline constexpr std::string_view kJoin = " or ";

}  // namespace coachline::remap
