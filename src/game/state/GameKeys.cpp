#include "state/GameKeys.hpp"

#include "state/Assists.hpp"

namespace coachline {

namespace {

constexpr unsigned kLevel = kLevelKeysPage;
constexpr unsigned kMenu = kMenuKeysPage;
constexpr unsigned kBoth = kLevel | kMenu;

std::vector<cl::KeyTable::Axis> DrivingAxes() {
    return {
        {"Drive ahead and back", &cl::DrivingInput::throttle, {1, -1}, {{"Up", "Down"}, {"W", "S"}},
         "Right trigger, left trigger", kLevel, true},
        {"Steer", &cl::DrivingInput::steer, {-1, 1}, {{"Left", "Right"}, {"A", "D"}}, "Left stick", kLevel},
    };
}

std::vector<cl::KeyTable::Hold> DrivingHolds() {
    return {
        {"Brake", {"Space"}, {"a"}, &cl::DrivingInput::brake, kLevel},
        {"Horn (held)", {"H"}, {"x"}, &cl::DrivingInput::horn, kLevel},
    };
}

// The level's buttons, in the order the help lists them (on the level's page unless one says). A key or pad button that several rows
// name clicks the first shown button of a panel's row, else of another row: so the pad's A pays
// the toll at a toll stop, takes the first fuel offer on the fuel panel, continues from the
// pause panel and otherwise only brakes.
std::vector<cl::KeyTable::Press> LevelButtons() {
    return {
        {"Engine", {"E"}, {"y"}, {"Engine"}},
        {"Door", {"F"}, {"b"}, {"BusdoorOpen"}},
        {"Lights panel", {"L"}, {"dpup"}, {"HeadLight"}},
        {"Dipped beam", {"N"}, {"dpleft"}, {"SlowLight"}},
        {"Main beam", {"M"}, {"dpright"}, {"DarkLight"}},
        {"Left indicator", {"Q"}, {"leftshoulder"}, {"LeftIndicator"}},
        {"Right indicator", {"R"}, {"rightshoulder"}, {"RightIndicator"}},
        {"Nitro boost (once bought)", {"B"}, {"rightstick"}, {"Nitro"}},
        {"Cruise control: hold the speed, or let go", {"C"}, {"leftstick"}, {"Cruise"}},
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
        {"Next level (level complete)", {"Return", "Keypad Enter"}, {"a"}, {"NextLevel"}, true},
        // Only where their buttons are: the pause panel and the completion panel.
        {"Restart (pause, level complete)", {"F5"}, {"leftstick"}, {"Restart"}, true},
        {"Home (pause, level complete)", {"Home"}, {"rightstick"}, {"home"}, true},
        // The Assists panel (from the pause panel here, from Settings in the menu) and its
        // Controls list: the steps and digits choose a row, these change it and turn the pages.
        {"Assists (pause, settings)", {"A"}, {"y"}, {"Show@AssistsPanel"}, true, kBoth},
        {"Assists: change the chosen row", {"Return", "Keypad Enter"}, {"a"}, {"PressRow"}, true, kBoth},
        {"Controls list: the previous page", {"PageUp"}, {"leftshoulder"}, {"PageStep=-1"}, true, kBoth},
        {"Controls list: the next page", {"PageDown"}, {"rightshoulder"}, {"PageStep=1"}, true, kBoth},
    };
}

// The menu's and the garage's. A popup or dialog drawn over the rest takes the keys first; under
// a dialog nothing is pressed, as no finger reaches it.
std::vector<cl::KeyTable::Press> MenuButtons() {
    const cl::KeyTable::Names enter = {"Return", "Keypad Enter"};
    return {
        {"Close, go back", {"Escape"}, {"b"},
         {"Hide@itself", "ShowStorePanel", "MenuSelection=BackCar", "Hide@modal", "Cancel"}, true, kMenu},
        {"A dialog's main button", enter, {"a"},
         {"MenuSelection=yes", "ClaimReward", "save", "EditPanelButton", "ShowRewarded", "Hide@modal", "Cancel"}, true,
         kMenu},
        {"Garage: buy the item looked at", enter, {"a"},
         {"BuySkinMethod", "BuyColorMethod", "BuySeatMethod", "BuyTyreMethod", "BuyRimMethod", "BuyLogoMethod"}, true,
         kMenu},
        {"Garage: buy the design pack tried", enter, {"a"}, {"BuyDesignMethod"}, true, kMenu},
        {"Play the chosen level", enter, {"a"}, {"MenuSelection=play"}, false, kMenu},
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
}

}  // namespace

cl::KeyTable GameKeys() {
    cl::KeyTable t;
    t.axes = DrivingAxes();
    t.holds = DrivingHolds();
    // The holds and the pedals latch while the player's assist says so.
    t.latchKey = assists::kToggles;
    t.presses = LevelButtons();
    for (cl::KeyTable::Press& row : t.presses)
        if (row.pages == 0) row.pages = kLevel;
    for (cl::KeyTable::Press& row : MenuButtons()) t.presses.push_back(std::move(row));
    // The menu's level buttons: 1 to 9 and 0 choose levels 1 to 10 (the argument of Levels); in
    // the garage, the first to the tenth tab or item.
    t.places = {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
                "Levels",
                "Choose level 1 to 10",
                "Garage, Assists: the first to the tenth tab, item or row",
                kMenu};
    // The garage's tabs, its upgrades, then each family's items (chosen if owned, looked at if
    // locked) and the design packs.
    t.lists = {
        {"Cameratargets"},          {"EngineUpgrade", "NitroUpgrade", "HandlingUpgrade", "SpeedUpgrade"},
        {"SkinTex", "SkinLockTex"}, {"SkinColor", "SkinLockColor"},
        {"SeatTex", "SeatLockTex"}, {"TyreTex", "TyreLockTex"},
        {"RimTex", "RimLockTex"},   {"LogoTex", "LogoLockTex"},
        {"PersonalizeFun"},
        // The rows of the Assists panel and of its Controls list.
        {"FocusRow"},
    };
    // Up and Down step the level in the menu; in the garage, where no level is shown, the list.
    t.steps = {{"Down", "dpdown", 1}, {"Up", "dpup", -1}};
    t.stepsAction = "Garage, Assists: the next, the previous tab, item or row";
    t.stepsPages = kMenu;
    return t;
}

}  // namespace coachline
