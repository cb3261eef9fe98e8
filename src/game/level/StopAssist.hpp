#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace cl {
class VehicleController;
}

namespace coachline {

class TurnCue;

// The stop assist, while the player has it on ("StopAssist"): a bus coming slowly up to the bay
// the route leads to (the pick-up, then the drop-off) is braked through the vehicle kit's
// `assistBrake` so that it stands where the route's point in that bay is, and the turn cue,
// which was counting down to that bay, says so.
// It acts only on the way in: once the bay has taken the bus (its route marks go) it lets go,
// so it never holds a bus leaving after boarding.
class StopAssist : public cl::Component {
public:
    static constexpr const char* TypeName = "StopAssist";

    cl::Ref<cl::GameObject> bus;    // the bus, with its vehicle kit
    cl::Ref<TurnCue> turnCue;       // knows the bay the shown route leads to; says the note
    float within = 25.0f;           // metres from the bay's point
    float belowKmh = 20.0f;         // only a bus slower than this is helped
    float noteSeconds = 2.0f;       // real seconds the note stays after the braking ends
    static constexpr const char* kNote = "Stop assist: braking for the bay";

    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

    // The brake, 0 to 1, for a bus moving at `speed` m/s `metres` short of the bay's point, with
    // brakes of `deceleration` m/s² at full: none while a gentle slowing later would still end
    // there, full once it is there or past it.
    static float BrakeFor(float speed, float metres, float deceleration);

    static void Describe(cl::TypeBuilder<StopAssist>& t);

private:
    void Release();

    cl::Ref<cl::VehicleController> kit_;
    cl::Ref<cl::GameObject> target_;  // the bay's point being braked for, until the bus stands
    double brakedAt_ = -1e9;          // real seconds
};

}  // namespace coachline
