/*
 * Plays the boarding and alighting of a bus's passengers on a scene built in code and checks what
 * the scripts leave behind. Control passes between scripts through static flags: ConductorMove
 * starts the conductor's walk, his arrival at the door sets Move, Move sends the passengers off,
 * and each one seated raises SitChar::Count until the level's number is reached. Most tests set
 * these flags and report trigger contacts by hand, so each stage is checked alone; one test runs
 * the whole chain on walkers and physics. Because the flags are static, table-driven tests call
 * Fresh() for each case and set the flags after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "level/CharacterMove.hpp"
#include "level/Conductor.hpp"
#include "level/PlayerScript.hpp"
#include "level/SitChar.hpp"
#include "level/dropCharPos.hpp"
#include "level/dropstop.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/walker/WaypointWalker.hpp"
#include "ScriptSceneTest.hpp"

namespace {

using coachline::Conductor;
using coachline::PlayerScript;
using coachline::SitChar;

// Places are local to the bus. The bus stands at the origin, so they equal world positions too.
// Its body reaches x = 1.25, so the outer door point lies 1.15 beyond its side and the inner one
// within it.
const cl::Vec3 kDoorOutside{2.4f, 0.0f, 4.6f};
const cl::Vec3 kDoorInside{0.8f, 0.8f, 4.6f};
const cl::Vec3 kRidingPlace{0.6f, 0.8f, 5.3f};

bool Near(const cl::Vec3& a, const cl::Vec3& b) { return glm::length(a - b) < 1e-3f; }

// A bus standing at a station: seats in its cabin, the conductor's door trigger, the two
// conductors and the passengers waiting beside it, each figure a kinematic body with a
// trigger box, a waypoint walker and an animator.
struct StationScene {
    // Declaration order matters: progress is created from log, and engine is handed pointers to
    // both. Members are destroyed in reverse, so the engine goes first and the log last.
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> progress = cl::ProgressStore::OpenInMemory(log);
    cl::Engine engine;

    // Raw pointers that this struct never deletes. They hold nothing usable until Build has
    // assigned them.
    cl::GameObject *bus, *cabin, *door, *doorClose, *doorTrigger, *ridingPlace, *dummy, *bags, *seatedGroup;
    cl::GameObject *busConductor, *dropConductor, *doorInside, *doorOutside, *mapRoad;
    PlayerScript* player = nullptr;
    Conductor* conductor = nullptr;
    // A seat's index here is its index in SitChar::kSeats. The passengers are kept in order of
    // creation, and their number decides where the next one waits.
    std::vector<cl::GameObject*> seats, passengers;

    explicit StationScene(bool withPhysics = false) {
        // The stand-in stations are the first level's.
        coachline::MainMenu::LevelNumber = 0;
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        engine.SetStore(progress.get());
        // Physics is attached before Build creates the first body. In a scene without it, the
        // tests dispatch the contacts themselves.
        if (withPhysics) engine.SetPhysics(cl::CreateBulletPhysics(engine));
        Build();
    }

    // The position is local to the parent, so it is a world position only when no parent is given.
    cl::GameObject* Object(const std::string& name, bool shown, cl::GameObject* parent = nullptr,
                           cl::Vec3 at = cl::Vec3(0.0f)) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->transform().SetLocalPosition(at);
        o->SetActive(shown);
        return o;
    }

    cl::BoxCollider* TriggerBox(cl::GameObject* o, cl::Vec3 size) {
        auto* box = o->AddComponent<cl::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        // Raising the centre by half the height puts the object's origin at the foot of the box: a
        // figure 1.7 high gets its centre at 0.85 and spans 0 to 1.7.
        box->center = {0.0f, size.y / 2, 0.0f};
        return box;
    }

    // A figure of the character pack, standing still until its walker is enabled.
    cl::GameObject* Figure(const std::string& name, cl::GameObject* parent, cl::Vec3 at,
                           std::vector<cl::GameObject*> path) {
        cl::GameObject* o = Object(name, true, parent, at);
        o->AddComponent<cl::Rigidbody>()->isKinematic = true;
        TriggerBox(o, {0.5f, 1.7f, 0.5f});
        o->AddComponent<cl::Animator>();
        auto* walker = o->AddComponent<cl::WaypointWalker>();
        walker->path.assign(path.begin(), path.end());
        walker->speed = 3.0f;
        // Off from the start, so an enabled walker in a test shows that a script set it going.
        walker->SetEnabled(false);
        return o;
    }

    void Build() {
        bus = Object("Bus", true);
        bus->AddComponent<cl::Rigidbody>()->isKinematic = true;
        auto* body = bus->AddComponent<cl::BoxCollider>();
        body->size = {2.5f, 3.0f, 12.0f};
        body->center = {0.0f, 1.5f, 0.0f};
        door = Object("DoorOpen", true, bus);
        doorClose = Object("DoorClosed", false, bus);
        doorInside = Object("DoorInside", true, bus, kDoorInside);
        doorOutside = Object("DoorOutside", true, bus, kDoorOutside);
        ridingPlace = Object("ConductorPos", true, bus, kRidingPlace);
        // The conductor's figure is created on this place but without the turn, so the parking
        // test can tell whether rotation is taken over along with position.
        ridingPlace->transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
        mapRoad = Object("MapRoad", false);

        // The seats ride on a body of their own, so the bus's handler hears none of their contacts.
        cabin = Object("Cabin", true, bus);
        cabin->AddComponent<cl::Rigidbody>()->isKinematic = true;
        seatedGroup = Object("Seated", true, cabin);
        for (std::size_t i = 0; i < 17; ++i) {
            const SitChar::Seat& pair = SitChar::kSeats[i];
            // Integer division puts two seats in a row, even indices at x = -0.7 and odd ones at
            // 0.7. Seat 5 is in row 2 at z = 3.5 - 1.6 = 1.9; seat 16 sits alone in row 8 at z =
            // -2.9.
            const float z = 3.5f - 0.8f * static_cast<float>(i / 2);
            cl::GameObject* seat =
                Object(std::string(pair.trigger), true, seatedGroup, {i % 2 == 0 ? -0.7f : 0.7f, 0.8f, z});
            TriggerBox(seat, {0.6f, 1.0f, 0.6f});
            seat->AddComponent<SitChar>();
            // Must remain the seat's first child: the tests read it as Child(0) to see whether the
            // seat shows its passenger.
            Object("Figure", false, seat);
            seats.push_back(seat);
        }
        // Centred on the outer door point, where the conductor's path ends and the passengers'
        // paths begin. Both therefore enter it, and the handler has to tell them apart.
        doorTrigger = Object("Door", true, cabin, kDoorOutside);
        TriggerBox(doorTrigger, {0.8f, 2.0f, 0.8f});
        dummy = Object("Conductordummy", false, bus, kDoorOutside);
        bags = Object("Bags", false, bus);

        busConductor = Figure("BusConductor", bus, kRidingPlace, {doorInside, doorOutside});
        busConductor->tag = "conductor";
        // Shares the place, path and tag of the other conductor; which of the two walks depends on
        // PlayerScript::complete.
        dropConductor = Figure("BusConductordrop", bus, kRidingPlace, {doorInside, doorOutside});
        dropConductor->tag = "conductor";
        dropConductor->SetActive(false);

        conductor = doorTrigger->AddComponent<Conductor>();
        conductor->BusConductor = busConductor;
        conductor->BusConductordrop = dropConductor;
        conductor->Conductordummy = dummy;
        conductor->ConductorPos = ridingPlace;
        conductor->Luagagebags = bags;

        player = bus->AddComponent<PlayerScript>();
        // One entry is enough for level number 0. It is the 3 that the whole-boarding test finds
        // in lvldummycount.
        player->lvlCount = {3};
        player->MapRoad = {mapRoad};
        player->door = door;
        player->doorclose = doorClose;
        player->sitchar = seatedGroup;
        player->DropChar = {coachline::CharSettingother{}};
    }

    // A waiting passenger beside the bus whose path leads through the door into its seat.
    cl::GameObject* Passenger(std::size_t seat, const std::string& name = "") {
        // Figures wait 0.7 apart, more than their 0.5 wide boxes, so neighbours do not touch. The
        // third stands at x = 7.4. The z is the door's, which makes the first leg run straight at
        // it.
        const cl::Vec3 waiting{6.0f + 0.7f * static_cast<float>(passengers.size()), 0.0f, 4.6f};
        // Level with the seat in z but at x = 0, so the last leg is a sideways step into the row.
        cl::GameObject* aisle = Object("Aisle", true, bus, {0.0f, 0.8f, seats[seat]->transform().localPosition().z});
        cl::GameObject* p = Figure(name.empty() ? std::string(SitChar::kSeats[seat].passenger) : name, nullptr, waiting,
                                   {doorOutside, doorInside, aisle, seats[seat]});
        auto* move = p->AddComponent<coachline::CharacterMove>();
        move->Character = p;
        passengers.push_back(p);
        return p;
    }
};

struct PassengersTest : coachline::testing::ScriptSceneTest<StationScene> {
    static cl::WaypointWalker* WalkerOf(cl::GameObject* o) { return o->GetComponent<cl::WaypointWalker>(); }
    static cl::Animator* AnimatorOf(cl::GameObject* o) { return o->GetComponent<cl::Animator>(); }
    // The door trigger reports `figure` arriving, as the physics step would.
    void ReachDoor(cl::GameObject* figure) {
        // The collider of the object that carries the script goes first and the other party
        // second; the seat and drop-stop contacts follow the same order.
        scene->engine.DispatchTriggerEnter(*scene->doorTrigger->GetComponent<cl::BoxCollider>(),
                                           *figure->GetComponent<cl::BoxCollider>());
    }
    void ReachSeat(cl::GameObject* figure, std::size_t seat) {
        scene->engine.DispatchTriggerEnter(*scene->seats[seat]->GetComponent<cl::BoxCollider>(),
                                           *figure->GetComponent<cl::BoxCollider>());
    }
};

// At the pick-up the riding conductor himself walks, so he stays shown; at the drop-off he is
// hidden and the second figure walks. ConductorMove must be false again after one frame, or the
// walk would be started anew on the next.
TEST_F(PassengersTest, ConductorStartsTheWalkOfItsStationOncePerCall) {
    struct Case {
        bool atDropOff;
        bool riderShown;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.atDropOff ? "drop-off" : "pick-up");
        Fresh();
        Frames(1);
        PlayerScript::complete = c.atDropOff;
        PlayerScript::ConductorMove = true;
        Frames(1);
        cl::GameObject* walking = c.atDropOff ? scene->dropConductor : scene->busConductor;
        cl::GameObject* other = c.atDropOff ? scene->busConductor : scene->dropConductor;
        EXPECT_FALSE(PlayerScript::ConductorMove);
        EXPECT_TRUE(walking->activeSelf());
        EXPECT_EQ(scene->busConductor->activeSelf(), c.riderShown);
        EXPECT_TRUE(WalkerOf(walking)->enabled());
        EXPECT_FALSE(WalkerOf(other)->enabled());
        EXPECT_TRUE(AnimatorOf(walking)->GetBool("walk"));
        EXPECT_FALSE(AnimatorOf(walking)->GetBool("idle"));
    }
}

TEST_F(PassengersTest, ConductorAtThePickUpDoorParksTheWalkerAndCallsThePassengers) {
    Frames(1);
    PlayerScript::ConductorMove = true;
    // Gives the walker time to leave the riding place. Without that, the position check below
    // would hold even if the handler never moved the figure back.
    Frames(30);
    ReachDoor(scene->busConductor);
    EXPECT_TRUE(scene->dummy->activeSelf());
    EXPECT_TRUE(PlayerScript::Move);
    EXPECT_TRUE(scene->bags->activeSelf());
    EXPECT_FALSE(scene->busConductor->activeSelf());
    EXPECT_FALSE(WalkerOf(scene->busConductor)->enabled());
    EXPECT_FALSE(AnimatorOf(scene->busConductor)->GetBool("walk"));
    EXPECT_TRUE(AnimatorOf(scene->busConductor)->GetBool("idle"));
    EXPECT_TRUE(Near(scene->busConductor->transform().position(), scene->ridingPlace->transform().position()));
    // A quaternion and its negative describe the same rotation, hence the absolute value. The
    // limit of 0.9999 allows a difference of about 1.6 degrees.
    EXPECT_TRUE(std::abs(glm::dot(scene->busConductor->transform().rotation(),
                                  scene->ridingPlace->transform().rotation())) > 0.9999f);

    // Undoes the swap made at the door: the figure outside disappears and the rider is shown
    // again.
    scene->conductor->Conductorchange();
    EXPECT_FALSE(scene->dummy->activeSelf());
    EXPECT_TRUE(scene->busConductor->activeSelf());
}

// With complete set, the same door trigger takes the drop-off branch: it hides the seated group,
// clears complete and still sets Move. The conductor is reported at once, since no position is
// checked here.
TEST_F(PassengersTest, ConductorAtTheDropOffDoorLetsThePassengersOff) {
    Frames(1);
    PlayerScript::complete = true;
    PlayerScript::ConductorMove = true;
    Frames(1);
    ReachDoor(scene->dropConductor);
    EXPECT_FALSE(scene->seatedGroup->activeSelf());  // CompleteCall ran
    EXPECT_FALSE(PlayerScript::complete);
    EXPECT_TRUE(PlayerScript::Move);
    EXPECT_TRUE(scene->dummy->activeSelf());
    EXPECT_FALSE(scene->dropConductor->activeSelf());
    EXPECT_FALSE(WalkerOf(scene->dropConductor)->enabled());
    EXPECT_TRUE(AnimatorOf(scene->dropConductor)->GetBool("idle"));
}

TEST_F(PassengersTest, DoorTriggerIgnoresEveryoneButTheConductor) {
    Frames(1);
    // An ordinary boarding passenger, whose path really crosses this trigger but who lacks the
    // "conductor" tag.
    cl::GameObject* stranger = scene->Passenger(0);
    ReachDoor(stranger);
    EXPECT_FALSE(scene->dummy->activeSelf());
    EXPECT_FALSE(PlayerScript::Move);
}

TEST_F(PassengersTest, SeatTakesOnlyThePassengerWhoseNameItCarries) {
    struct Case {
        const char* passenger;
        std::size_t seat;
        bool seated;
    };
    const Case cases[] = {
        {"Girl_11", 0, true},   {"Man_00", 16, true},
        {"Man_77", 13, true},   {"Girl_11", 1, false},  // someone else's seat
        {"girl_11", 0, false},                          // names are compared exactly
        {"Girl_11 ", 0, false}, {"Stranger", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.passenger) + " -> " + std::string(SitChar::kSeats[c.seat].trigger));
        Fresh();
        // Keeps the level's number above the single passenger seated. With 1 the boarding would
        // end at once and Count would be back at 0 instead of 1.
        PlayerScript::lvldummycount = 5;
        // The path always leads to seat 0, which does not matter here because the contact with the
        // seat under test is dispatched by hand.
        cl::GameObject* p = scene->Passenger(0, c.passenger);
        ReachSeat(p, c.seat);
        cl::GameObject* seat = scene->seats[c.seat];
        EXPECT_EQ(SitChar::Count, c.seated ? 1 : 0);
        EXPECT_EQ(p->activeSelf(), !c.seated);
        EXPECT_EQ(seat->Child(0)->activeSelf(), c.seated);
        EXPECT_EQ(seat->GetComponent<cl::BoxCollider>()->enabled(), !c.seated);
    }
}

TEST_F(PassengersTest, LastPassengerOfTheLevelEndsBoardingAndTheCountStartsAgain) {
    struct Case {
        int needed;
        int seatedWhenDone;
    };
    // The last case needs 0 passengers, yet boarding ends on the first one seated: the number is
    // looked at when someone sits down, and a plain equality of 1 and 0 would never match.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.needed);
        Fresh();
        Frames(1);
        // Set after the scene has started, because a started scene has 3 here from lvlCount.
        PlayerScript::lvldummycount = c.needed;
        PlayerScript::Move = true;
        // Recreates the state left by the conductor's arrival, so that the swap back at the end of
        // boarding can be seen.
        scene->dummy->SetActive(true);
        scene->busConductor->SetActive(false);
        for (int i = 0; i < c.seatedWhenDone; ++i) {
            // Checked before each seating, so with 3 needed it also proves that two passengers do
            // not end the boarding.
            EXPECT_TRUE(PlayerScript::Move) << i;
            ReachSeat(scene->Passenger(static_cast<std::size_t>(i)), static_cast<std::size_t>(i));
        }
        EXPECT_EQ(SitChar::Count, 0);
        EXPECT_FALSE(PlayerScript::Move);
        EXPECT_TRUE(scene->doorClose->activeSelf());
        EXPECT_FALSE(scene->door->activeSelf());
        EXPECT_TRUE(scene->mapRoad->activeSelf());
        EXPECT_FALSE(scene->dummy->activeSelf());
        EXPECT_TRUE(scene->busConductor->activeSelf());
    }
}

TEST_F(PassengersTest, WaitingPassengersSetOffOnceCalledAndKeepWalking) {
    cl::GameObject* p = scene->Passenger(2);
    Frames(5);
    EXPECT_FALSE(WalkerOf(p)->enabled());
    EXPECT_FALSE(AnimatorOf(p)->GetBool("walk"));
    PlayerScript::Move = true;
    Frames(1);
    EXPECT_TRUE(WalkerOf(p)->enabled());
    EXPECT_TRUE(AnimatorOf(p)->GetBool("walk"));
    // Move only starts a passenger. Clearing it must not halt one already on the way.
    PlayerScript::Move = false;
    Frames(5);
    EXPECT_TRUE(WalkerOf(p)->enabled());
}

TEST_F(PassengersTest, WholeBoardingRunsOnTheWalkersAndThePhysics) {
    Fresh(true);
    // Seats 0, 5 and 10, in rows 0, 2 and 5 and on both sides of the aisle.
    for (std::size_t i = 0; i < 3; ++i) scene->Passenger(i * 5);
    Frames(2);
    EXPECT_EQ(PlayerScript::lvldummycount, 3);
    scene->player->doorOpen();
    Wait(2.6f);
    EXPECT_TRUE(WalkerOf(scene->busConductor)->enabled());
    // Ample time: the longest path, from x = 7.4 to seat 10, is about 12.6 units, a little over 4
    // seconds at speed 3, and the conductor's own walk comes before it.
    Wait(20.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(scene->passengers[i]->activeSelf());
        EXPECT_TRUE(scene->seats[i * 5]->Child(0)->activeSelf());
    }
    // The straight line from the inner door to the aisle point of seat 5 passes z = 3.5 at about x
    // = 0.47, inside this seat's box, which starts at 0.4. The seat must turn that passenger away
    // by name.
    EXPECT_FALSE(scene->seats[1]->Child(0)->activeSelf());
    EXPECT_EQ(SitChar::Count, 0);
    EXPECT_FALSE(PlayerScript::Move);
    EXPECT_TRUE(scene->doorClose->activeSelf());
    EXPECT_TRUE(scene->busConductor->activeSelf());
    EXPECT_TRUE(Near(scene->busConductor->transform().position(), scene->ridingPlace->transform().position()));
    EXPECT_FALSE(scene->dummy->activeSelf());
}

TEST_F(PassengersTest, AlightingFigureVanishesAtTheDropStopMarkerOnly) {
    struct Case {
        const char* tag;
        bool vanishes;
    };
    for (const Case c : {Case{"dropstop", true}, Case{"Untagged", false}, Case{"complete", false}}) {
        SCOPED_TRACE(c.tag);
        Fresh();
        cl::GameObject* figure = scene->Object("Alighting", true);
        auto* own = scene->TriggerBox(figure, {0.5f, 1.7f, 0.5f});
        figure->AddComponent<coachline::dropstop>();
        cl::GameObject* marker = scene->Object("Marker", true);
        marker->tag = c.tag;
        auto* markerBox = scene->TriggerBox(marker, {2.0f, 2.0f, 2.0f});
        // The script sits on the figure, so the figure's box receives the contact and the marker
        // is the other party, judged by its tag.
        scene->engine.DispatchTriggerEnter(*own, *markerBox);
        EXPECT_EQ(figure->activeSelf(), !c.vanishes);
    }
}

TEST_F(PassengersTest, SetPositionPutsEachFigureOnItsPlaceKeepingItsRotation) {
    auto* placer = scene->Object("Placer", true)->AddComponent<coachline::dropCharPos>();
    EXPECT_EQ(coachline::dropCharPos::Instance.get(), placer);
    const cl::Vec3 places[] = {{1, 0, 2}, {-3, 1, 5}};
    for (const auto& at : places) placer->tempPos.push_back(scene->Object("Place", true, nullptr, at));
    // One figure more than there are places. The third has nowhere to go and must stay at (9, 9,
    // 9).
    for (int i = 0; i < 3; ++i) {
        cl::GameObject* f = scene->Object("Figure", true, nullptr, {9, 9, 9});
        f->transform().SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 0});
        placer->Char.push_back(f);
    }
    placer->SetPosition();
    EXPECT_TRUE(Near(placer->Char[0]->transform().position(), places[0]));
    EXPECT_TRUE(Near(placer->Char[1]->transform().position(), places[1]));
    EXPECT_TRUE(Near(placer->Char[2]->transform().position(), {9, 9, 9}));
    // Looks at the second figure because the first has a turn of 0, which would also pass if the
    // rotation were reset.
    EXPECT_NEAR(placer->Char[1]->transform().eulerAngles().y, 30.0f, 1e-3f);

    // Now there are fewer figures than places. The call must move nobody, not even the figure that
    // has a place, and must log why. The figure is first taken off its place so that a move would
    // show.
    placer->Char.resize(1);
    placer->Char[0]->transform().SetPosition({9, 9, 9});
    placer->SetPosition();
    EXPECT_TRUE(Near(placer->Char[0]->transform().position(), {9, 9, 9}));
    EXPECT_TRUE(scene->log.Contains("2 places but only 1 figures; nothing moved"));
}

}  // namespace
