/*
 * Sets the drag of the Car's Rigidbody to a braking or a released value. The value stays until the
 * other call replaces it, so each BrakeStart needs a BrakeEnd to let the bus roll freely again.
 */
#include "level/brake.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"

namespace coachline {

void brake::BrakeStart() { SetDrag(kBrakingDrag); }

void brake::BrakeEnd() { SetDrag(kReleasedDrag); }

void brake::SetDrag(float drag) {
    // A missing Car and a Car without a body both end up null here; the log line tells them apart.
    cl::Rigidbody* body = Car ? Car->GetComponent<cl::Rigidbody>() : nullptr;
    if (!body) {
        engine().log().Error("brake: " + std::string(Car ? "the Car has no Rigidbody" : "no Car") + " to brake");
        return;
    }
    body->drag = drag;
}

void brake::Describe(cl::TypeBuilder<brake>& t) {
    t.Field("Car", &brake::Car).Method("BrakeStart", &brake::BrakeStart).Method("BrakeEnd", &brake::BrakeEnd);
}

}  // namespace coachline
