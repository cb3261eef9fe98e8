#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// A traffic light on one approach of a junction. It cycles green, amber, red in scaled time
// and tells the bus which it shows through two triggers across the lane: while red the one
// tagged "red" is shown, otherwise the one tagged "notred".
class TrafficSignal : public cl::Component {
public:
    static constexpr const char* TypeName = "TrafficSignal";
    enum class Phase { Green, Amber, Red };

    cl::Ref<cl::GameObject> greenLamp;      // shown while green
    cl::Ref<cl::GameObject> amberLamp;      // shown while amber
    cl::Ref<cl::GameObject> redLamp;        // shown while red
    cl::Ref<cl::GameObject> redTrigger;     // the lane's trigger tagged "red", shown while red
    cl::Ref<cl::GameObject> notredTrigger;  // the lane's trigger tagged "notred", shown while not red
    cl::Ref<cl::GameObject> stopLine;       // the painted line across the lane it governs
    float greenSeconds = 8.0f;              // scaled seconds of green
    float amberSeconds = 2.0f;              // scaled seconds of amber
    float redSeconds = 8.0f;                // scaled seconds of red
    float startSeconds = 0.0f;  // how far into the cycle (from the start of green) the level begins

    void Start() override;
    void Update() override;

    Phase phase() const { return phase_; }
    // The red trigger came on since the last physics step, so whatever it reports entering now
    // stood in it already: a light turning red around a bus is no red light run.
    bool TurnedRedAroundBodies() const;
    // What it will show `seconds` from now, the cycle running on as it does.
    Phase PhaseAfter(float seconds) const;

    static void Describe(cl::TypeBuilder<TrafficSignal>& t);

private:
    float Duration(Phase p) const;
    void Show();

    Phase phase_ = Phase::Green;
    float elapsed_ = 0.0f;  // in the current phase
    bool running_ = false;
    double redSince_ = -1.0;  // physics time at which red came on
};

}  // namespace coachline
