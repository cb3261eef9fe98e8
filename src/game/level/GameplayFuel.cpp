#include <limits>

#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "roadstops/fuelbar.hpp"

namespace coachline {

namespace {

constexpr float kFullTank = 100.0f;

void Show(const cl::Ref<cl::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

// A buy button: at `fullFrom` fuel or more it tops the tank up, below it adds `partial`.
struct Gameplay::FuelOffer {
    const char* command;
    int price;
    float fullFrom;
    float partial;
    bool* partialNeedle;
};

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
    Show(FuelBtn, false);
    SetBusFrozen(true);
    Show(Fuelpanel, true);
    Show(ControlsCanvas, false);
    Show(Map, false);
}

void Gameplay::FuelPanelClose() {
    if (healthBar) healthBar->transform().SetLocalEulerAngles(cl::Vec3(0.0f));
    SetBusFrozen(false);
    Show(Fuelpanel, false);
    Show(ControlsCanvas, true);
    Show(Map, true);
}

void Gameplay::BuyFuel(const FuelOffer& offer) {
    if (!engine().hasStore()) {
        engine().log().Error(std::string("Gameplay: ") + offer.command + " needs the progress store; nothing bought");
        return;
    }
    cl::ProgressStore& progress = engine().store();
    const int coins = progress.GetInt("coins");
    if (coins < offer.price) {
        Show(nocoins, true);
        return;
    }
    progress.SetInt("coins", coins - offer.price);
    if (fuelbar::health >= offer.fullFrom) {
        fuelbar::health = kFullTank;
        full = true;
    } else {
        fuelbar::health += offer.partial;
        *offer.partialNeedle = true;
    }
}

void Gameplay::Fuel100() { BuyFuel({"Fuel100", 100, 70.0f, 25.0f, &quarter}); }

void Gameplay::Fuel300() { BuyFuel({"Fuel300", 300, 45.0f, 50.0f, &half}); }

void Gameplay::Fuel500() { BuyFuel({"Fuel500", 500, -std::numeric_limits<float>::infinity(), 0.0f, &full}); }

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
        .Method("Fuel100", &Gameplay::Fuel100)
        .Method("Fuel300", &Gameplay::Fuel300)
        .Method("Fuel500", &Gameplay::Fuel500)
        .Method("AddFuel500fromvedio", &Gameplay::AddFuel500fromvedio);
}

}  // namespace coachline
