/*
 * Turns the bus's trigger contacts into toll stops, a fuel button and moving gates. Each contact
 * is matched by tag in kVolumes and handed to that kind's enter or exit handler. A toll stop
 * freezes the bus and is remembered in Sound; paying by coins, or a ToolAd flag picked up in
 * Update, then finds the barrier under that stop and ends in SettleToll, which frees the bus. The
 * stop therefore has to be entered before either payment can work. The static flags bring video
 * results in from outside the class.
 */
#include "roadstops/ToolPlazaController.hpp"

#include <string>

#include "ads/ADManager.hpp"
#include "level/Gameplay.hpp"
#include "level/LevelLedger.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"
#include "state/CoinBalance.hpp"

namespace coachline {

// Tested in this order on every enter and exit; a volume's tag matches at most one.
const ToolPlazaController::VolumeKind ToolPlazaController::kVolumes[] = {
    {"ToolStop", &ToolPlazaController::EnterTollStop, &ToolPlazaController::ExitTollStop},
    {"FuelStop", &ToolPlazaController::EnterFuelStop, &ToolPlazaController::ExitFuelStop},
    {"TrafficTollLane", &ToolPlazaController::EnterTollLane, &ToolPlazaController::ExitTollLane},
    {"openGate", &ToolPlazaController::EnterGate, &ToolPlazaController::ExitGate},
};

// The flags are static and outlive the component, so a result left over from an earlier level
// would otherwise open a toll or fill the tank on the first Update.
void ToolPlazaController::Start() {
    ToolAd = false;
    FuelAd = false;
    justfuel = false;
}

// Polls the two video results. Each flag is cleared even when its reward could not be given, so a
// missing barrier or Gameplay is logged once and not on every frame.
void ToolPlazaController::Update() {
    if (ToolAd) {
        if (cl::Animator* barrier = Barrier("open the toll for the finished video")) SettleToll(*barrier);
        ToolAd = false;
        MainMenu::ShowAd = false;
    }
    if (FuelAd) {
        if (Gameplay* level = Gameplay::Instance.get())
            level->AddFuel500fromvedio();
        else
            engine().log().Error(
                "ToolPlazaController: a fuel video finished but no Gameplay is running to fill the tank");
        FuelAd = false;
        MainMenu::ShowAd = false;
        justfuel = false;
    }
}

void ToolPlazaController::OnTriggerEnter(cl::Collider& other) {
    cl::GameObject& volume = other.gameObject();
    for (const VolumeKind& kind : kVolumes)
        if (volume.tag == kind.tag) (this->*kind.enter)(volume);
}

void ToolPlazaController::OnTriggerExit(cl::Collider& other) {
    cl::GameObject& volume = other.gameObject();
    for (const VolumeKind& kind : kVolumes)
        if (volume.tag == kind.tag) (this->*kind.exit)(volume);
}

void ToolPlazaController::EnterTollStop(cl::GameObject& stop) {
    // Barrier later searches the children of this object, so it must be set before the toll can be
    // settled.
    Sound = &stop;
    SetBusFrozen(true);
    SetShown(Toolpanel, true);
    SetShown(BetaVersion, false);
    SetColliderEnabled(&stop, false, "toll stop");
}

void ToolPlazaController::ExitTollStop(cl::GameObject& stop) { SetColliderEnabled(&stop, true, "toll stop"); }

void ToolPlazaController::EnterFuelStop(cl::GameObject& stop) {
    // Shares the field with toll stops: after this, Barrier looks under the fuel stop until
    // another stop is entered.
    Sound = &stop;
    SetShown(FuelBtn, true);
}

void ToolPlazaController::ExitFuelStop(cl::GameObject& stop) {
    SetShown(FuelBtn, false);
    SetColliderEnabled(&stop, true, "fuel stop");
}

void ToolPlazaController::EnterTollLane(cl::GameObject& lane) {
    // The lane volume itself stays as it is; the collider switched here belongs to its first
    // child. A lane without children passes null, which SetColliderEnabled logs.
    SetColliderEnabled(lane.Child(0), true, "toll lane's first child");
}

void ToolPlazaController::ExitTollLane(cl::GameObject& lane) {
    SetColliderEnabled(lane.Child(0), false, "toll lane's first child");
}

void ToolPlazaController::EnterGate(cl::GameObject& gate) {
    cl::GameObject* first = gate.Child(0);
    cl::GameObject* second = gate.Child(1);
    cl::Animator* leaf1 = first ? first->GetComponent<cl::Animator>() : nullptr;
    cl::Animator* leaf2 = second ? second->GetComponent<cl::Animator>() : nullptr;
    // Both leaves are checked before either field is written, so Gate1 and Gate2 never hold leaves
    // from two different gates.
    if (!leaf1 || !leaf2) {
        engine().log().Error("ToolPlazaController: gate '" + gate.Path() +
                             "' needs an Animator on each of its first two children; it stays shut");
        return;
    }
    Gate1 = leaf1;
    Gate2 = leaf2;
    SetGate(true);
}

void ToolPlazaController::ExitGate(cl::GameObject&) { SetGate(false); }

// Keeps the two parameters opposite on each leaf: opening gives opengate true and closegate false,
// closing the reverse. A null leaf is skipped, so an exit before any gate was entered does
// nothing.
void ToolPlazaController::SetGate(bool open) {
    for (cl::Animator* leaf : {Gate1.get(), Gate2.get()})
        if (leaf) leaf->SetBool("opengate", open);
    for (cl::Animator* leaf : {Gate1.get(), Gate2.get()})
        if (leaf) leaf->SetBool("closegate", !open);
}

// Pays with coins. Every check comes before the first write, so a refusal leaves the balance and
// the ledger untouched.
void ToolPlazaController::ToolplazaCoins() {
    if (!engine().hasStore()) {
        engine().log().Error("ToolPlazaController: the toll needs the progress store; nothing paid");
        return;
    }
    cl::ProgressStore& progress = engine().store();
    const int coins = progress.GetInt(keys::kCoins);
    // Exactly 500 coins is enough; 499 shows the nocoins object and the bus stays held.
    if (coins < kTollPrice) {
        SetShown(nocoins, true);
        return;
    }
    // Looked up before the coins are taken, so a stop without a barrier costs the player nothing.
    cl::Animator* barrier = Barrier("take the toll");
    if (!barrier) return;
    progress.SetInt(keys::kCoins, CoinBalance(coins, -kTollPrice));
    LevelLedger::tolls += kTollPrice;
    SettleToll(*barrier);
}

void ToolPlazaController::WatchVedio() {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    // A fuel video that never finished would otherwise turn this toll video into a full tank.
    justfuel = false;
    ads->ShowRewarded();
}

void ToolPlazaController::WatchVedioFuel() {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    // Raised before the request, so it is already in place whenever the result arrives. Without an
    // ad manager the method has returned and the flag keeps its value.
    justfuel = true;
    ads->ShowRewarded();
}

// The phrase in why completes the log line "cannot ... :", so callers pass a bare verb phrase such
// as "take the toll".
cl::Animator* ToolPlazaController::Barrier(const char* why) {
    cl::GameObject* stop = Sound.get();
    if (!stop) {
        engine().log().Error(std::string("ToolPlazaController: cannot ") + why + ": the bus has entered no toll stop");
        return nullptr;
    }
    cl::GameObject* arm = stop->Child(0);
    cl::Animator* barrier = arm ? arm->GetComponent<cl::Animator>() : nullptr;
    if (!barrier)
        engine().log().Error(std::string("ToolPlazaController: cannot ") + why + ": stop '" + stop->Path() +
                             "' has no barrier (an Animator on its first child)");
    return barrier;
}

// Shared end of both ways to pay. It enables the barrier's Animator, then undoes what
// EnterTollStop did to the bus, the panel and BetaVersion.
void ToolPlazaController::SettleToll(cl::Animator& barrier) {
    barrier.SetEnabled(true);
    SetBusFrozen(false);
    SetShown(Toolpanel, false);
    SetShown(BetaVersion, true);
}

void ToolPlazaController::SetBusFrozen(bool frozen) {
    if (auto* body = gameObject().GetComponent<cl::Rigidbody>()) {
        // A kinematic body is not moved by forces or collisions, which is what holds the bus in
        // place.
        body->isKinematic = frozen;
        return;
    }
    engine().log().Error(std::string("ToolPlazaController on '") + gameObject().Path() + "' has no Rigidbody to " +
                         (frozen ? "hold at" : "release from") + " the toll stop");
}

// Accepts a null holder, so callers can pass Child(0) unchecked; the log line then leaves out the
// path.
void ToolPlazaController::SetColliderEnabled(cl::GameObject* holder, bool enabled, const char* what) {
    cl::BoxCollider* box = holder ? holder->GetComponent<cl::BoxCollider>() : nullptr;
    if (!box) {
        engine().log().Error(std::string("ToolPlazaController: the ") + what +
                             (holder ? " '" + holder->Path() + "'" : "") + " has no BoxCollider to " +
                             (enabled ? "enable" : "disable"));
        return;
    }
    box->SetEnabled(enabled);
}

void ToolPlazaController::Describe(cl::TypeBuilder<ToolPlazaController>& t) {
    t.Field("Toolpanel", &ToolPlazaController::Toolpanel)
        .Field("Fuelpanel", &ToolPlazaController::Fuelpanel)
        .Field("BetaVersion", &ToolPlazaController::BetaVersion)
        .Field("FuelBtn", &ToolPlazaController::FuelBtn)
        .Field("nocoins", &ToolPlazaController::nocoins)
        .Field("Gate1", &ToolPlazaController::Gate1)
        .Field("Gate2", &ToolPlazaController::Gate2)
        .Field("Sound", &ToolPlazaController::Sound);
    // Nothing in this class calls these three; registering them makes them reachable by name.
    t.Method("ToolplazaCoins", &ToolPlazaController::ToolplazaCoins)
        .Method("WatchVedio", &ToolPlazaController::WatchVedio)
        .Method("WatchVedioFuel", &ToolPlazaController::WatchVedioFuel);
}

}  // namespace coachline
