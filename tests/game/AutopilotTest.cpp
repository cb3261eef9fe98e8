/*
 * Drives a simulated bus over a short course with the autopilot attached, and judges it by its
 * position, speed, phase and log. Small components play the engine button, the stops and the toll
 * booth: they freeze, slow or free the bus and offer buttons whose clicks are wired by type and
 * method name. A typical test puts its obstacles in place, switches the autopilot on, steps frames
 * until a condition holds or time runs out, and then clears the obstacle to see the bus go on. The
 * last tests cover the engine's loudness and the service that shares the controls between
 * scenarios and the autopilot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DrivingService.hpp"
#include "atmosphere/AudioSystem.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "level/Autopilot.hpp"
#include "state/CrossingNames.hpp"
#include "level/BusEngineSound.hpp"
#include "level/Gameplay.hpp"
#include "level/RoutePath.hpp"
#include "level/TrafficSignal.hpp"
#include "roadstops/CrossingArmGuard.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/VehicleController.hpp"

#include "BusRig.hpp"

namespace {

using coachline::Autopilot;
using Phase = coachline::Autopilot::Phase;

// RunUntil counts 60 frames to a second, so this step and that factor have to change together.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBendRadius = 30.0f;

// The level's engine button: releases the frozen bus.
struct Ignition : cl::Component {
    // Buttons find the component by this name and the method by the one given in Describe. Both
    // must match the strings in the onClick entries.
    static constexpr const char* TypeName = "AutopilotTestIgnition";
    cl::Ref<cl::Rigidbody> bus;
    int presses = 0;
    void Engine() {
        ++presses;
        // A kinematic body is not moved by forces, so until this press the bus cannot drive off
        // whatever the throttle says.
        bus->isKinematic = false;
    }
    static void Describe(cl::TypeBuilder<Ignition>& t) { t.Method("Engine", &Ignition::Engine); }
};

// A stop as the level's scripts run one: the bus standing in the bay gets drag 2.5 and the
// door button; the door lets the passengers on, and a few seconds later the bus is freed.
struct Station : cl::Component {
    static constexpr const char* TypeName = "AutopilotTestStation";
    cl::Ref<cl::Rigidbody> bus;
    cl::Ref<cl::GameObject> door;
    cl::Vec3 bay{0.0f};
    // Set once and not cleared, so the door button is offered a single time, even if the bus
    // lingers in the bay.
    bool arrived = false;
    int opened = 0;
    float boardingLeft = 0.0f;
    void Update() override {
        const cl::Vec3 at = bus->transform().position();
        // The distance includes height, which is why the bays in the tests are given at y = 0.3,
        // about where the bus's origin rides. Slowly rolling through is not enough: the speed must
        // fall below 0.5 m/s.
        if (!arrived && glm::length(at - bay) < 3.0f && glm::length(bus->velocity()) < 0.5f) {
            arrived = true;
            bus->drag = 2.5f;
            door->SetActive(true);
        }
        // The countdown is taken off inside the condition, so the drag is released in the one
        // frame that carries it from above zero to zero or below. After that the first test fails
        // and the drag is left alone.
        if (boardingLeft > 0.0f && (boardingLeft -= engine().time().deltaTime) <= 0.0f) bus->drag = 0.01f;
    }
    void BusdoorOpen() {
        ++opened;
        // The button is hidden as soon as it is used, then the 3 s of boarding begin, during which
        // the raised drag stays on.
        door->SetActive(false);
        boardingLeft = 3.0f;
    }
    static void Describe(cl::TypeBuilder<Station>& t) { t.Method("BusdoorOpen", &Station::BusdoorOpen); }
};

// A toll booth as the road-stop scripts run one: driving into its zone freezes the bus and
// shows the pay button; paying frees it.
struct TollBooth : cl::Component {
    static constexpr const char* TypeName = "AutopilotTestToll";
    cl::Ref<cl::Rigidbody> bus;
    cl::Ref<cl::GameObject> payButton;
    float atX = 0.0f;
    bool stopped = false;
    int paid = 0;
    void Update() override {
        // The bus counts as inside once its own position, not its front, reaches atX. The flag
        // keeps it from being frozen again after it has paid.
        if (stopped || bus->transform().position().x < atX) return;
        stopped = true;
        bus->isKinematic = true;
        payButton->SetActive(true);
    }
    void ToolplazaCoins() {
        ++paid;
        payButton->SetActive(false);
        bus->isKinematic = false;
    }
    static void Describe(cl::TypeBuilder<TollBooth>& t) { t.Method("ToolplazaCoins", &TollBooth::ToolplazaCoins); }
};

// Counts the bus driving into a trigger.
struct Entered : cl::Component {
    // Zero here at the end of a test means the bus's colliders did not reach the trigger, a
    // stricter check than comparing positions.
    int enters = 0;
    void OnTriggerEnter(cl::Collider&) override { ++enters; }
};

// A small course: 65 m north, a right bend of 30 m radius, then east; the bus frozen at the
// start with the engine button shown.
struct AutopilotTest : coachline::testing::BusRigTest {
    std::shared_ptr<cl::EventSystem> events;
    coachline::RoutePath* route = nullptr;
    std::vector<cl::Vec3> path;
    Ignition* ignition = nullptr;

    void SetUp() override {
        coachline::ResetStatics();
        coachline::RegisterAllTypes();
        // The buttons look their targets up by type name, so the test's own components are
        // registered before any button is wired.
        cl::Registry::Get().Register<Ignition>();
        cl::Registry::Get().Register<Station>();
        cl::Registry::Get().Register<TollBooth>();
        BuildRig({100, -0.5f, 50}, {600, 1, 600}, {0, 0, 0});
        events = std::make_shared<cl::EventSystem>(engine);
        engine.Provide(events);

        for (float z = -5; z < 60; z += 5) path.push_back({0, 0, z});
        // The bend turns about the point (30, 60). At 0 degrees it gives (0, 60), 5 m on from the
        // last point of the straight, and at 90 degrees (30, 90), 5 m before the eastward leg
        // starts at x = 35.
        for (int deg = 0; deg <= 90; deg += 5) {
            const float a = glm::radians(static_cast<float>(deg));
            path.push_back({kBendRadius - kBendRadius * std::cos(a), 0, 60 + kBendRadius * std::sin(a)});
        }
        for (float x = 35; x <= 250; x += 5) path.push_back({x, 0, 90});
        cl::GameObject* routeObj = engine.CreateObject("Route");
        route = routeObj->AddComponent<coachline::RoutePath>();
        for (const cl::Vec3& p : path) {
            cl::GameObject* point = engine.CreateObject("Point", routeObj);
            point->transform().SetPosition(p);
            route->points.push_back(point);
        }
        // The stops are looked up by position because the index depends on how the course is
        // sampled: 13 points north and 19 in the bend put x = 35 at index 32, so x = 120 is 49 and
        // x = 220 is 69. A stop must coincide with a path point.
        route->pickIndex = IndexAt({120, 0, 90});
        route->dropIndex = IndexAt({220, 0, 90});
        route->cruiseSpeed = 12.0f;

        cl::GameObject* engineButton = engine.CreateObject("EngineButton");
        ignition = engineButton->AddComponent<Ignition>();
        ignition->bus = body;
        // A click entry names the object, the component type, the method and its arguments, here
        // none.
        engineButton->AddComponent<cl::Button>()->onClick.push_back({engineButton, Ignition::TypeName, "Engine", {}});
        engine.Frame(kFrame);
    }

    int IndexAt(cl::Vec3 p) const {
        for (std::size_t i = 0; i < path.size(); ++i)
            if (glm::length(path[i] - p) < 0.01f) return static_cast<int>(i);
        ADD_FAILURE() << "no path point there";
        return 0;
    }
    // The bus's centre from the path's centre line.
    float OffPath() const {
        const cl::Vec3 p = bus->transform().position();
        float best = 1e9f;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const cl::Vec3 a = path[i], d = path[i + 1] - a;
            // Finds the nearest point on the segment: the projection is a share of its length,
            // clamped so that it cannot run past either end. Height is dropped because the path
            // lies at y = 0. Neighbouring points differ, so the divisor is not zero.
            const float t = std::clamp(glm::dot(cl::Vec3(p.x, 0, p.z) - a, d) / glm::dot(d, d), 0.0f, 1.0f);
            best = std::min(best, glm::length(cl::Vec3(p.x, 0, p.z) - (a + d * t)));
        }
        return best;
    }
    Station* AddStation(const char* name, cl::Vec3 bay) {
        cl::GameObject* door = engine.CreateObject(std::string(name) + "Door");
        cl::GameObject* o = engine.CreateObject(name);
        auto* s = o->AddComponent<Station>();
        s->bus = body;
        s->door = door;
        s->bay = bay;
        door->AddComponent<cl::Button>()->onClick.push_back({o, Station::TypeName, "BusdoorOpen", {}});
        // Hidden until the bus stands in the bay. A visible button would offer the door too early.
        door->SetActive(false);
        return s;
    }
    Autopilot* SwitchOn() { return bus->AddComponent<Autopilot>(); }
    // Runs until `done` holds or `seconds` have passed; false on the timeout.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // callback runs after the frame, and the next test sees what it gathered; 90 seconds come
        // to 5400 frames at most.
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            if (done()) return true;
            engine.Frame(kFrame);
            if (each) each();
        }
        // One last test, since the final frame may be the one that fulfils the condition.
        return done();
    }
    bool Logged(const std::string& text) { return engine.log().Contains(text); }
    std::size_t LineOf(const std::string& text) {
        const auto& lines = engine.log().Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        // A missing text gives an index past the last line, so a check that it comes before
        // another line fails.
        return lines.size();
    }
};

TEST_F(AutopilotTest, StartsTheEngineFollowsTheBendInItsLaneAndStopsAtTheStopPoint) {
    Autopilot* pilot = SwitchOn();
    float worst = 0.0f, fastestInBend = 0.0f;
    const auto inBend = [&] {
        const cl::Vec3 p = bus->transform().position();
        // Beyond z = 60 the straight has ended, and below x = 30 the eastward leg has not begun,
        // so what remains is the curve.
        return p.z > 60 && p.x < kBendRadius;
    };
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::AtPickUp; }, 120,
                         [&] {
                             // Gathered in each frame up to the stop, because a check at the end
                             // would miss a cut corner from which the bus had since recovered.
                             worst = std::max(worst, OffPath());
                             if (inBend()) fastestInBend = std::max(fastestInBend, car->speed());
                         }));
    EXPECT_EQ(ignition->presses, 1);
    EXPECT_TRUE(Logged("autopilot: starting the engine"));
    // A 2.5 m bus in a 3.5 m lane has half a metre either side.
    EXPECT_LT(worst, 0.5f);
    // It slows for the bend, to well under 2 m/s² of sideways pull, but does not crawl.
    EXPECT_GT(fastestInBend, 3.0f);
    // Sideways pull is speed squared over radius. At the cruising speed of 12 m/s it would be 144
    // / 30 = 4.8, so the bus must come down below about 7.7 m/s to pass.
    EXPECT_LT(fastestInBend * fastestInBend / kBendRadius, 2.0f);

    // The course has no station here, so nothing offers a door button and the phase must not move
    // on by itself.
    Seconds(3);
    EXPECT_EQ(pilot->phase(), Phase::AtPickUp) << "no door button: it waits in the bay";
    EXPECT_LT(glm::length(bus->transform().position() - cl::Vec3(120, 0.3f, 90)), 1.0f);
    EXPECT_NEAR(car->speed(), 0.0f, 0.05f);
}

struct RedLightCase {
    const char* name;
    float redFromX;  // the light turns red when the bus's centre, past the bend, passes this x
    bool stops;
};

struct AutopilotRedLightTest : AutopilotTest, ::testing::WithParamInterface<RedLightCase> {};

// A red shown from the start is stopped for; one that turns red a few metres before the bus
// cannot be stopped for gently, and a careful driver goes through rather than brake hard.
INSTANTIATE_TEST_SUITE_P(Lights, AutopilotRedLightTest,
                         ::testing::Values(RedLightCase{"RedFromTheStart", -1000, true},
                                           RedLightCase{"RedAtTheLastMoment", 55, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AutopilotRedLightTest, WaitsBeforeARedLightAndGoesWhenItClears) {
    const RedLightCase c = GetParam();
    cl::GameObject* light = engine.CreateObject("RedTrigger");
    light->tag = "red";
    light->transform().SetPosition({70, 1.5f, 90});
    auto* trigger = light->AddComponent<cl::BoxCollider>();
    trigger->isTrigger = true;
    // The box is 1 m deep along the road, so its near face is at x = 69.5, and its 8 m of width
    // cover the lane from z = 86 to 94.
    trigger->size = {1, 3, 8};
    auto* entered = light->AddComponent<Entered>();
    light->SetActive(c.stops);

    Autopilot* pilot = SwitchOn();
    float closestFront = 1e9f;
    float stoodFor = 0.0f;
    // The bus reaches 6 m ahead of its centre. Adding that to x is right only while it heads east,
    // which is why the checks wait until it is past the bend.
    const auto front = [&] { return bus->transform().position().x + 6.0f; };
    // The run ends either way: after four seconds at rest, or once the front is beyond the far
    // face of the trigger at 70.5.
    ASSERT_TRUE(RunUntil([&] { return stoodFor > 4.0f || front() > 71; }, 90,
                         [&] {
                             const cl::Vec3 at = bus->transform().position();
                             // For the late case the light appears with the centre just past x =
                             // 55, so the front is near 61 and about 8.5 m remain to the trigger.
                             // In the other case the light is already shown and this does nothing.
                             if (!light->activeSelf() && at.z > 89 && at.x > c.redFromX) light->SetActive(true);
                             if (light->activeSelf()) closestFront = std::min(closestFront, 69.5f - front());
                             // Any movement sets the time back to zero, so it measures one
                             // unbroken stop. The test on x leaves out the wait at the start,
                             // before the engine runs.
                             stoodFor = std::abs(car->speed()) < 0.05f && at.x > 30 ? stoodFor + kFrame : 0.0f;
                         }));
    if (c.stops) {
        EXPECT_GT(closestFront, 0.5f) << "stops with its front short of the trigger";
        EXPECT_LT(closestFront, 5.0f) << "and close to it, at the stop line";
        EXPECT_EQ(entered->enters, 0);
        EXPECT_TRUE(pilot->stoppingForHazard());
        EXPECT_TRUE(Logged("autopilot: stopping for a red light"));
        light->SetActive(false);
    } else {
        EXPECT_TRUE(Logged("autopilot: too close to stop for a red light, going through"));
        EXPECT_FALSE(Logged("autopilot: stopping for a red light"));
    }
    // Both cases must still end in the bay: the one after its light is taken away, the other after
    // driving through.
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::AtPickUp; }, 60));
    if (c.stops) {
        EXPECT_LT(LineOf("stopping for a red light"), LineOf("the light is green, going on"));
    }
}

TEST_F(AutopilotTest, StopsForAnAmberLightWhenThereIsRoom) {
    // A light across the lane after the bend, amber the whole time the bus comes up to it.
    cl::GameObject* post = engine.CreateObject("Signal");
    post->transform().SetPosition({70, 0, 95});
    auto* signal = post->AddComponent<coachline::TrafficSignal>();
    const auto lane = [&](const char* name, const char* tag) {
        cl::GameObject* o = engine.CreateObject(name, post);
        o->tag = tag;
        o->transform().SetPosition({70, 1.5f, 90});
        auto* box = o->AddComponent<cl::BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 3, 8};
        return o;
    };
    // The two triggers share one place in the lane and differ in their tag, so the bus meets the
    // same stop line in either state.
    signal->redTrigger = lane("Red", "red");
    signal->notredTrigger = lane("NotRed", "notred");
    signal->greenSeconds = 1;
    // Starting at 1.5 s puts the light half a second past its one second of green, and an amber of
    // 600 s outlasts the whole run of up to 90 s.
    signal->amberSeconds = 600;
    signal->redSeconds = 1;
    signal->startSeconds = 1.5f;
    auto* entered = signal->notredTrigger->AddComponent<Entered>();

    Autopilot* pilot = SwitchOn();
    float stoodFor = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return stoodFor > 3.0f; }, 90,
                         [&] {
                             const bool past = bus->transform().position().x > 30;
                             stoodFor = past && std::abs(car->speed()) < 0.05f ? stoodFor + kFrame : 0.0f;
                         }));
    EXPECT_EQ(signal->phase(), coachline::TrafficSignal::Phase::Amber);
    EXPECT_EQ(entered->enters, 0);
    EXPECT_LT(bus->transform().position().x + 6.0f, 69.5f);
    EXPECT_TRUE(Logged("autopilot: stopping for an amber light"));
    // Waiting at a light does not change the phase: the bus is still on its way to the pick-up.
    EXPECT_EQ(pilot->phase(), Phase::ToPickUp);

    // Hiding the post takes the signal and both of its triggers out of the scene at once, which
    // must be enough for the bus to go on.
    post->SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::AtPickUp; }, 60));
}

struct CrossingCase {
    const char* name;
    bool lowered;      // the lane's block is shown
    // The lane crosses the track at z = 90. A car at z = 96 is 6 m from it and holds the bus up,
    // while one at 150 is 60 m away and must not.
    cl::Vec3 train;    // where the train's car stands
    const char* what;  // what it stops for; null: it drives straight over
    const char* cleared;
};

struct AutopilotCrossingTest : AutopilotTest, ::testing::WithParamInterface<CrossingCase> {};

// A level crossing after the bend, the track running north-south 6.5 m past where traffic waits.
INSTANTIATE_TEST_SUITE_P(
    Crossings, AutopilotCrossingTest,
    ::testing::Values(CrossingCase{"BarrierDown", true, {76.5f, 0, 300}, "a lowered barrier", "the barrier is up"},
                      CrossingCase{"TrainOnTheCrossing", false, {76.5f, 0, 96}, "a train on the crossing",
                                   "the train has passed"},
                      CrossingCase{"TrainFarAndArmsUp", false, {76.5f, 0, 150}, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AutopilotCrossingTest, WaitsBeforeAClosedCrossingAndGoesWhenClear) {
    const CrossingCase c = GetParam();
    const auto volume = [&](const char* name, const char* tag) {
        cl::GameObject* o = engine.CreateObject(name);
        o->tag = tag;
        o->transform().SetPosition({70, 0, 90});
        auto* box = o->AddComponent<cl::BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 3, 6};
        // The centre is raised by half the height, so the box stands on the road instead of being
        // half sunk into it. Its near face is again at x = 69.5.
        box->center = {0, 1.5f, 0};
        return o;
    };
    cl::GameObject* block = volume("RoadBlock", coachline::crossing::kClosedTag);
    volume("RailCrossing", coachline::crossing::kWatchTag);
    // Just the closing block depends on the case. The watch volume in the same place stays, so the
    // autopilot still has a crossing to look at when the arms are up.
    block->SetActive(c.lowered);
    // The train is a tagged object without collider or movement; the test places it and later
    // moves it away by hand.
    cl::GameObject* train = engine.CreateObject("TrainCar");
    train->tag = coachline::crossing::kTrainTag;
    train->transform().SetPosition(c.train);

    Autopilot* pilot = SwitchOn();
    float stoodFor = 0.0f;
    const auto front = [&] { return bus->transform().position().x + 6.0f; };
    // The result is not asserted here because stopping and driving over are both proper endings.
    // The checks below decide which one the case wanted.
    RunUntil([&] { return stoodFor > 4.0f || front() > 71; }, 90, [&] {
        const cl::Vec3 at = bus->transform().position();
        stoodFor = std::abs(car->speed()) < 0.05f && at.x > 30 ? stoodFor + kFrame : 0.0f;
    });
    if (!c.what) {
        EXPECT_GT(front(), 71.0f) << "nothing closes the crossing";
        EXPECT_FALSE(Logged("autopilot: stopping for"));
        return;
    }
    EXPECT_GT(stoodFor, 4.0f);
    EXPECT_GT(69.5f - front(), 0.5f) << "its front short of where traffic waits";
    EXPECT_LT(69.5f - front(), 5.0f);
    EXPECT_TRUE(pilot->stoppingForHazard());
    EXPECT_TRUE(Logged(std::string("autopilot: stopping for ") + c.what));

    // Both causes are removed whichever case is running: the block is hidden and the train goes to
    // z = 300, the distance used for a train that does not matter.
    block->SetActive(false);
    train->transform().SetPosition({76.5f, 0, 300});
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::AtPickUp; }, 60));
    EXPECT_LT(LineOf(std::string("stopping for ") + c.what), LineOf(c.cleared));
    // LineOf returns the first match, so equal indexes show that the first hazard reported was the
    // expected one and not another found earlier.
    EXPECT_EQ(LineOf("stopping for a"), LineOf(std::string("stopping for ") + c.what)) << "one hazard, named once";
}

// The crossing has opened (no block, no train) but the arm across the lane, 4 m short of the
// track, is only half way up: the bus waits short of it and goes once it stands raised.
TEST_F(AutopilotTest, WaitsForACrossingArmStillOnItsWayUp) {
    const cl::Quat raised = cl::QuatFromEuler({0, 0, -82});
    cl::GameObject* post = engine.CreateObject("ArmPost");
    post->transform().SetPosition({72.5f, 0, 96});
    cl::GameObject* arm = engine.CreateObject("BarrierArm", post);
    arm->transform().SetLocalRotation(raised);
    arm->AddComponent<cl::Animator>();
    cl::GameObject* plane = engine.CreateObject("ArmGuard", post);
    plane->tag = coachline::crossing::kArmTag;
    // The post stands at z = 96 beside the lane; 6 m back from it the plane's middle is at z = 90,
    // and its 6 m of width cover the lane from 87 to 93.
    plane->transform().SetLocalPosition({0, 0, -6});
    auto* box = plane->AddComponent<cl::BoxCollider>();
    box->isTrigger = true;
    box->size = {0.04f, 4, 6};
    box->center = {0, 2, 0};
    plane->AddComponent<coachline::CrossingArmGuard>()->arm = arm;
    engine.Frame(kFrame);  // the guard takes the arm's raised pose as it stands now
    arm->transform().SetLocalRotation(cl::QuatFromEuler({0, 0, -40}));

    Autopilot* pilot = SwitchOn();
    float stoodFor = 0.0f;
    const auto front = [&] { return bus->transform().position().x + 6.0f; };
    // Driving past x = 72.5, the line of the arm, would end the run early and leave stoodFor short
    // of the four seconds asked for below.
    RunUntil([&] { return stoodFor > 4.0f || front() > 72.5f; }, 90, [&] {
        stoodFor = std::abs(car->speed()) < 0.05f && bus->transform().position().x > 30 ? stoodFor + kFrame : 0.0f;
    });
    EXPECT_GT(stoodFor, 4.0f);
    EXPECT_GT(72.5f - front(), 0.5f) << "its front short of the arm";
    EXPECT_LT(72.5f - front(), 5.0f);
    EXPECT_TRUE(Logged("autopilot: stopping for a barrier arm"));

    // This is the very pose the guard took as raised, so no tolerance in its comparison matters
    // here.
    arm->transform().SetLocalRotation(raised);
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::AtPickUp; }, 60));
    EXPECT_LT(LineOf("stopping for a barrier arm"), LineOf("the barrier is up, going on"));
}

TEST_F(AutopilotTest, RoundsASquareRightTurnSwingingOutFirst) {
    // Only the corners, as a level's route gives them: north, then a right angle to the east.
    const std::vector<cl::Vec3> corners{{0, 0, -5}, {0, 0, 80}, {70, 0, 80}, {120, 0, 80}};
    // Only the route's list is replaced. The member path still describes the old course, so
    // IndexAt and OffPath must not be used in this test.
    route->points.clear();
    for (const cl::Vec3& p : corners) {
        cl::GameObject* point = engine.CreateObject("Corner", &route->gameObject());
        point->transform().SetPosition(p);
        route->points.push_back(point);
    }
    // With four corners the stops are the last two: index 2 is (70, 80) and index 3 is (120, 80).
    route->pickIndex = 2;
    route->dropIndex = 3;
    Autopilot* pilot = SwitchOn();
    // The lanes run 3 m right of the centres of 12 m roads, so the kerb's corner inside the
    // turn stands 3 m east and 3 m south of the lane's corner.
    const cl::Vec3 kerbCorner(3, 0, 77);
    float closest = 1e9f, widestSwing = 0.0f, afterwards = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::AtPickUp; }, 120,
                         [&] {
                             const cl::Vec3 at = bus->transform().position();
                             closest = std::min(closest, glm::length(cl::Vec3(at.x, 0, at.z) - kerbCorner));
                             // Before the turn the lane runs along x = 0, so a negative x is to
                             // the left, away from the kerb. The sign is flipped to make the swing
                             // a positive distance.
                             if (at.z < 80) widestSwing = std::max(widestSwing, -at.x);
                             // From x = 50 on, 20 m before the stop, the bus should have
                             // straightened out again.
                             if (at.x > 50) afterwards = std::max(afterwards, std::abs(at.z - 80));
                         }));
    // Measured from the bus's centre: half its width of 2.5 m is 1.25, and half a metre of room
    // makes 1.75.
    EXPECT_GT(closest, 1.8f) << "the bus's side clears the inside kerb by half a metre";
    EXPECT_GT(widestSwing, 1.5f);
    EXPECT_LT(widestSwing, 5.0f);
    EXPECT_LT(afterwards, 0.5f) << "back in its lane after the turn";
    EXPECT_LT(glm::length(bus->transform().position() - cl::Vec3(70, 0.3f, 80)), 1.0f);
}

TEST_F(AutopilotTest, PressesTheDoorAtBothStopsAndWaitsForBoarding) {
    Station* pick = AddStation("PickUp", {120, 0.3f, 90});
    Station* drop = AddStation("DropOff", {220, 0.3f, 90});
    Autopilot* pilot = SwitchOn();
    std::vector<Phase> seen;
    bool movedWhileHeld = false;
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::Done; }, 180,
                         [&] {
                             // Only changes are noted, so the list is the order of the phases
                             // however many frames each one lasted.
                             if (seen.empty() || seen.back() != pilot->phase()) seen.push_back(pilot->phase());
                             if (pilot->phase() == Phase::Boarding && std::abs(car->speed()) > 0.05f)
                                 movedWhileHeld = true;
                         }));
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::StartEngine, Phase::ToPickUp, Phase::AtPickUp, Phase::Boarding,
                                        Phase::ToDropOff, Phase::AtDropOff, Phase::Done}));
    EXPECT_EQ(pick->opened, 1);
    EXPECT_EQ(drop->opened, 1);
    EXPECT_FALSE(movedWhileHeld) << "it waits while the passengers board";
    EXPECT_LT(LineOf("at the pick-up bay, opening the door"), LineOf("everyone is aboard, driving to the drop-off"));
    EXPECT_LT(LineOf("everyone is aboard"), LineOf("at the drop-off, opening the door"));
    // The drop-off's drag is released 3 s after the door opens, so five seconds show that the
    // autopilot itself keeps the bus there.
    Seconds(5);
    EXPECT_LT(glm::length(bus->transform().position() - drop->bay), 1.5f);
    EXPECT_EQ(drop->opened, 1) << "a stop's button is pressed once";
}

TEST_F(AutopilotTest, PaysAtATollOnTheWayAndDrivesOn) {
    cl::GameObject* pay = engine.CreateObject("PayButton");
    cl::GameObject* booth = engine.CreateObject("Toll");
    auto* toll = booth->AddComponent<TollBooth>();
    toll->bus = body;
    toll->payButton = pay;
    // The booth lies on the eastward leg, well past the bend and 60 m before the pick-up, so the
    // bus arrives at speed and is frozen in mid-drive.
    toll->atX = 60.0f;
    pay->AddComponent<cl::Button>()->onClick.push_back({booth, TollBooth::TypeName, "ToolplazaCoins", {}});
    pay->SetActive(false);
    Autopilot* pilot = SwitchOn();
    ASSERT_TRUE(RunUntil([&] { return pilot->phase() == Phase::AtPickUp; }, 120));
    EXPECT_EQ(toll->paid, 1);
    EXPECT_TRUE(Logged("autopilot: at the toll plaza, paying the toll"));
    EXPECT_LT(LineOf("paying the toll"), LineOf("stopped in the pick-up bay"));
}

TEST_F(AutopilotTest, WithoutARouteItHoldsTheBusAndSaysWhy) {
    route->gameObject().SetActive(false);
    SwitchOn();
    // The bus is freed by hand, because otherwise the frozen body would stand still without any
    // help and the test would prove nothing.
    body->isKinematic = false;
    const cl::Vec3 start = bus->transform().position();
    Seconds(5);
    EXPECT_TRUE(Logged("autopilot: no route to follow"));
    EXPECT_LT(glm::length(bus->transform().position() - start), 0.5f);

    // Once the level shows its route, it drives it.
    route->gameObject().SetActive(true);
    // The autopilot was switched on while the route was hidden and is not switched on again, so it
    // has to keep looking for one.
    Seconds(5);
    EXPECT_GT(bus->transform().position().z, start.z + 5.0f);
}

TEST_F(AutopilotTest, BusEngineSoundLetsTheKitPlayOnlyWithBothSwitchesOn) {
    cl::AudioClip idleClip{"idle"};
    cl::GameObject* idleObject = engine.CreateObject("EngineIdle", bus);
    auto* idle = idleObject->AddComponent<cl::AudioSource>();
    idle->clip = &idleClip;
    car->idleSound = idle;
    bus->AddComponent<coachline::BusEngineSound>();
    engine.Frame(kFrame);
    struct Case {
        bool carsound, engineSoundOn, plays;
    };
    for (const Case c :
         {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "carsound " << c.carsound << ", EngineSoundOn " << c.engineSoundOn);
        idle->Stop();
        // No real loudness is negative, so a volume of zero or more afterwards means the vehicle's
        // sound code wrote to the source. Together with the Stop above, this clears what the case
        // before left behind.
        idle->volume = -1.0f;
        coachline::AudioSystem::carsound = c.carsound;
        coachline::Gameplay::EngineSoundOn = c.engineSoundOn;
        Seconds(0.5f);
        EXPECT_EQ(idle->isPlaying(), c.plays);
        EXPECT_EQ(idle->volume >= 0.0f, c.plays);
    }
}

// The engine's loops follow the level's Sound slider as the level's other sounds follow the
// sound volume, silent at 0; with the engine-sound switch off they keep their revs' loudness
// but still follow the slider.
TEST_F(AutopilotTest, EngineLoopsFollowTheSoundSliderWhateverTheSwitch) {
    // Two loops are used because idle and revs have their own loudness, and the slider must scale
    // both by the same share.
    cl::AudioClip idleClip{"idle"}, revClip{"rev"};
    auto* idle = engine.CreateObject("EngineIdle", bus)->AddComponent<cl::AudioSource>();
    auto* rev = engine.CreateObject("EngineRev", bus)->AddComponent<cl::AudioSource>();
    idle->clip = &idleClip;
    rev->clip = &revClip;
    car->idleSound = idle;
    car->revSound = rev;
    auto* slider = engine.CreateObject("SoundSlider")->AddComponent<cl::Slider>();
    // At 1 the slider takes nothing away, so the volumes read below are the full loudness that
    // later values are compared with.
    slider->value = 1.0f;
    bus->AddComponent<coachline::BusEngineSound>()->Sound = slider;
    coachline::AudioSystem::carsound = true;
    coachline::Gameplay::EngineSoundOn = true;
    Seconds(0.5f);
    ASSERT_TRUE(idle->isPlaying());
    // The frozen bus idles: the revs, and so the loops' own loudness, stay put.
    const float idleFull = idle->volume, revFull = rev->volume;
    ASSERT_GT(idleFull, 0.0f);
    ASSERT_GT(revFull, 0.0f);
    for (const bool switchOn : {true, false}) {
        coachline::AudioSystem::carsound = switchOn;
        // Silence comes in the middle so that the step to 0.25 shows the loops recovering from 0.
        // There they must have a quarter of their full volume.
        for (const float volume : {0.5f, 0.0f, 0.25f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << "switch " << switchOn << ", slider " << volume);
            slider->value = volume;
            Seconds(0.1f);
            EXPECT_NEAR(idle->volume, idleFull * volume, 1e-5f);
            EXPECT_NEAR(rev->volume, revFull * volume, 1e-5f);
            EXPECT_TRUE(idle->isPlaying()) << "a quiet engine keeps running";
        }
    }
}

TEST_F(AutopilotTest, TheStoredSoundVolumeReachesTheEngineBeforeItsFirstStep) {
    const auto progress = cl::ProgressStore::OpenInMemory(engine.log());
    engine.SetStore(progress.get());
    struct Case {
        float set, sound, want;
    };
    // In the third case the companion key is 0, so the stored 0.25 is ignored and the engine stays
    // at the 1.0 set beforehand.
    for (const Case c : {Case{1.0f, 0.25f, 0.25f}, Case{1.0f, 0.0f, 0.0f}, Case{0.0f, 0.25f, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << "Sound00 " << c.set << ", Sound " << c.sound);
        progress->SetFloat("Sound00", c.set);
        progress->SetFloat("Sound", c.sound);
        car->soundVolume = 1.0f;
        auto* gate = bus->AddComponent<coachline::BusEngineSound>();
        // No frame has run since the component was added, so the volume must have been applied
        // while it was being added. Later would let the engine be heard at full volume first.
        EXPECT_FLOAT_EQ(car->soundVolume, c.want);
        engine.Destroy(gate);
        // One frame lets the removal take effect, so the next case does not run with two of these
        // components on the bus.
        engine.Frame(coachline::testing::kRigFrame);
    }
    // The store belongs to this test and is gone when it returns, while the engine belongs to the
    // fixture and lives on, so the link is cut first.
    engine.SetStore(nullptr);
}

TEST_F(AutopilotTest, ScenarioControlsAndTheAutopilotTakeTurns) {
    coachline::DrivingService service(engine);
    std::string error;
    ASSERT_TRUE(service.HoldControls(1, 0, error)) << error;
    EXPECT_TRUE(car->held());
    service.ReleaseControls();
    EXPECT_FALSE(car->held());

    ASSERT_TRUE(service.Autopilot(true, error)) << error;
    ASSERT_NE(bus->GetComponent<Autopilot>(), nullptr);
    // The request is refused rather than taking over, and the message has to tell the caller how
    // to get the controls.
    EXPECT_FALSE(service.HoldControls(1, 0, error));
    EXPECT_NE(error.find("autopilot off"), std::string::npos) << error;
    ASSERT_TRUE(service.Autopilot(false, error));
    // Switching off leaves the component on the bus and disables it, so its mere presence does not
    // mean that it is driving.
    EXPECT_FALSE(bus->GetComponent<Autopilot>()->enabled());
    EXPECT_TRUE(service.HoldControls(0.5f, 0, error)) << error;
    EXPECT_FALSE(service.HoldControls(1.5f, 0, error)) << "throttle out of range";

    bus->SetActive(false);
    // Earlier refusals left their text in this string; clearing it makes sure the message checked
    // below comes from the calls made with the bus hidden.
    error.clear();
    EXPECT_FALSE(service.HoldControls(1, 0, error));
    EXPECT_FALSE(service.Autopilot(true, error));
    EXPECT_NE(error.find("no bus to drive"), std::string::npos) << error;
}

}  // namespace
