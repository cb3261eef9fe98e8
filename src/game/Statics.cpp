/*
 * Exposes static variables of the game's classes by name, as numbers or text. Statics builds one
 * table of names and typed pointers, FindStatic searches it, and the StaticValue methods visit the
 * pointer to read or write the variable itself. The table holds no copies of the values, so reads
 * see the game's current state and writes take effect in it directly.
 */
#include "game/Statics.hpp"

#include "atmosphere/AudioSystem.hpp"
#include "atmosphere/SkyController.hpp"
#include "garage/VehicleSelection.hpp"
#include "level/Gameplay.hpp"
#include "level/PlayerScript.hpp"
#include "level/SitChar.hpp"
#include "menu/MainMenu.hpp"
#include "menu/RG_RotateAround.hpp"
#include "menu/dummy.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "roadstops/fuelbar.hpp"

namespace coachline {

double StaticValue::Get() const {
    return std::visit([](auto* p) { return static_cast<double>(*p); }, value);
}

// Const because only the variable pointed to changes, not the entry. An int drops the fraction, so
// 2.7 is stored as 2, and the value must fit the target type.
void StaticValue::Set(double v) const {
    std::visit(
        [v](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // Any nonzero number counts as true, so 0.5 sets a bool that a cast through int would
            // have left false.
            if constexpr (std::is_same_v<T, bool>)
                *p = v != 0.0;
            else
                *p = static_cast<T>(v);
        },
        value);
}

std::string StaticValue::Text() const {
    return std::visit(
        [](auto* p) -> std::string {
            using T = std::remove_pointer_t<decltype(p)>;
            // Without this branch to_string would print a bool as 1 or 0. Floats come out with six
            // decimals, 1.5 as 1.500000.
            if constexpr (std::is_same_v<T, bool>)
                return *p ? "true" : "false";
            else
                return std::to_string(*p);
        },
        value);
}

// Built on the first call and kept for the rest of the run. Each pointer's type selects the
// variant alternative, so a new entry must be an int, float or bool.
const std::vector<StaticValue>& Statics() {
    static const std::vector<StaticValue> all = {
        {"MainMenu.mode", &MainMenu::mode},
        {"MainMenu.LevelNumber", &MainMenu::LevelNumber},
        {"MainMenu.carNumber", &MainMenu::carNumber},
        {"MainMenu.backStore", &MainMenu::backStore},
        {"MainMenu.ShowAd", &MainMenu::ShowAd},
        {"ToolPlazaController.ToolAd", &ToolPlazaController::ToolAd},
        {"ToolPlazaController.FuelAd", &ToolPlazaController::FuelAd},
        {"ToolPlazaController.justfuel", &ToolPlazaController::justfuel},
        {"SkyController.Raingoingtostop", &SkyController::Raingoingtostop},
        {"AudioSystem.carsound", &AudioSystem::carsound},
        {"RG_RotateAround.isDrag", &RG_RotateAround::isDrag},
        {"RG_RotateAround.isMousePressed", &RG_RotateAround::isMousePressed},
        {"VehicleSelection.target", &VehicleSelection::target},
        {"VehicleSelection.selectskin", &VehicleSelection::selectskin},
        {"VehicleSelection.selectcolor", &VehicleSelection::selectcolor},
        {"VehicleSelection.selectseat", &VehicleSelection::selectseat},
        {"VehicleSelection.selecttyre", &VehicleSelection::selecttyre},
        {"VehicleSelection.selectrim", &VehicleSelection::selectrim},
        {"VehicleSelection.selectlogo", &VehicleSelection::selectlogo},
        {"dummy.AvavtarUpdate", &dummy::AvavtarUpdate},
        {"Gameplay.EngineSoundOn", &Gameplay::EngineSoundOn},
        {"Gameplay.Storecheck", &Gameplay::Storecheck},
        {"Gameplay.full", &Gameplay::full},
        {"Gameplay.half", &Gameplay::half},
        {"Gameplay.quarter", &Gameplay::quarter},
        {"PlayerScript.ConductorMove", &PlayerScript::ConductorMove},
        {"PlayerScript.Move", &PlayerScript::Move},
        {"PlayerScript.offroadmapHeight", &PlayerScript::offroadmapHeight},
        {"PlayerScript.complete", &PlayerScript::complete},
        {"PlayerScript.lvldummycount", &PlayerScript::lvldummycount},
        {"SitChar.Count", &SitChar::Count},
        {"fuelbar.health", &fuelbar::health},
        {"fuelbar.Gethealth", &fuelbar::Gethealth},
    };
    return all;
}

// Linear search for an exact, case-sensitive match of the full name, class prefix included. The
// pointer returned stays valid because the table is never changed after it is built; an unknown
// name gives null.
const StaticValue* FindStatic(std::string_view name) {
    for (const auto& s : Statics())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace coachline
