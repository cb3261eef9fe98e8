#pragma once
#include "level/brake.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The brake key and the pad's brake button work the STOP pedal's brake as a finger on the
// pedal does: BrakeStart when the first goes down, BrakeEnd when the last comes up, while the
// vehicle kit holds the wheel brakes for them. It sits on the bus, which is never hidden, so it
// hears the keys while the on-screen pedals are hidden (a pad in use, the other layout shown).
class BrakeKeys : public cl::Component {
public:
    static constexpr const char* TypeName = "BrakeKeys";

    cl::Ref<brake> pedal;  // the brake control whose operations the keys share

    void Update() override;
    void OnDisable() override;

    static void Describe(cl::TypeBuilder<BrakeKeys>& t);

private:
    bool held_ = false;
};

}  // namespace coachline
