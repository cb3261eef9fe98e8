#include "roadstops/fuelbar.hpp"

#include <algorithm>
#include <string>

#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

void fuelbar::Start() {
    healthBar = gameObject().GetComponent<cl::Image>();
    if (!healthBar)
        engine().log().Error("fuelbar on '" + gameObject().Path() + "' has no Image to fill; the tank drains unseen");
    if (maxhealth <= 0.0f)
        engine().log().Error("fuelbar on '" + gameObject().Path() + "': maxhealth must be above 0, found " +
                             std::to_string(maxhealth) + "; the tank reads as empty");
    if (!engine().hasStore()) {
        engine().log().Error("fuelbar: no progress store; the tank starts full and is not carried over");
        health = maxhealth;
        return;
    }
    cl::ProgressStore& progress = engine().store();
    if (progress.GetInt("FuelOnce") != 0) {
        health = progress.GetFloat(keys::kFuelValue);
        return;
    }
    health = maxhealth;
    // Saved at once: a first level left before a pause or the drop-off must not start the next one empty.
    // The flag and the tank go together: the flag alone would make every later level start empty.
    cl::ProgressStore::Transaction first(progress);
    progress.SetInt("FuelOnce", 1);
    progress.SetFloat(keys::kFuelValue, health);
}

void fuelbar::Update() {
    const float fraction = maxhealth > 0.0f ? std::clamp(health / maxhealth, 0.0f, 1.0f) : 0.0f;
    if (healthBar) healthBar->fillAmount = fraction;
    Gethealth = fraction;
    // Widened as it is: 5 units gives the float nearest 0.05, which is just above it, so it drains once more.
    if (static_cast<double>(fraction) <= kLowFraction) {
        if (Gameplay* level = Gameplay::Instance.get()) {
            level->FuelPanelActive();
        } else if (!noPanelWarned_) {
            noPanelWarned_ = true;
            engine().log().Error("fuelbar: the tank is low but no Gameplay is running to open the fuel panel");
        }
        return;
    }
    health -= kDrainPerTick * (engine().time().unscaledDeltaTime / kTickSeconds);
}

void fuelbar::Describe(cl::TypeBuilder<fuelbar>& t) {
    t.Field("healthBar", &fuelbar::healthBar).Field("maxhealth", &fuelbar::maxhealth);
}

}  // namespace coachline
