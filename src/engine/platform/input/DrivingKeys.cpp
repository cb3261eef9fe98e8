#include "platform/input/DrivingKeys.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/ui/ScreenLayout.hpp"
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
using Operations = std::array<std::string_view, 6>;

// Which help lists a row: the level's, the menu's, or both.
enum Where { kLevel = 1, kMenu = 2, kBoth = kLevel | kMenu };

// Buttons on screen, in the order the help lists them. A key or pad button that several rows
// name clicks the first shown button of a panel's row, else of another row: so the pad's A pays
// the toll at a toll stop, takes the first fuel offer on the fuel panel, continues from the
// pause panel and otherwise only brakes.
// An operation is "Method", "Method=arg" (the binding carries that argument) or "Method@Name"
// (the binding's target is the object so named); "Hide@itself" is a button that hides itself (a
// popup), "Hide@modal" one that hides the whole-screen panel it lies on (a dialog's Close).
struct ButtonKey {
    std::string_view action;
    Names keys;
    Names pad;
    Operations operations;
    bool panel = false;  // a panel's button: tried before the dashboard's
    int where = kLevel;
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
    {"This help", {"F1"}, {"back"}, {"ToggleHelp"}, false, kBoth},
    {"Pay the toll", {"T"}, {"a"}, {"ToolplazaCoins"}, true},
    {"Fuel: the first offer", {"1"}, {"a"}, {"Fuel100"}, true},
    {"Fuel: the second offer", {"2"}, {"y"}, {"Fuel300"}, true},
    {"Fuel: the third offer", {"3"}, {"dpdown"}, {"Fuel500"}, true},
    {"Watch the video (toll or fuel)", {"V"}, {"x"}, {"WatchVedio", "WatchVedioFuel"}, true},
    {"Close the fuel panel", {"Backspace"}, {"b"}, {"FuelPanelClose"}, true},
    {"Continue", {"Return", "Keypad Enter"}, {"a"}, {"Resume"}, true},
    {"Restart the level", {"F5"}, {"leftstick"}, {"Restart"}, true},
    {"Home", {"Home"}, {"rightstick"}, {"home"}, true},
    // The menu. A popup or dialog drawn over the rest takes the keys first; under a dialog
    // nothing is pressed, as no finger reaches it.
    {"Close, go back",
     {"Escape"},
     {"b"},
     {"Hide@itself", "ShowStorePanel", "MenuSelection=BackCar", "Hide@modal"},
     true,
     kMenu},
    {"A dialog's main button",
     {"Return", "Keypad Enter"},
     {"a"},
     {"MenuSelection=yes", "ClaimReward", "save", "EditPanelButton", "ShowRewarded", "Hide@modal"},
     true,
     kMenu},
    {"Garage: buy the item looked at",
     {"Return", "Keypad Enter"},
     {"a"},
     {"BuySkinMethod", "BuyColorMethod", "BuySeatMethod", "BuyTyreMethod", "BuyRimMethod", "BuyLogoMethod"},
     true,
     kMenu},
    {"Garage: buy the design pack tried", {"Return", "Keypad Enter"}, {"a"}, {"BuyDesignMethod"}, true, kMenu},
    {"Play the chosen level", {"Return", "Keypad Enter"}, {"a"}, {"MenuSelection=play"}, false, kMenu},
    {"The previous mode", {"Left"}, {"leftshoulder"}, {"StepMode=-1"}, false, kMenu},
    {"The next mode", {"Right"}, {"rightshoulder"}, {"StepMode=1"}, false, kMenu},
    {"The previous level", {"Up"}, {"dpleft"}, {"StepLevel=-1"}, false, kMenu},
    {"The next level", {"Down"}, {"dpright"}, {"StepLevel=1"}, false, kMenu},
    {"Leave the game", {"Escape"}, {"b"}, {"Show@ExitDialog"}, false, kMenu},
    {"Garage", {"G"}, {"y"}, {"MenuSelection=selectCar"}, false, kMenu},
    {"Settings", {"S"}, {"start"}, {"Show@SettingsPanel"}, false, kMenu},
    {"Sound", {"M"}, {"rightstick"}, {"Show@SoundPanel"}, false, kMenu},
    {"Drivers", {"D"}, {"x"}, {"Show@DriversPanel"}, false, kMenu},
    {"Free coins", {"C"}, {"dpdown"}, {"Show@FreeMoneyPanel"}, false, kMenu},
    {"Daily reward", {"R"}, {"dpup"}, {"Show@DailyPanel"}, false, kMenu},
    {"Your company", {"P"}, {"leftstick"}, {"Company"}, false, kMenu},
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

// Lists of buttons the digits pick from (1 the first, 0 the tenth) and that the pad's up and down
// step through, pressing each as a finger would: the first list with a button shown wins.
struct ListKey {
    Operations methods;  // a button calling any of them is one of the list, in draw order
};

constexpr std::string_view kDigitsLevel = "Choose level 1 to 10";
constexpr std::string_view kDigitsList = "Garage: the first to the tenth tab or item";

// The garage's tabs, its upgrades, then each family's items (chosen if owned, looked at if
// locked) and the design packs.
constexpr ListKey kListKeys[] = {
    {{"Cameratargets"}},          {{"EngineUpgrade", "NitroUpgrade", "HandlingUpgrade", "SpeedUpgrade"}},
    {{"SkinTex", "SkinLockTex"}}, {{"SkinColor", "SkinLockColor"}},
    {{"SeatTex", "SeatLockTex"}}, {{"TyreTex", "TyreLockTex"}},
    {{"RimTex", "RimLockTex"}},   {{"LogoTex", "LogoLockTex"}},
    {{"PersonalizeFun"}},
};

struct ListStep {
    std::string_view key;
    std::string_view pad;
    int step;
};

// Up and Down step the level in the menu; in the garage, where no level is shown, the list.
constexpr ListStep kListSteps[] = {{"Down", "dpdown", 1}, {"Up", "dpup", -1}};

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
    for (const ListStep& s : kListSteps) add(levelKeys ? s.key : s.pad);
    return out;
}

// Where the keys reach: the shown objects in draw order, and from which place on no whole-screen
// surface (a dialog's blocker) lies over them.
struct Reach {
    std::vector<GameObject*> shown;
    std::size_t from = 0;
    const GameObject* modal = nullptr;  // the top-most surface, if any
};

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

bool IsAncestor(const GameObject* a, const GameObject& b) {
    for (const GameObject* o = b.parent(); o; o = o->parent())
        if (o == a) return true;
    return false;
}

// One operation of the table, parsed: see ButtonKey.
struct Wanted {
    std::string_view method;
    std::optional<Arg> arg;
    std::string_view target;
};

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
    const std::string_view digits = text.starts_with('-') ? std::string_view(text).substr(1) : std::string_view(text);
    const bool number =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    w.arg = number ? Arg{std::stoi(text)} : Arg{text};
    return w;
}

bool Calls(const Button& b, const UiBinding& h, const Wanted& w, const Reach& reach) {
    if (h.method != w.method || (w.arg && !(h.arg == *w.arg))) return false;
    if (w.target.empty()) return true;
    const GameObject* target = h.target.get();
    if (!target) return false;
    if (w.target == "itself") return target == &b.gameObject();
    if (w.target == "modal") return target == reach.modal && IsAncestor(target, b.gameObject());
    return target->name == w.target;
}

// The top-most shown, usable button that a finger could reach and whose onClick does `op`.
Button* ButtonCalling(const Reach& reach, std::string_view op) {
    const Wanted w = Parse(op);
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
std::vector<Button*> ListShown(const Reach& reach, const EventSystem& ui, const Engine& engine, int& list) {
    for (std::size_t l = 0; l < std::size(kListKeys); ++l) {
        std::vector<Button*> out;
        for (std::size_t i = reach.from; i < reach.shown.size(); ++i) {
            GameObject* o = reach.shown[i];
            auto* b = o->GetComponent<Button>();
            auto* rt = o->GetComponent<RectTransform>();
            if (!Usable(b) || !rt) continue;
            const bool listed = std::any_of(b->onClick.begin(), b->onClick.end(), [&](const UiBinding& h) {
                const auto& m = kListKeys[l].methods;
                return std::find(m.begin(), m.end(), h.method) != m.end();
            });
            if (!listed) continue;
            const glm::vec4 r = rt->ScreenRect(engine.screen.width, engine.screen.height);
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
Button* ListButton(const Reach& reach, EventSystem& ui, const Engine& engine, std::optional<int> index, int step) {
    int list = -1;
    const std::vector<Button*> shown = ListShown(reach, ui, engine, list);
    if (shown.empty()) return nullptr;
    std::vector<int>& places = ui.keyPlaces;
    if (places.size() <= static_cast<std::size_t>(list)) places.resize(static_cast<std::size_t>(list) + 1, -1);
    int& place = places[static_cast<std::size_t>(list)];
    const int last = static_cast<int>(shown.size()) - 1;
    int to = 0;
    if (index)
        to = *index;
    else if (place < 0)
        to = step > 0 ? 0 : last;
    else
        to = std::clamp(place + step, 0, last);
    if (to < 0 || to > last) return nullptr;
    place = to;
    return shown[static_cast<std::size_t>(to)];
}

template <class Field>
Button* ButtonFor(const Reach& reach, EventSystem& ui, const Engine& engine, std::string_view name, Field field,
                  bool levelKeys) {
    for (const bool panels : {true, false})
        for (const ButtonKey& row : kButtonKeys) {
            if (row.panel != panels) continue;
            if (std::find(std::begin(row.*field), std::end(row.*field), name) == std::end(row.*field)) continue;
            for (std::string_view op : row.operations)
                if (!op.empty())
                    if (Button* b = ButtonCalling(reach, op)) return b;
        }
    if (levelKeys)
        for (const LevelKey& k : kLevelKeys)
            if (k.key == name)
                if (Button* b = ButtonCalling(reach, std::string(kLevelOperation) + "=" + std::to_string(k.level)))
                    return b;
    if (levelKeys)
        for (const LevelKey& k : kLevelKeys)
            if (k.key == name) return ListButton(reach, ui, engine, k.level, 0);
    for (const ListStep& s : kListSteps)
        if ((levelKeys ? s.key : s.pad) == name) return ListButton(reach, ui, engine, std::nullopt, s.step);
    return nullptr;
}

template <class Device, class Field>
void Press(const Engine& engine, const Device& device, EventSystem& ui, Field field, bool levelKeys, int base) {
    const std::vector<std::string_view> names = Distinct(field, levelKeys);
    std::optional<Reach> reach;  // only looked at when a key went down
    for (std::size_t i = 0; i < names.size(); ++i)
        if (device.PressedThisFrame(names[i])) {
            if (!reach) reach = Reachable(engine);
            if (Button* b = ButtonFor(*reach, ui, engine, names[i], field, levelKeys))
                ui.HoldButton(base - static_cast<int>(i), *b);
        }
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
    if (const auto* keys = engine.Service<Keyboard>()) Press(engine, *keys, *ui, &ButtonKey::keys, true, kKeyFingers);
    if (const auto* pad = engine.Service<Gamepad>()) Press(engine, *pad, *ui, &ButtonKey::pad, false, kPadFingers);
}

std::vector<DrivingKeys::Binding> DrivingKeys::Bindings(bool menu) {
    std::vector<Binding> out;
    if (!menu)
        out = {
            {"Drive ahead and back", "Up, Down or W, S", "Right trigger, left trigger"},
            {"Steer", "Left, Right or A, D", "Left stick"},
            {"Brake", "Space", "A"},
            {"Horn (held)", "H", "X"},
        };
    for (const ButtonKey& row : kButtonKeys)
        if (row.where & (menu ? kMenu : kLevel))
            out.push_back({std::string(row.action), Join(row.keys, AsIs), Join(row.pad, Gamepad::Label)});
    if (!menu) return out;
    out.push_back({std::string(kDigitsLevel), "1 ... 9, 0", ""});
    out.push_back({std::string(kDigitsList), "1 ... 9, 0", ""});
    std::string keys, pad;
    for (const ListStep& step : kListSteps) {
        keys += (keys.empty() ? "" : ", ") + std::string(step.key);
        pad += (pad.empty() ? "" : ", ") + std::string(Gamepad::Label(step.pad));
    }
    out.push_back({"Garage: the next, the previous tab or item", keys, pad});
    return out;
}

bool DrivingKeys::KeysOnly(const Binding& b) { return b.action == kDigitsLevel || b.action == kDigitsList; }

std::vector<std::string> DrivingKeys::Operations() {
    std::vector<std::string> out;
    for (const ButtonKey& row : kButtonKeys)
        for (std::string_view op : row.operations)
            if (!op.empty() && std::find(out.begin(), out.end(), op) == out.end()) out.emplace_back(op);
    out.emplace_back(kLevelOperation);
    for (const ListKey& list : kListKeys)
        for (std::string_view m : list.methods)
            if (!m.empty()) out.emplace_back(m);
    return out;
}

}  // namespace cl
