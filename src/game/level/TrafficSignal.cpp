/*
 * Steps a light through green, amber and red on the frame clock. Start checks the times and finds
 * the opening phase, Update carries elapsed time across phase changes, and both leave it to Show
 * to switch lamps and triggers. If Start rejects the times, Update does nothing and green stays
 * lit.
 */
#include "level/TrafficSignal.hpp"

#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

TrafficSignal::Phase After(TrafficSignal::Phase p) {
    switch (p) {
        case TrafficSignal::Phase::Green:
            return TrafficSignal::Phase::Amber;
        case TrafficSignal::Phase::Amber:
            return TrafficSignal::Phase::Red;
        case TrafficSignal::Phase::Red:
            return TrafficSignal::Phase::Green;
    }
    return TrafficSignal::Phase::Green;
}

constexpr double kStepEpsilon = 1e-6;

// NaN fails the comparison and infinity the second test. Were all three times zero, the loops
// below would subtract nothing and never end.
bool Usable(float seconds) { return seconds > 0.0f && std::isfinite(seconds); }

}  // namespace

void TrafficSignal::Start() {
    phase_ = Phase::Green;
    elapsed_ = 0.0f;
    running_ = Usable(greenSeconds) && Usable(amberSeconds) && Usable(redSeconds) && std::isfinite(startSeconds);
    if (!running_) {
        engine().log().Error("TrafficSignal on '" + gameObject().Path() + "': phase times " +
                             std::to_string(greenSeconds) + ", " + std::to_string(amberSeconds) + ", " +
                             std::to_string(redSeconds) + " (start " + std::to_string(startSeconds) +
                             ") must be positive; it stays green");
    } else {
        const float cycle = greenSeconds + amberSeconds + redSeconds;
        // The inner fmod keeps the sign of startSeconds, hence the added cycle and second fmod.
        // With times 8, 2 and 8, a start of -3 gives 15; the loop takes off 8 and 2, leaving red 5
        // seconds in.
        elapsed_ = std::fmod(std::fmod(startSeconds, cycle) + cycle, cycle);
        while (elapsed_ >= Duration(phase_)) {
            elapsed_ -= Duration(phase_);
            phase_ = After(phase_);
        }
    }
    Show();
}

void TrafficSignal::Update() {
    if (!running_) return;
    elapsed_ += engine().time().deltaTime;
    const Phase before = phase_;
    // The remainder carries over, so the cycle does not drift, and one long frame may cross
    // several phases.
    while (elapsed_ >= Duration(phase_)) {
        elapsed_ -= Duration(phase_);
        phase_ = After(phase_);
    }
    if (phase_ != before) Show();
}

TrafficSignal::Phase TrafficSignal::PhaseAfter(float seconds) const {
    Phase p = phase_;
    float left = Duration(p) - elapsed_;
    // With 7 of 8 green seconds gone, asking 4 ahead spends 1 to reach amber and 2 to reach red.
    // The guard ends the walk after 16 changes.
    for (int guard = 0; seconds >= left && guard < 16; ++guard) {
        seconds -= left;
        p = After(p);
        left = Duration(p);
    }
    return p;
}

float TrafficSignal::Duration(Phase p) const {
    switch (p) {
        case Phase::Green:
            return greenSeconds;
        case Phase::Amber:
            return amberSeconds;
        case Phase::Red:
            return redSeconds;
    }
    return greenSeconds;
}

bool TrafficSignal::TurnedRedAroundBodies() const {
    // The first step after the trigger is shown registers it, and its enter events come then.
    return phase_ == Phase::Red &&
           engine().time().fixedTime <= redSince_ + cl::Time::fixedDeltaTime + kStepEpsilon;
}

void TrafficSignal::Show() {
    const bool red = phase_ == Phase::Red;
    // Must precede the SetShown calls: once redTrigger is active this test fails and redSince_
    // would keep an older time.
    if (red && !(redTrigger && redTrigger->activeSelf())) redSince_ = engine().time().fixedTime;
    SetShown(greenLamp, phase_ == Phase::Green);
    SetShown(amberLamp, phase_ == Phase::Amber);
    SetShown(redLamp, red);
    SetShown(redTrigger, red);
    SetShown(notredTrigger, !red);
}

void TrafficSignal::Describe(cl::TypeBuilder<TrafficSignal>& t) {
    t.Field("greenLamp", &TrafficSignal::greenLamp)
        .Field("amberLamp", &TrafficSignal::amberLamp)
        .Field("redLamp", &TrafficSignal::redLamp)
        .Field("redTrigger", &TrafficSignal::redTrigger)
        .Field("notredTrigger", &TrafficSignal::notredTrigger)
        .Field("stopLine", &TrafficSignal::stopLine)
        .Field("greenSeconds", &TrafficSignal::greenSeconds)
        .Field("amberSeconds", &TrafficSignal::amberSeconds)
        .Field("redSeconds", &TrafficSignal::redSeconds)
        .Field("startSeconds", &TrafficSignal::startSeconds);
}

}  // namespace coachline
