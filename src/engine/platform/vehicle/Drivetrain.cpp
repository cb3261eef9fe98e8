/*
 * Simulates engine revs and automatic gear choice from wheel speed and demand. Update must run
 * before Force in a step, because Force reads the demand, gear, revs and shift timer that Update
 * leaves behind. Revs chase a target set by the wheels, and torque is read from those smoothed
 * revs.
 */
#include "platform/vehicle/Drivetrain.hpp"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {
constexpr float kDemandDeadZone = 0.02f;
// Revs follow their target with this rate, so a shift is heard as a drop, not a click.
constexpr float kRevFollowRate = 8.0f;
}  // namespace

void Drivetrain::Reset() {
    gear_ = 0;
    rpm_ = settings_.idleRpm;
    demand_ = 0.0f;
    shiftLeft_ = 0.0f;
}

// Positive in reverse too with positive settings; Force supplies the direction's sign. Gear 1
// reads gears[0].
float Drivetrain::Ratio() const {
    if (gear_ > 0) return settings_.gears[static_cast<std::size_t>(gear_ - 1)] * settings_.finalDrive;
    if (gear_ < 0) return settings_.reverseGear * settings_.finalDrive;
    return 0.0f;
}

// With the defaults, torque is 480 at 700 rpm, 600 at 1300, nears 360 just below 2400 and is 0
// from there on.
float Drivetrain::Torque(float rpm) const {
    const Settings& s = settings_;
    if (rpm >= s.redlineRpm) return 0.0f;
    if (rpm <= s.peakRpm) {
        const float t = std::clamp((rpm - s.idleRpm) / std::max(1.0f, s.peakRpm - s.idleRpm), 0.0f, 1.0f);
        return s.peakTorque * (0.8f + 0.2f * t);
    }
    const float over = (rpm - s.peakRpm) / std::max(1.0f, s.redlineRpm - s.peakRpm);
    return s.peakTorque * (1.0f - 0.4f * over * over);
}

void Drivetrain::Update(float wheelRpm, float demand, float dt) {
    const Settings& s = settings_;
    demand_ = std::clamp(demand, -1.0f, 1.0f);
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);

    // The selector: the demand's sign picks drive or reverse; letting go keeps the gear.
    if (demand_ > kDemandDeadZone && gear_ <= 0) {
        gear_ = 1;
        // Picking a direction cancels a running shift, so the new gear pulls at once.
        shiftLeft_ = 0.0f;
    } else if (demand_ < -kDemandDeadZone && gear_ >= 0) {
        gear_ = -1;
        shiftLeft_ = 0.0f;
    }

    const float wheel = std::abs(wheelRpm);
    if (gear_ > 0 && !shifting()) {
        const float coupled = wheel * Ratio();
        // Harder demand holds a gear longer: with the defaults, half demand shifts up above 1350 +
        // 550 * 0.5 = 1625 rpm.
        const float upAt = s.lightUpshiftRpm + (s.upshiftRpm - s.lightUpshiftRpm) * std::abs(demand_);
        if (coupled > upAt && gear_ < forwardGears()) {
            ++gear_;
            shiftLeft_ = s.shiftSeconds;
        } else if (coupled < s.downshiftRpm && gear_ > 1) {
            --gear_;
            shiftLeft_ = s.shiftSeconds;
        }
    }

    // Ratio() is read after any shift above, so the target already belongs to the new gear.
    float target = std::max(s.idleRpm, wheel * Ratio());
    // Pulling away, the converter slips and the engine runs ahead of the wheels.
    if (gear_ == 1 || gear_ == -1) target = std::max(target, s.idleRpm + std::abs(demand_) * (s.launchRpm - s.idleRpm));
    if (gear_ == 0) target = s.idleRpm + std::abs(demand_) * (s.redlineRpm - s.idleRpm);
    target = std::min(target, s.redlineRpm);
    // A step of 0.02 s closes 16% of the gap; the cap at 1 stops a long step from overshooting.
    rpm_ += (target - rpm_) * std::min(1.0f, dt * kRevFollowRate);
}

float Drivetrain::Force(float wheelRadius) const {
    if (gear_ == 0 || shifting() || wheelRadius <= 0.0f) return 0.0f;
    const bool ahead = gear_ > 0;
    // Inside the dead zone the gear is kept, so a demand of -0.01 can meet a forward gear; it must
    // give no force.
    if ((ahead && demand_ <= 0.0f) || (!ahead && demand_ >= 0.0f)) return 0.0f;
    const float force = std::abs(demand_) * Torque(rpm_) * Ratio() * settings_.efficiency / wheelRadius;
    return ahead ? force : -force;
}

float Drivetrain::revs() const {
    const Settings& s = settings_;
    return std::clamp((rpm_ - s.idleRpm) / std::max(1.0f, s.redlineRpm - s.idleRpm), 0.0f, 1.0f);
}

}  // namespace cl
