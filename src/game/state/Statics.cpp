#include "state/Statics.hpp"

#include "ads/ADManager.hpp"
#include "atmosphere/AudioSystem.hpp"
#include "atmosphere/SkyController.hpp"
#include "garage/VehicleSelection.hpp"
#include "level/Conductor.hpp"
#include "level/Gameplay.hpp"
#include "level/LevelLedger.hpp"
#include "level/PlayerScript.hpp"
#include "level/SitChar.hpp"
#include "level/dropCharPos.hpp"
#include "menu/ChoiceMemory.hpp"
#include "menu/MainMenu.hpp"
#include "menu/RG_RotateAround.hpp"
#include "menu/dummy.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "roadstops/fuelbar.hpp"

namespace coachline {

// A new static value is one line here; its initial value is the one its class declares.
const std::vector<StaticValue>& Statics() {
    static const std::vector<StaticValue> all = {
        {"MainMenu.mode", &MainMenu::mode},
        {"MainMenu.LevelNumber", &MainMenu::LevelNumber},
        {"MainMenu.carNumber", &MainMenu::carNumber},
        {"MainMenu.backStore", &MainMenu::backStore},
        {"MainMenu.ShowAd", &MainMenu::ShowAd},
        {"ChoiceMemory.restored", &ChoiceMemory::restored},
        {"LevelLedger.earned", &LevelLedger::earned},
        {"LevelLedger.fines", &LevelLedger::fines},
        {"LevelLedger.tolls", &LevelLedger::tolls},
        {"LevelLedger.fuel", &LevelLedger::fuel},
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

// A new static handle to a scene object is one line here.
const std::vector<StaticHandle>& StaticHandles() {
    // Handles have a table of their own because they are reset by clearing, not by restoring a
    // value: no scene object exists yet when the table is built.
    static const std::vector<StaticHandle> all = {
        {"ADManager._instance", &ADManager::_instance},
        {"Gameplay.Instance", &Gameplay::Instance},
        {"PlayerScript.Instance", &PlayerScript::Instance},
        {"Conductor.Instance", &Conductor::Instance},
        {"dropCharPos.Instance", &dropCharPos::Instance},
    };
    return all;
}

namespace {
// Built during static initialisation, before any script runs, so every entry's initial value
// is the one its class declares.
[[maybe_unused]] const bool kTablesBuilt = (Statics(), StaticHandles(), true);
}  // namespace

// Compares the whole name, case included: "MainMenu.mode" is found, while "mode" or
// "mainmenu.mode" gives null. The pointer stays valid for the rest of the run, since the table is
// const and never grows.
const StaticValue* FindStatic(std::string_view name) {
    for (const auto& s : Statics())
        if (s.name == name) return &s;
    return nullptr;
}

// Works from the tables alone and does not call the ResetStatics() of the single classes. A static
// missing from both tables therefore keeps its value here.
void ResetStatics() {
    for (const auto& s : Statics()) s.Reset();
    // After this an Instance is empty until the next Awake of its class assigns it, so code
    // running between the two must expect null.
    for (const auto& h : StaticHandles()) h.clear();
}

}  // namespace coachline
