/*
 * Enters the game's classes in the engine's type registry and resets their static state through
 * each class's own ResetStatics.
 */
#include "game/RegisterGame.hpp"

#include "atmosphere/AudioSystem.hpp"
#include "atmosphere/SkyController.hpp"
#include "garage/VehicleSelection.hpp"
#include "menu/MainMenu.hpp"
#include "menu/RG_RotateAround.hpp"
#include "menu/dummy.hpp"
#include "platform/Registry.hpp"
#include "platform/physics/Physics.hpp"
#include "roadstops/ToolPlazaController.hpp"

namespace coachline {

void RegisterAllTypes() {
    static bool done = false;
    // Repeated calls return here, so each type is registered once per process.
    if (done) return;
    done = true;
    cl::Registry& r = cl::Registry::Get();
    cl::RegisterPhysicsTypes(r);
    r.Register<MainMenu>();
    r.Register<ToolPlazaController>();
    r.Register<SkyController>();
    r.Register<AudioSystem>();
    r.Register<RG_RotateAround>();
    r.Register<VehicleSelection>();
    r.Register<dummy>();
}

// Statics outlive the objects of a class, so they need an explicit reset; a registered class that
// gains statics belongs in this list too.
void ResetStatics() {
    MainMenu::ResetStatics();
    ToolPlazaController::ResetStatics();
    SkyController::ResetStatics();
    AudioSystem::ResetStatics();
    RG_RotateAround::ResetStatics();
    VehicleSelection::ResetStatics();
    dummy::ResetStatics();
}

}  // namespace coachline
