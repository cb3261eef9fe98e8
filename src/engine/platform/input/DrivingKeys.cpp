#include "platform/input/DrivingKeys.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Engine.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {

namespace {

struct AxisKey {
    std::string_view key;
    float throttle;
    float steer;
};

constexpr AxisKey kAxisKeys[] = {
    {"Up", 1, 0},    {"W", 1, 0},  {"Down", -1, 0}, {"S", -1, 0},
    {"Left", 0, -1}, {"A", 0, -1}, {"Right", 0, 1}, {"D", 0, 1},
};

// Held actions of the vehicle kit.
struct ActionKey {
    std::string_view key;
    std::string_view pad;
    bool DrivingInput::*flag;
};

constexpr ActionKey kActionKeys[] = {
    {"Space", "a", &DrivingInput::brake},
    {"H", "x", &DrivingInput::horn},
};

constexpr std::size_t kSlots = 3;
using Names = std::array<std::string_view, kSlots>;

// Buttons on screen, in the order the help lists them. A key or pad button that several rows
// name clicks the first shown button of a panel's row, else of another row: so the pad's A pays
// the toll at a toll stop, takes the first fuel offer on the fuel panel, continues from the
// pause panel and otherwise only brakes.
struct ButtonKey {
    std::string_view action;
    Names keys;
    Names pad;
    Names operations;
    bool panel = false;  // a panel's button: tried before the dashboard's
};

constexpr ButtonKey kButtonKeys[] = {
    {"Engine", {"E"}, {"y"}, {"Engine"}},
    {"Door", {"F"}, {"b"}, {"BusdoorOpen"}},
    {"Lights panel", {"L"}, {"dpup"}, {"HeadLight"}},
    {"Dipped beam", {"N"}, {"dpleft"}, {"SlowLight"}},
    {"Main beam", {"M"}, {"dpright"}, {"DarkLight"}},
    {"Left indicator", {"Q"}, {"leftshoulder"}, {"LeftIndicator"}},
    {"Right indicator", {"R"}, {"rightshoulder"}, {"RightIndicator"}},
    {"Fuel station: buy fuel", {"G"}, {"dpdown"}, {"FuelPanelActive"}},
    {"Pause and continue", {"Escape", "P"}, {"start"}, {"Resume", "Pause"}},
    {"This help", {"F1"}, {"back"}, {"ToggleHelp"}},
    {"Pay the toll", {"T"}, {"a"}, {"ToolplazaCoins"}, true},
    {"Fuel: the first offer", {"1"}, {"a"}, {"Fuel100"}, true},
    {"Fuel: the second offer", {"2"}, {"y"}, {"Fuel300"}, true},
    {"Fuel: the third offer", {"3"}, {"dpdown"}, {"Fuel500"}, true},
    {"Watch the video (toll or fuel)", {"V"}, {"x"}, {"WatchVedio", "WatchVedioFuel"}, true},
    {"Close the fuel panel", {"Backspace"}, {"b"}, {"FuelPanelClose"}, true},
    {"Continue", {"Return", "Keypad Enter"}, {"a"}, {"Resume"}, true},
    {"Restart the level", {"F5"}, {"leftstick"}, {"Restart"}, true},
    {"Home", {"Home"}, {"rightstick"}, {"home"}, true},
    {"Menu: play the chosen level", {"Return", "Keypad Enter"}, {"a", "start"}, {"MenuSelection=play"}},
};

// The menu's level buttons: 1 to 9 and 0 choose levels 1 to 10.
struct LevelKey {
    std::string_view key;
    int level;  // the argument of the button's Levels
};

constexpr LevelKey kLevelKeys[] = {
    {"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"5", 4}, {"6", 5}, {"7", 6}, {"8", 7}, {"9", 8}, {"0", 9},
};
constexpr std::string_view kLevelOperation = "Levels";

// A finger of its own for every key and pad button the tables name, so what one holds is let
// go by the same key.
constexpr int kKeyFingers = -1000;
constexpr int kPadFingers = -2000;

// Names the tables hold, once each, in table order: the key or pad button's finger is its place.
template <class Field>
std::vector<std::string_view> Distinct(Field field, bool levelKeys) {
    std::vector<std::string_view> out;
    const auto add = [&out](std::string_view k) {
        if (!k.empty() && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    };
    for (const ButtonKey& row : kButtonKeys)
        for (std::string_view k : row.*field) add(k);
    if (levelKeys)
        for (const LevelKey& k : kLevelKeys) add(k.key);
    return out;
}

// "Method" or "Method=arg": the operation, and the argument its binding must carry.
Button* ButtonCalling(const EventSystem& ui, std::string_view op) {
    const std::size_t eq = op.find('=');
    if (eq == std::string_view::npos) return ui.ButtonCalling(op);
    const std::string_view text = op.substr(eq + 1);
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const Arg arg = number ? Arg{std::stoi(std::string(text))} : Arg{std::string(text)};
    return ui.ButtonCalling(op.substr(0, eq), &arg);
}

template <class Field>
Button* ButtonFor(const EventSystem& ui, std::string_view name, Field field, bool levelKeys) {
    for (const bool panels : {true, false})
        for (const ButtonKey& row : kButtonKeys) {
            if (row.panel != panels) continue;
            if (std::find(std::begin(row.*field), std::end(row.*field), name) == std::end(row.*field)) continue;
            for (std::string_view op : row.operations)
                if (!op.empty())
                    if (Button* b = ButtonCalling(ui, op)) return b;
        }
    if (levelKeys)
        for (const LevelKey& k : kLevelKeys)
            if (k.key == name) {
                const Arg level{k.level};
                if (Button* b = ui.ButtonCalling(kLevelOperation, &level)) return b;
            }
    return nullptr;
}

template <class Device, class Field>
void Press(const Device& device, EventSystem& ui, Field field, bool levelKeys, int base) {
    const std::vector<std::string_view> names = Distinct(field, levelKeys);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (device.PressedThisFrame(names[i]))
            if (Button* b = ButtonFor(ui, names[i], field, levelKeys))
                ui.HoldButton(base - static_cast<int>(i), *b);
    for (std::size_t i = 0; i < names.size(); ++i)
        // A key that came up and went down again within the frame just stays held.
        if (device.ReleasedThisFrame(names[i]) && !device.Held(names[i]))
            ui.LetGo(base - static_cast<int>(i), !device.CancelledThisFrame(names[i]));
}

std::string Join(const Names& names, std::string_view (*label)(std::string_view)) {
    std::string out;
    for (std::string_view n : names) {
        if (n.empty()) continue;
        if (!out.empty()) out += ", ";
        out += label(n);
    }
    return out;
}

std::string_view AsIs(std::string_view n) { return n; }

}  // namespace

void DrivingKeys::Apply(const Keyboard& keys, DrivingInput& in) {
    for (const AxisKey& k : kAxisKeys)
        if (keys.Held(k.key)) {
            in.throttle += k.throttle;
            in.steer += k.steer;
        }
    for (const ActionKey& a : kActionKeys)
        if (keys.Held(a.key)) in.*a.flag = true;
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
}

void DrivingKeys::Apply(const Gamepad& pad, DrivingInput& in) {
    for (const ActionKey& a : kActionKeys)
        if (pad.Held(a.pad)) in.*a.flag = true;
}

DrivingInput DrivingKeys::Read(const Engine& engine) {
    DrivingInput in;
    if (const auto* devices = engine.Service<DrivingInput>()) in = *devices;
    if (const auto* pad = engine.Service<Gamepad>()) Apply(*pad, in);
    if (const auto* keys = engine.Service<Keyboard>()) Apply(*keys, in);
    return in;
}

void DrivingKeys::PressButtons(Engine& engine) {
    auto* ui = engine.Service<EventSystem>();
    if (!ui) return;
    if (const auto* keys = engine.Service<Keyboard>()) Press(*keys, *ui, &ButtonKey::keys, true, kKeyFingers);
    if (const auto* pad = engine.Service<Gamepad>()) Press(*pad, *ui, &ButtonKey::pad, false, kPadFingers);
}

std::vector<DrivingKeys::Binding> DrivingKeys::Bindings() {
    std::vector<Binding> out = {
        {"Drive ahead and back", "Up, Down or W, S", "Right trigger, left trigger"},
        {"Steer", "Left, Right or A, D", "Left stick"},
        {"Brake", "Space", "A"},
        {"Horn (held)", "H", "X"},
    };
    for (const ButtonKey& row : kButtonKeys)
        out.push_back({std::string(row.action), Join(row.keys, AsIs), Join(row.pad, Gamepad::Label)});
    out.push_back({"Menu: choose level 1 to 10", "1 ... 9, 0", ""});
    return out;
}

std::vector<std::string> DrivingKeys::Operations() {
    std::vector<std::string> out;
    for (const ButtonKey& row : kButtonKeys)
        for (std::string_view op : row.operations)
            if (!op.empty() && std::find(out.begin(), out.end(), op) == out.end()) out.emplace_back(op);
    out.emplace_back(kLevelOperation);
    return out;
}

}  // namespace cl
