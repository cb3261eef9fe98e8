/*
 * Derives the marks afresh on enabling and on every update from the control layout and the bus's
 * lamps, keeping no state of its own.
 */
#include "level/ChosenControlMarks.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void ChosenControlMarks::OnEnable() { Show(); }

void ChosenControlMarks::Update() { Show(); }

void ChosenControlMarks::Show() {
    const bool wheel = cl::ControlLayoutOf(engine()) == cl::ControlLayout::SteeringWheel;
    // Mark 1 shows when wheel is true and mark 0 when it is false, so exactly one of the pair is
    // on.
    for (std::size_t k = 0; k < layoutMarks.size(); ++k) SetShown(layoutMarks[k], (k == 1) == wheel);
    for (std::size_t k = 0; k < lightMarks.size(); ++k) {
        // Without busLights, both light marks are hidden.
        const cl::GameObject* lamp = busLights ? busLights->Child(k) : nullptr;
        SetShown(lightMarks[k], lamp && lamp->activeSelf());
    }
}

void ChosenControlMarks::Describe(cl::TypeBuilder<ChosenControlMarks>& t) {
    t.Field("layoutMarks", &ChosenControlMarks::layoutMarks)
        .Field("lightMarks", &ChosenControlMarks::lightMarks)
        .Field("busLights", &ChosenControlMarks::busLights);
}

}  // namespace coachline
