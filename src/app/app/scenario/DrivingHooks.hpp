#pragma once
#include <string>

namespace coachline::scenario {

// What the vehicle kit offers scenarios, as an engine service the app always provides
// (tests may put their own in its place).
class DrivingHooks {
public:
    virtual ~DrivingHooks() = default;
    // Holds the driving controls (each -1..1) until ReleaseControls; false with `error`
    // when the bus cannot be driven now.
    virtual bool HoldControls(float throttle, float steer, std::string& error) = 0;
    virtual void ReleaseControls() = 0;
    // Hands the level to the built-in driver, or takes it back.
    virtual bool Autopilot(bool on, std::string& error) = 0;
};

}  // namespace coachline::scenario
