/*
 * Runs the conductor's walk to the door as a handshake over PlayerScript's static flags. Update
 * takes a ConductorMove request and starts a figure walking; a collider tagged "conductor"
 * entering this object's trigger ends the walk and sets Move. In both halves
 * PlayerScript::complete picks the figure, BusConductor before completion and BusConductordrop
 * after it. Conductorchange then swaps the dummy at the door for BusConductor.
 */
#include "level/Conductor.hpp"

#include "level/PlayerScript.hpp"
#include "platform/Engine.hpp"
#include "platform/walker/WaypointWalker.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

cl::Animator* AnimatorOf(const cl::Ref<cl::GameObject>& figure) {
    return figure ? figure->GetComponent<cl::Animator>() : nullptr;
}

}  // namespace

void Conductor::Awake() { Instance = this; }

void Conductor::Start() {
    char_ = AnimatorOf(BusConductor);
    char1_ = AnimatorOf(BusConductordrop);
    if (!char_ || !char1_)
        engine().log().Error("Conductor: " + std::string(!char_ ? "BusConductor" : "BusConductordrop") +
                             " has no Animator");
}

void Conductor::Update() {
    if (!PlayerScript::ConductorMove) return;
    if (PlayerScript::complete) {
        SetShown(BusConductor, false);
        SetShown(BusConductordrop, true);
        Walk(BusConductordrop, char1_.get(), true);
    } else {
        Walk(BusConductor, char_.get(), true);
    }
    // Clearing the request makes each one start a single walk; left set, the walk would be
    // restarted every frame.
    PlayerScript::ConductorMove = false;
}

void Conductor::OnTriggerEnter(cl::Collider& other) {
    if (other.gameObject().tag != "conductor") return;
    SetShown(Conductordummy, true);
    PlayerScript::Move = true;
    SetShown(Luagagebags, true);
    if (PlayerScript::complete) {
        if (PlayerScript::Instance)
            PlayerScript::Instance->CompleteCall();
        else
            engine().log().Error("Conductor: no bus to let the passengers off");
        Walk(BusConductordrop, char1_.get(), false);
        SetShown(BusConductordrop, false);
    } else {
        Walk(BusConductor, char_.get(), false);
        SetShown(BusConductor, false);
        // The figure is moved while hidden, so Conductorchange later shows it at ConductorPos and
        // not at the door where its walk ended.
        if (BusConductor && ConductorPos) {
            BusConductor->transform().SetPosition(ConductorPos->transform().position());
            BusConductor->transform().SetRotation(ConductorPos->transform().rotation());
        }
    }
}

void Conductor::Conductorchange() {
    SetShown(Conductordummy, false);
    SetShown(BusConductor, true);
}

// Keeps "idle" and "walk" opposite by clearing the old state before setting the new one. A figure
// without an Animator still has its walker switched.
void Conductor::Walk(const cl::Ref<cl::GameObject>& figure, cl::Animator* animator, bool walking) {
    if (!figure) return;
    if (animator) {
        animator->SetBool(walking ? "idle" : "walk", false);
        animator->SetBool(walking ? "walk" : "idle", true);
    }
    if (auto* walker = figure->GetComponent<cl::WaypointWalker>())
        walker->SetEnabled(walking);
    else
        engine().log().Error("Conductor: '" + figure->Path() + "' has no WaypointWalker");
}

void Conductor::Describe(cl::TypeBuilder<Conductor>& t) {
    t.Field("BusConductor", &Conductor::BusConductor)
        .Field("BusConductordrop", &Conductor::BusConductordrop)
        .Field("Conductordummy", &Conductor::Conductordummy)
        .Field("ConductorPos", &Conductor::ConductorPos)
        .Field("Luagagebags", &Conductor::Luagagebags)
        .Method("Conductorchange", &Conductor::Conductorchange);
}

}  // namespace coachline
