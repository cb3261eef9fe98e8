#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {
class VehicleController;
}

namespace coachline {

// Sits on the level's bus beside the vehicle kit and lets the garage's upgrade levels drive:
// the engine's pull, the top speed, the steering's response and grip, and a nitro boost that
// recharges. Each level changes the bus a little; at level 0 the kit keeps its scene values,
// and the built-in driver keeps its own speeds. The kit's settings are tuned once, before its
// first physics step; the boost comes and goes on top of them.
class BusUpgrades : public cl::Component {
public:
    static constexpr const char* TypeName = "BusUpgrades";

    cl::Ref<cl::GameObject> nitroButton;  // the dashboard's nitro button: shown once nitro is bought
    cl::Ref<cl::Image> nitroCharge;       // its charge, filled as it recharges (full = ready)

    // What the top level adds; each level gives a tenth of it.
    static constexpr float kPullGain = 0.3f;       // engine: force and acceleration, times 1.3
    static constexpr float kTopSpeedGain = 12.0f;  // speed: km/h on the governed top speed
    static constexpr float kSteerGain = 0.5f;      // handling: the wheels turn half as fast again
    static constexpr float kLockAt60Gain = 0.25f;  // handling: more lock left at speed
    static constexpr float kGripGain = 0.15f;      // handling: the tyres' grip
    // Nitro at level L: a boost of 2 + 0.2 L seconds, ready again 14 - 0.6 L seconds after it.
    static constexpr float kBoostSeconds = 2.0f, kBoostPerLevel = 0.2f;
    static constexpr float kRechargeSeconds = 14.0f, kRechargePerLevel = 0.6f;
    static constexpr float kBoostPull = 1.5f;          // the engine's force, times this, while boosting
    static constexpr float kBoostAcceleration = 0.8f;  // m/s² more the drive may give
    static constexpr float kBoostTopSpeed = 10.0f;     // km/h over the top speed

    void Awake() override;
    void Update() override;

    // The nitro button and key: a boost, when nitro is bought, charged and the bus is driven by
    // the player.
    void Nitro();

    bool boosting() const { return boostLeft_ > 0.0f; }

    static void Describe(cl::TypeBuilder<BusUpgrades>& t);

private:
    struct Tuned {
        float pull, maxAcceleration, topSpeed;
    };
    cl::VehicleController* Kit() const;
    void Boost(bool on);
    void ShowCharge();

    int nitroLevel_ = 0;
    Tuned tuned_{1.0f, 0.0f, 0.0f};  // the kit after the upgrades, without a boost
    float boostLeft_ = 0.0f;
    float charge_ = 1.0f;  // 0 just used .. 1 ready
};

}  // namespace coachline
