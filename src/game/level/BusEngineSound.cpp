#include "level/BusEngineSound.hpp"

#include "atmosphere/AudioSystem.hpp"
#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace coachline {

bool BusEngineSound::Allowed() { return AudioSystem::carsound && Gameplay::EngineSoundOn; }

void BusEngineSound::Awake() { HandGate(false); }

// Again on the first frame, for a kit added after this script; the kit's first physics
// step comes after both.
void BusEngineSound::Start() { HandGate(true); }

void BusEngineSound::HandGate(bool complain) {
    auto* kit = gameObject().GetComponent<cl::VehicleController>();
    if (!kit) {
        if (complain)
            engine().log().Error("BusEngineSound on '" + gameObject().Path() + "' has no VehicleController beside it");
        return;
    }
    kit->soundGate = &BusEngineSound::Allowed;
}

}  // namespace coachline
