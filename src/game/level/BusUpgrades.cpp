/*
 * Scales the vehicle kit in Awake by the stored upgrade levels of the current car and keeps the
 * result in tuned_. Nitro, Update and Boost then run a cycle on top of it: a full charge_ is spent
 * to start a boost, boostLeft_ counts it down, and charge_ climbs again once it has ended. Boost
 * writes the kit from tuned_, so Awake has to come first.
 */
#include "level/BusUpgrades.hpp"

#include <algorithm>

#include "level/Autopilot.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/SetShown.hpp"
#include "state/Upgrades.hpp"

namespace coachline {

using namespace upgrades;

cl::VehicleController* BusUpgrades::Kit() const { return gameObject().GetComponent<cl::VehicleController>(); }

// Before the kit's first physics step, which builds its wheels with their grip.
void BusUpgrades::Awake() {
    cl::VehicleController* kit = Kit();
    int level[kCategories] = {};
    // Without a store the levels stay 0, which hides the nitro button.
    if (engine().hasStore())
        for (int c = 0; c < kCategories; ++c) level[c] = Level(engine().store(), c, MainMenu::carNumber);
    nitroLevel_ = level[kNitro];
    if (kit) {
        const float engineUp = Share(level[kEngine]);
        const float handlingUp = Share(level[kHandling]);
        // With a share of 0.5, pull is multiplied by 1 + 0.3 * 0.5 = 1.15, while topSpeed is added
        // to and gains 6 km/h.
        kit->pull *= 1.0f + kPullGain * engineUp;
        kit->maxAcceleration *= 1.0f + kPullGain * engineUp;
        kit->topSpeed += kTopSpeedGain * Share(level[kSpeed]);
        kit->steerSpeed *= 1.0f + kSteerGain * handlingUp;
        kit->lockAt60 *= 1.0f + kLockAt60Gain * handlingUp;
        kit->grip *= 1.0f + kGripGain * handlingUp;
        // Taken after the upgrades, so the end of a boost returns to the upgraded values and not
        // to the scene's.
        tuned_ = {kit->pull, kit->maxAcceleration, kit->topSpeed};
    }
    SetShown(nitroButton, nitroLevel_ > 0);
    ShowCharge();
}

void BusUpgrades::Nitro() {
    cl::VehicleController* kit = Kit();
    if (nitroLevel_ <= 0 || charge_ < 1.0f || boosting() || !kit || !kit->driving()) return;
    // The built-in driver keeps its own speeds.
    if (const auto* pilot = gameObject().GetComponent<Autopilot>(); pilot && pilot->isActiveAndEnabled()) return;
    boostLeft_ = kBoostSeconds + kBoostPerLevel * static_cast<float>(nitroLevel_);
    charge_ = 0.0f;
    Boost(true);
    ShowCharge();
}

// In scaled time, as the bus drives: a pause stretches the boost and the recharge alike.
void BusUpgrades::Update() {
    if (nitroLevel_ <= 0) return;
    const float dt = engine().time().deltaTime;
    if (boosting()) {
        boostLeft_ -= dt;
        if (boostLeft_ <= 0.0f) {
            boostLeft_ = 0.0f;
            Boost(false);
        }
    } else if (charge_ < 1.0f) {
        // At level 5 this is 14 - 0.6 * 5 = 11 seconds from empty to full. The clamp ends on
        // exactly 1, the value Nitro requires.
        const float recharge = kRechargeSeconds - kRechargePerLevel * static_cast<float>(nitroLevel_);
        charge_ = std::min(1.0f, charge_ + dt / recharge);
    }
    ShowCharge();
}

void BusUpgrades::Boost(bool on) {
    cl::VehicleController* kit = Kit();
    if (!kit) return;
    // Worked out from tuned_ and not from the kit's present values, so one boost after another
    // does not compound.
    kit->pull = on ? tuned_.pull * kBoostPull : tuned_.pull;
    kit->maxAcceleration = on ? tuned_.maxAcceleration + kBoostAcceleration : tuned_.maxAcceleration;
    kit->topSpeed = on ? tuned_.topSpeed + kBoostTopSpeed : tuned_.topSpeed;
}

void BusUpgrades::ShowCharge() {
    if (nitroCharge)
        nitroCharge->fillAmount = boosting() ? boostLeft_ / (kBoostSeconds + kBoostPerLevel * nitroLevel_) : charge_;
}

void BusUpgrades::Describe(cl::TypeBuilder<BusUpgrades>& t) {
    t.Field("nitroButton", &BusUpgrades::nitroButton).Field("nitroCharge", &BusUpgrades::nitroCharge);
    t.Method("Nitro", &BusUpgrades::Nitro);
}

}  // namespace coachline
