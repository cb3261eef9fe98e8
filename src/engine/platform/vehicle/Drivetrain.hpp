#pragma once
#include <utility>
#include <vector>

namespace cl {

// A diesel engine behind an automatic gearbox with reverse: turns the driver's demand and
// the road speed into revs, a gear and a driving force at the wheels.
class Drivetrain {
public:
    struct Settings {
        float idleRpm = 700.0f;
        float peakRpm = 1300.0f;     // where the torque is highest
        float redlineRpm = 2400.0f;  // the governor gives nothing above it
        float peakTorque = 600.0f;   // Nm
        std::vector<float> gears{2.2f, 1.5f, 1.1f, 0.85f, 0.68f};
        float reverseGear = 2.4f;
        float finalDrive = 6.8f;
        float efficiency = 0.9f;
        float upshiftRpm = 1900.0f;       // at full demand
        float lightUpshiftRpm = 1350.0f;  // at the lightest demand
        float downshiftRpm = 950.0f;
        float shiftSeconds = 0.35f;  // the drive is cut while a gear changes
        float launchRpm = 1250.0f;   // the torque converter lets the revs rise this far from a standstill
    };

    Drivetrain() = default;
    explicit Drivetrain(Settings s) : settings_(std::move(s)) {}

    // One step: `wheelRpm` is signed (negative rolling backwards), `demand` -1..1 picks the
    // direction by its sign.
    void Update(float wheelRpm, float demand, float dt);
    // Forward force at the road, in newtons (negative drives backwards).
    float Force(float wheelRadius) const;

    int gear() const { return gear_; }  // -1 reverse, 0 neutral, 1.. forward
    float rpm() const { return rpm_; }
    float revs() const;  // 0 at idle .. 1 at the redline
    bool shifting() const { return shiftLeft_ > 0.0f; }
    int forwardGears() const { return static_cast<int>(settings_.gears.size()); }
    const Settings& settings() const { return settings_; }
    void Reset();

private:
    float Ratio() const;
    float Torque(float rpm) const;

    Settings settings_;
    int gear_ = 0;
    float rpm_ = 700.0f;
    float demand_ = 0.0f;
    float shiftLeft_ = 0.0f;
};

}  // namespace cl
