/*
 * Turns the polled state of the brake inputs into one BrakeStart or BrakeEnd per change on the
 * linked pedal, with held_ keeping the last state seen.
 */
#include "level/BrakeKeys.hpp"

#include "platform/Engine.hpp"
#include "platform/input/DrivingKeys.hpp"

namespace coachline {

void BrakeKeys::Update() {
    const bool held = cl::DrivingKeys::Read(engine()).brake;
    if (held == held_) return;
    held_ = held;
    brake* b = pedal.get();
    if (!b) return;
    if (held)
        b->BrakeStart();
    else
        b->BrakeEnd();
}

void BrakeKeys::OnDisable() { held_ = false; }

void BrakeKeys::Describe(cl::TypeBuilder<BrakeKeys>& t) { t.Field("pedal", &BrakeKeys::pedal); }

}  // namespace coachline
