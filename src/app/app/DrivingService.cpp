/*
 * Finds the running scene's bus anew for each command and either holds its controls or switches
 * the Autopilot component on it. The two exclude each other in one direction: a hold is refused
 * while the autopilot is enabled. The held bus is remembered, so that the release goes to that one
 * and not to whichever bus is found later.
 */
#include "app/DrivingService.hpp"

#include <cmath>

#include "level/Autopilot.hpp"
#include "platform/Engine.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace coachline {

cl::VehicleController* DrivingService::Bus(std::string& error) const {
    auto* bus = engine_.FindObjectOfType<cl::VehicleController>();
    if (!bus) error = "no bus to drive: the running scene has no shown VehicleController";
    return bus;
}

bool DrivingService::HoldControls(float throttle, float steer, std::string& error) {
    // Written as a negated <= so that NaN, which fails every comparison, is refused too.
    if (!(std::abs(throttle) <= 1.0f) || !(std::abs(steer) <= 1.0f)) {
        error = "throttle and steer go from -1 to 1";
        return false;
    }
    cl::VehicleController* bus = Bus(error);
    if (!bus) return false;
    if (const auto* pilot = bus->gameObject().GetComponent<coachline::Autopilot>(); pilot && pilot->enabled()) {
        error = "the autopilot is driving the bus: `autopilot off` first";
        return false;
    }
    bus->Hold({throttle, steer, 0.0f});
    held_ = bus;
    return true;
}

void DrivingService::ReleaseControls() {
    if (cl::VehicleController* bus = held_.get()) bus->ReleaseHold();
    held_ = nullptr;
}

bool DrivingService::Autopilot(bool on, std::string& error) {
    cl::VehicleController* bus = Bus(error);
    if (!bus) return !on;  // nothing to switch off
    auto* pilot = bus->gameObject().GetComponent<coachline::Autopilot>();
    if (on) {
        // Added once and then only enabled or disabled, so repeated commands reuse the same
        // component.
        if (!pilot) pilot = bus->gameObject().AddComponent<coachline::Autopilot>();
        pilot->SetEnabled(true);
    } else if (pilot) {
        pilot->SetEnabled(false);
    }
    return true;
}

}  // namespace coachline
