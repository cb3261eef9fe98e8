/*
 * Each frame the code picks the nearest active signal that faces the bus inside a corridor ahead
 * of it, then shows the display and the lamp matching that signal's phase, or hides the display
 * when there is none. The choice is made by the distance from the bus's origin to the pole, while
 * the number shown runs from the front bumper to the stop line, so the two can differ. Heights are
 * dropped from these measurements.
 */
#include "level/SignalIndicator.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "state/Assists.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

// With the colour assist the light also says what it shows, beside the lamp's shape.
const char* Word(TrafficSignal::Phase phase) {
    switch (phase) {
        case TrafficSignal::Phase::Red:
            return "STOP ";
        case TrafficSignal::Phase::Amber:
            return "READY ";
        case TrafficSignal::Phase::Green:
            return "GO ";
    }
    return "";
}

// Level ground distances: a signal on a hill ahead is still ahead.
cl::Vec3 Flat(cl::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// Writes `ahead` only when a signal is found; on a null return the caller's value is left as it
// was.
TrafficSignal* SignalIndicator::SignalAhead(float& ahead) const {
    if (!bus || !bus->activeInHierarchy()) return nullptr;
    const cl::Transform& at = bus->transform();
    const cl::Vec3 heading = Flat(at.forward());
    // A bus pointing almost straight up or down has no ground heading, and normalizing a near-zero
    // vector would give unusable numbers.
    if (glm::length(heading) < 1e-3f) return nullptr;
    const cl::Vec3 forward = glm::normalize(heading);
    const cl::Vec3 right{forward.z, 0.0f, -forward.x};
    TrafficSignal* nearest = nullptr;
    for (const auto& signal : signals) {
        if (!signal || !signal->gameObject().activeInHierarchy()) continue;
        const cl::Transform& pole = signal->gameObject().transform();
        // A signal faces the traffic it governs: its forward points back at the bus.
        const cl::Vec3 faces = Flat(pole.forward());
        // Head-on gives a dot product of -1; with `facing` at 0.7, a signal turned more than about
        // 45 degrees away from head-on is passed over.
        if (glm::length(faces) < 1e-3f || glm::dot(glm::normalize(faces), forward) > -facing) continue;
        const cl::Vec3 offset = Flat(pole.position() - at.position());
        const float along = glm::dot(offset, forward);
        if (along <= 0.0f || along > reach || std::fabs(glm::dot(offset, right)) > sideways) continue;
        if (!nearest || along < ahead) {
            nearest = signal.get();
            ahead = along;
        }
    }
    return nearest;
}

// Call only after SignalAhead has returned a signal: that call has checked `bus` and its heading,
// which are used here unchecked.
float SignalIndicator::DistanceToLine(const TrafficSignal& signal) const {
    const cl::Transform& at = bus->transform();
    const cl::Vec3 forward = glm::normalize(Flat(at.forward()));
    const cl::GameObject& line = signal.stopLine ? *signal.stopLine : signal.gameObject();
    const float along = glm::dot(Flat(line.transform().position() - at.position()), forward) - frontOverhang;
    return std::max(0.0f, along);
}

void SignalIndicator::Update() {
    float ahead = 0.0f;
    const TrafficSignal* signal = SignalAhead(ahead);
    SetShown(display, signal != nullptr);
    if (!signal) return;
    const TrafficSignal::Phase phase = signal->phase();
    SetShown(redLamp, phase == TrafficSignal::Phase::Red);
    SetShown(amberLamp, phase == TrafficSignal::Phase::Amber);
    SetShown(greenLamp, phase == TrafficSignal::Phase::Green);
    if (distanceText) {
        // The store is asked for only once hasStore() has confirmed there is one; without it the
        // phase word is left out.
        const bool spelled = engine().hasStore() && assists::On(engine().store(), assists::kColourAssist);
        std::string words = (spelled ? Word(phase) : "") + std::to_string(std::lround(DistanceToLine(*signal))) + " m";
        if (distanceText->text != words) distanceText->text = std::move(words);
    }
}

void SignalIndicator::Describe(cl::TypeBuilder<SignalIndicator>& t) {
    t.Field("bus", &SignalIndicator::bus)
        .Field("signals", &SignalIndicator::signals)
        .Field("display", &SignalIndicator::display)
        .Field("redLamp", &SignalIndicator::redLamp)
        .Field("amberLamp", &SignalIndicator::amberLamp)
        .Field("greenLamp", &SignalIndicator::greenLamp)
        .Field("distanceText", &SignalIndicator::distanceText)
        .Field("reach", &SignalIndicator::reach)
        .Field("sideways", &SignalIndicator::sideways)
        .Field("facing", &SignalIndicator::facing)
        .Field("frontOverhang", &SignalIndicator::frontOverhang);
}

}  // namespace coachline
