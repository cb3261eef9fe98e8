#pragma once
#include <vector>

#include "level/TrafficSignal.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The dashboard's small traffic light: while the bus drives towards a signal within reach,
// it lights what that signal shows (red, amber or green) and says how far the signal is; with
// the colour assist it also says it in a word ("STOP 40 m").
class SignalIndicator : public cl::Component {
public:
    static constexpr const char* TypeName = "SignalIndicator";

    cl::Ref<cl::GameObject> bus;                  // the bus whose way ahead is watched
    std::vector<cl::Ref<TrafficSignal>> signals;  // every signal of the route network
    cl::Ref<cl::GameObject> display;              // shown only while a signal is within reach
    cl::Ref<cl::GameObject> redLamp;              // lit while the signal ahead is red
    cl::Ref<cl::GameObject> amberLamp;            // lit while it is amber
    cl::Ref<cl::GameObject> greenLamp;            // lit while it is green
    cl::Ref<cl::Text> distanceText;               // how far the signal is
    float reach = 90.0f;     // metres ahead along the bus's heading
    float sideways = 9.0f;   // metres a signal may stand to either side of the bus's line
    float facing = 0.7f;     // how squarely the signal must face the bus (cosine of the angle)
    float frontOverhang = 0.0f;  // metres from the bus's origin to its front bumper

    void Update() override;

    // The signal the bus is driving towards, or none; `ahead` gets its distance along the bus's heading.
    TrafficSignal* SignalAhead(float& ahead) const;
    // What the driver reads: from the front bumper to the signal's stop line (its pole without
    // one), never below zero.
    float DistanceToLine(const TrafficSignal& signal) const;

    static void Describe(cl::TypeBuilder<SignalIndicator>& t);
};

}  // namespace coachline
