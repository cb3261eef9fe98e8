/*
 * Copies the vehicle's cruise state into the button's face, its caption and the speedometer's unit
 * line on every frame. Without a vehicle all three show the unlit look.
 */
#include "level/CruiseLamp.hpp"

#include <cmath>

namespace coachline {

namespace {

void Write(cl::Text* t, const std::string& words, cl::Color32 colour) {
    if (!t) return;
    if (t->text != words) t->text = words;
    t->color = colour;
}

}  // namespace

void CruiseLamp::Update() {
    const cl::VehicleController* car = vehicle.get();
    const bool on = car && car->cruising;
    // The held speed is rounded to a whole number: 41.6 gives "CRUISE 42".
    const std::string lit = on ? offText + " " + std::to_string(std::lround(car->cruiseKmh)) : offText;
    if (face) face->color = on ? litColor : unlitColor;
    // The caption keeps its own colour; the blank colour just fills the argument when there is no
    // caption, and Write then returns at once.
    Write(caption.get(), lit, caption ? caption->color : cl::Color32{});
    Write(unit.get(), on ? lit : unitText, on ? unitLitColor : unitColor);
}

void CruiseLamp::Describe(cl::TypeBuilder<CruiseLamp>& t) {
    t.Field("vehicle", &CruiseLamp::vehicle)
        .Field("face", &CruiseLamp::face)
        .Field("caption", &CruiseLamp::caption)
        .Field("unit", &CruiseLamp::unit)
        .Field("litColor", &CruiseLamp::litColor)
        .Field("unlitColor", &CruiseLamp::unlitColor)
        .Field("unitLitColor", &CruiseLamp::unitLitColor)
        .Field("unitColor", &CruiseLamp::unitColor)
        .Field("offText", &CruiseLamp::offText)
        .Field("unitText", &CruiseLamp::unitText);
}

}  // namespace coachline
