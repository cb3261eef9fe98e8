/*
 * Each frame the vehicle's signed speed becomes an unsigned whole number on the label, and its
 * sign or the touch controls' reverse gear decides the R.
 */
#include "level/Speedometer.hpp"

#include <cmath>

#include "platform/vehicle/OnScreenControls.hpp"

namespace coachline {

std::string Speedometer::Reading(float kmh) {
    // Rounding NaN or infinity to an integer has no defined result, so such a speed reads as rest.
    if (!std::isfinite(kmh)) return "0";
    return std::to_string(std::lround(std::fabs(kmh)));
}

void Speedometer::Update() {
    // The gear text is optional, but without a label it is not updated either.
    if (!vehicle || !label) return;
    std::string words = Reading(vehicle->speedKmh);
    if (label->text != words) label->text = std::move(words);
    if (cl::Text* g = gear.get()) {
        const cl::OnScreenControls* touch = vehicle->controls.get();
        // Past a walking crawl, so a bus settling on its springs does not flicker an R.
        const bool backing = (touch && touch->reverseGear) || vehicle->speedKmh < -1.0f;
        const char* shown = backing ? "R" : "";
        if (g->text != shown) g->text = shown;
    }
}

void Speedometer::Describe(cl::TypeBuilder<Speedometer>& t) {
    t.Field("vehicle", &Speedometer::vehicle).Field("label", &Speedometer::label).Field("gear", &Speedometer::gear);
}

}  // namespace coachline
