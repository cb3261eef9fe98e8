#pragma once
#include <string>

#include "app/scenario/DrivingHooks.hpp"
#include "platform/Object.hpp"

namespace cl {
class Engine;
class VehicleController;
}  // namespace cl

namespace coachline {

// The vehicle kit's side of the scenario commands `drive` and `autopilot`: holds the bus's
// controls, or hands the bus to the built-in driver, on whatever bus the running scene has.
class DrivingService : public scenario::DrivingHooks {
public:
    explicit DrivingService(cl::Engine& engine) : engine_(engine) {}

    bool HoldControls(float throttle, float steer, std::string& error) override;
    void ReleaseControls() override;
    bool Autopilot(bool on, std::string& error) override;

private:
    cl::VehicleController* Bus(std::string& error) const;

    cl::Engine& engine_;
    cl::Ref<cl::VehicleController> held_;
};

}  // namespace coachline
