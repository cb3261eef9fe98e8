#include "level/BusEngineSound.hpp"

#include "atmosphere/AudioSystem.hpp"
#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

bool BusEngineSound::Allowed() { return AudioSystem::carsound && Gameplay::EngineSoundOn; }

void BusEngineSound::Awake() {
    HandGate(false);
    // The stored volume from the start: the first frame's physics steps come before any Update.
    if (engine().hasStore() && engine().store().GetFloat(keys::kSoundSet) == 1.0f)
        SetVolume(engine().store().GetFloat(keys::kSound));
}

// Again on the first frame, for a kit added after this script; the kit's first physics
// step comes after both.
void BusEngineSound::Start() { HandGate(true); }

void BusEngineSound::Update() {
    if (Sound) SetVolume(Sound->value);
}

void BusEngineSound::SetVolume(float volume) {
    if (auto* kit = gameObject().GetComponent<cl::VehicleController>()) kit->soundVolume = volume;
}

void BusEngineSound::HandGate(bool complain) {
    auto* kit = gameObject().GetComponent<cl::VehicleController>();
    if (!kit) {
        if (complain)
            engine().log().Error("BusEngineSound on '" + gameObject().Path() + "' has no VehicleController beside it");
        return;
    }
    kit->soundGate = &BusEngineSound::Allowed;
}

void BusEngineSound::Describe(cl::TypeBuilder<BusEngineSound>& t) { t.Field("Sound", &BusEngineSound::Sound); }

}  // namespace coachline
