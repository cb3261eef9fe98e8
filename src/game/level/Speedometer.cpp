/*
 * Writes the vehicle's speed to the label as whole km/h without a sign, touching the text only
 * when the reading changes.
 */
#include "level/Speedometer.hpp"

#include <cmath>

namespace coachline {

std::string Speedometer::Reading(float kmh) {
    // lround has no defined result for NaN or infinity, so these read as rest.
    if (!std::isfinite(kmh)) return "0";
    return std::to_string(std::lround(std::fabs(kmh)));
}

void Speedometer::Update() {
    if (!vehicle || !label) return;
    std::string words = Reading(vehicle->speedKmh);
    if (label->text != words) label->text = std::move(words);
}

void Speedometer::Describe(cl::TypeBuilder<Speedometer>& t) {
    t.Field("vehicle", &Speedometer::vehicle).Field("label", &Speedometer::label);
}

}  // namespace coachline
