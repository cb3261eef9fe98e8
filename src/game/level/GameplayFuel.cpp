#include <string>

#include "level/Gameplay.hpp"
#include "level/LevelLedger.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "roadstops/fuelbar.hpp"
#include "state/Prices.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"
#include "state/CoinBalance.hpp"

namespace coachline {

// A kinematic body is not pushed by forces, so the bus stays where it is while the panel is open.
void Gameplay::SetBusFrozen(bool frozen) {
    cl::Rigidbody* body = Bus ? Bus->GetComponent<cl::Rigidbody>() : nullptr;
    if (body) {
        body->isKinematic = frozen;
        return;
    }
    if (busBodyWarned_) return;
    busBodyWarned_ = true;
    engine().log().Error(std::string("Gameplay: the Bus has no Rigidbody to ") + (frozen ? "hold" : "release") +
                         " at the fuel panel");
}

void Gameplay::FuelPanelActive() {
    SetShown(FuelBtn, false);
    SetBusFrozen(true);
    SetShown(Fuelpanel, true);
    SetShown(ControlsCanvas, false);
    SetShown(Map, false);
}

void Gameplay::FuelPanelClose() {
    if (healthBar) healthBar->transform().SetLocalEulerAngles(cl::Vec3(0.0f));
    SetBusFrozen(false);
    SetShown(Fuelpanel, false);
    SetShown(ControlsCanvas, true);
    SetShown(Map, true);
}

void Gameplay::BuyFuel(const FuelOffer& offer, bool& partialNeedle) {
    if (!engine().hasStore()) {
        engine().log().Error("Gameplay: " + std::string(offer.operation) + " needs the progress store; nothing bought");
        return;
    }
    cl::ProgressStore& progress = engine().store();
    const int coins = progress.GetInt(keys::kCoins);
    // A balance equal to the price is enough. Both refusals return before anything is written, so
    // coins, ledger and fuel stay as they were.
    if (coins < offer.price) {
        SetShown(nocoins, true);
        return;
    }
    progress.SetInt(keys::kCoins, CoinBalance(coins, -offer.price));
    LevelLedger::fuel += offer.price;
    // From fullFrom upward the level is set to kFullTank instead of being added to, so this branch
    // cannot overfill the tank.
    if (fuelbar::health >= offer.fullFrom) {
        fuelbar::health = kFullTank;
        full = true;
    } else {
        fuelbar::health += offer.partial;
        partialNeedle = true;
    }
}

void Gameplay::Fuel100() { BuyFuel(kFuel100, quarter); }

void Gameplay::Fuel300() { BuyFuel(kFuel300, half); }

// Passes full as the partial flag too, so both branches raise it.
void Gameplay::Fuel500() { BuyFuel(kFuel500, full); }

// Costs nothing: no balance check and no ledger entry.
void Gameplay::AddFuel500fromvedio() {
    fuelbar::health = kFullTank;
    full = true;
}

void Gameplay::DescribeFuel(cl::TypeBuilder<Gameplay>& t) {
    t.Field("Fuelpanel", &Gameplay::Fuelpanel)
        .Field("FuelBtn", &Gameplay::FuelBtn)
        .Field("nocoins", &Gameplay::nocoins)
        .Field("healthBar", &Gameplay::healthBar);
    t.Method("FuelPanelActive", &Gameplay::FuelPanelActive)
        .Method("FuelPanelClose", &Gameplay::FuelPanelClose)
        .Method(kFuel100.operation.data(), &Gameplay::Fuel100)
        .Method(kFuel300.operation.data(), &Gameplay::Fuel300)
        .Method(kFuel500.operation.data(), &Gameplay::Fuel500)
        .Method("AddFuel500fromvedio", &Gameplay::AddFuel500fromvedio);
}

}  // namespace coachline
