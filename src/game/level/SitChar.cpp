/*
 * Seats a passenger when its name and the seat's name form a pair in the table, then hands over to
 * the bus once enough are aboard. The seats share one static count, so whichever seat fills last
 * makes the call to PlayerScript and sets the count back to zero.
 */
#include "level/SitChar.hpp"

#include "level/PlayerScript.hpp"
#include "platform/Engine.hpp"

namespace coachline {

const SitChar::Seat SitChar::kSeats[17] = {
    {"Girl_11", "Girl_11 Tri"}, {"Girl_22", "Girl_22 Tri"}, {"Girl_33", "Girl_33 Tri"}, {"Girl_44", "Girl_44 Tri"},
    {"Girl_55", "Girl_55 Tri"}, {"Girl_66", "Girl_66 Tri"}, {"Girl_77", "Girl_77 Tri"}, {"Man_11", "Man_11 Tri"},
    {"Man_22", "Man_22 Tri"},   {"Man_33", "Man_33 Tri"},   {"Man_44", "Man_44 Tri"},   {"Man_55", "Man_55 Tri"},
    {"Man_66", "Man_66 Tri"},   {"Man_77", "Man_77 Tri"},   {"Man_88", "Man_88 Tri"},   {"Man_99", "Man_99 Tri"},
    {"Man_00", "Man_00 Tri"},
};

// Both names must match the same row, so a passenger brushing another seat's trigger is ignored.
void SitChar::OnTriggerEnter(cl::Collider& other) {
    cl::GameObject& passenger = other.gameObject();
    for (const auto& seat : kSeats) {
        if (passenger.name == seat.passenger && gameObject().name == seat.trigger) {
            SeatPassenger(passenger);
            return;
        }
    }
}

void SitChar::SeatPassenger(cl::GameObject& passenger) {
    ++Count;
    // With its box off, this seat can't be triggered again and count twice.
    if (auto* box = gameObject().GetComponent<cl::BoxCollider>()) box->SetEnabled(false);
    passenger.SetActive(false);
    if (cl::GameObject* seated = gameObject().Child(0))
        seated->SetActive(true);
    else
        engine().log().Error("SitChar: seat '" + gameObject().Path() + "' has no seated figure to show");
    // With lvldummycount at 3, the first two passengers return here and the third closes the
    // boarding.
    if (Count < PlayerScript::lvldummycount) return;
    if (PlayerScript::Instance)
        PlayerScript::Instance->AfterCharSit();
    else
        engine().log().Error("SitChar: no bus to close up after boarding");
    Count = 0;
}

void SitChar::Describe(cl::TypeBuilder<SitChar>& t) {}

}  // namespace coachline
