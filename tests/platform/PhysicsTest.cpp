/*
 * Runs small scenes through a real engine with Bullet physics and checks where bodies end up and
 * which trigger and collision callbacks their objects hear. The fixture builds boxes and bodies
 * and steps the engine by whole frames, while a recorder component on an object logs its callbacks
 * as short strings that tests compare in order. Changes made by code, such as a teleport or a
 * disabled collider, are followed by more frames before the results are read. The last part sweeps
 * a sphere through scenes and checks the fraction of the way it gets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"

namespace {

// A frame is shorter than the 0.02 s fixed step, so some frames run no step at all. Tests
// therefore wait several frames, and 3 frames (0.05 s) leave room for two steps.
constexpr float kFrame = 1.0f / 60.0f;

// Hears what physics tells its object.
struct Recorder : cl::Component {
    // Plain totals that run on until a test resets them, so a contact reported twice shows up as
    // 2.
    int enters = 0, exits = 0, collisions = 0, fixedSteps = 0;
    std::vector<std::string> others;  // "+name" on enter, "-name" on exit, "*name" on collision
    // Overwritten by each new collision, so it describes the latest one only.
    cl::Collision lastCollision;
    // Optional hook for tests that change the scene from inside a callback; while empty it is
    // skipped.
    std::function<void(cl::Collider&)> onEnter;
    void OnTriggerEnter(cl::Collider& other) override {
        ++enters;
        others.push_back("+" + other.gameObject().name);
        // Runs after the event is recorded, so an enter stays in the log even if the hook disables
        // the collider that caused it.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(cl::Collider& other) override {
        ++exits;
        others.push_back("-" + other.gameObject().name);
    }
    void OnCollisionEnter(const cl::Collision& c) override {
        ++collisions;
        lastCollision = c;
        others.push_back("*" + c.gameObject->name);
    }
    void FixedUpdate() override { ++fixedSteps; }
};

struct PhysicsTest : ::testing::Test {
    cl::Engine engine;
    void SetUp() override {
        engine.log().SetEcho(nullptr);
        // Emptied so that a test searching the log cannot match a message from engine start-up.
        engine.log().Clear();
        engine.SetPhysics(cl::CreateBulletPhysics(engine));
    }
    // `pos` is in world space even under a parent, because it is set through SetPosition after
    // parenting. `size` is in the object's own units, so a parent's scale stretches it. Without a
    // Body the box is fixed level geometry.
    cl::GameObject* Box(const std::string& name, cl::Vec3 pos, cl::Vec3 size = cl::Vec3(1.0f), bool trigger = false,
                        cl::GameObject* parent = nullptr) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->transform().SetPosition(pos);
        auto* c = o->AddComponent<cl::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    // With the defaults the body is dynamic and falls. The flags are set before the next frame, so
    // physics never steps the body with other values.
    cl::Rigidbody* Body(cl::GameObject* o, bool kinematic = false, bool gravity = true) {
        auto* rb = o->AddComponent<cl::Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    // The slab is 1 high and centred at -0.5, which puts its top at y = 0. A unit box at rest on
    // it therefore has its centre at y = 0.5, the height many tests expect.
    cl::GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
    Recorder* Listen(cl::GameObject* o) { return o->AddComponent<Recorder>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Moves `o` by code from `from` to `to` in `frames` even steps, one per frame.
    void Sweep(cl::GameObject* o, cl::Vec3 from, cl::Vec3 to, int frames) {
        // Both ends are included, so this runs `frames` + 1 engine frames and the first one is at
        // `from`. `frames` must be at least 1, since 0 would compute 0/0 and place the object at
        // NaN.
        for (int i = 0; i <= frames; ++i) {
            o->transform().SetPosition(glm::mix(from, to, static_cast<float>(i) / frames));
            engine.Frame(kFrame);
        }
    }
    // Finds box colliders on the object itself, so it suits objects made by Box.
    cl::Collider* ColliderOf(cl::GameObject* o) { return o->GetComponent<cl::BoxCollider>(); }
};

// The ways a walker can be set up when code moves it: with a kinematic body, with a dynamic body
// without gravity, or with a collider and no body.
enum class Mover { Kinematic, DynamicTeleported, StaticCollider };

struct MoverCase {
    const char* name;
    Mover mover;
};

class PhysicsMoverTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

// The zone spans x from -1 to 1 and the walker is 1 wide, so they touch from x = -1.5 to 1.5. The
// first sweep stops inside at 0 and the second carries on from there, so a repeated enter or an
// early exit would show.
TEST_P(PhysicsMoverTest, MovedByCodeThroughATriggerEntersAndExitsOnceOnBothSides) {
    cl::GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Recorder* zoneEars = Listen(zone);
    cl::GameObject* walker = Box("Walker", {-6, 0, 0});
    Recorder* walkerEars = Listen(walker);
    if (GetParam().mover == Mover::Kinematic) Body(walker, true);
    if (GetParam().mover == Mover::DynamicTeleported) Body(walker, false, false);
    // Steps the walker while it is still clear of the zone, so the enter has to come from the
    // movement.
    Frames(3);

    Sweep(walker, {-6, 0, 0}, {0, 0, 0}, 60);
    EXPECT_EQ(zoneEars->enters, 1);
    EXPECT_EQ(zoneEars->exits, 0);
    Sweep(walker, {0, 0, 0}, {6, 0, 0}, 60);
    Frames(3);

    EXPECT_EQ(zoneEars->others, (std::vector<std::string>{"+Walker", "-Walker"}));
    EXPECT_EQ(walkerEars->others, (std::vector<std::string>{"+Zone", "-Zone"}));
}

// The last argument turns each case's name into its test name, so names here must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(PhysicsMovers, PhysicsMoverTest,
                         ::testing::Values(MoverCase{"Kinematic", Mover::Kinematic},
                                           MoverCase{"DynamicTeleported", Mover::DynamicTeleported},
                                           MoverCase{"StaticCollider", Mover::StaticCollider}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FallingBoxComesToRestOnTheGroundWithOneCollisionEach) {
    Recorder* groundEars = Listen(Ground());
    cl::GameObject* crate = Box("Crate", {0, 3, 0});
    cl::Rigidbody* rb = Body(crate);
    Recorder* crateEars = Listen(crate);

    // Four seconds, ample for the 2.5 m drop and for settling. A contact that was lost and
    // reported again while settling would push the counts above 1.
    Frames(240);

    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_EQ(crateEars->collisions, 1);
    EXPECT_EQ(groundEars->collisions, 1);
    EXPECT_EQ(crateEars->lastCollision.gameObject->name, "Ground");
    // Compares pointers, so the collision must carry the very collider component and not just the
    // right object name.
    EXPECT_EQ(crateEars->lastCollision.collider, ColliderOf(engine.Find("Ground")));
    // Reported at the step of impact, when the crate has sunk in a little.
    EXPECT_NEAR(crateEars->lastCollision.point.y, 0.0f, 0.1f);
    // Seen from the crate, the ground comes up at it.
    EXPECT_GT(crateEars->lastCollision.relativeVelocity.y, 5.0f);
    // Each side gets the velocity from its own point of view, so the same impact has the opposite
    // sign here.
    EXPECT_LT(groundEars->lastCollision.relativeVelocity.y, -5.0f);
}

TEST_F(PhysicsTest, KinematicBodyHoldsStillThenFallsIntoATriggerOnceReleased) {
    cl::GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
    Recorder* zoneEars = Listen(zone);
    cl::GameObject* crate = Box("Crate", {0, 5, 0});
    cl::Rigidbody* rb = Body(crate, true);

    Frames(60);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 5.0f);

    // The flag is changed on a live body that has already been stepped, so physics has to pick it
    // up without the component being added again.
    rb->isKinematic = false;
    Frames(90);

    // There is no ground, so the crate falls through the zone, whose underside is at y = -0.5.
    // Being below -2 means it has left and the exit is due.
    EXPECT_LT(crate->transform().position().y, -2.0f);
    EXPECT_EQ(zoneEars->others, (std::vector<std::string>{"+Crate", "-Crate"}));
}

TEST_F(PhysicsTest, TriggerThatDisablesItselfOnEnterHearsNoExitAndReEnablingEntersAfresh) {
    cl::GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Recorder* zoneEars = Listen(zone);
    cl::Collider* zoneCollider = ColliderOf(zone);
    // Switches the zone off while its own enter is still being delivered.
    zoneEars->onEnter = [&](cl::Collider&) { zoneCollider->SetEnabled(false); };
    cl::GameObject* bus = Box("Bus", {-5, 0, 0});
    Recorder* busEars = Listen(bus);
    Body(bus, true);

    Sweep(bus, {-5, 0, 0}, {0, 0, 0}, 30);
    Frames(10);
    EXPECT_EQ(zoneEars->others, (std::vector<std::string>{"+Bus"}));
    // Disabled inside the trigger's own callback: the bus's half of the event is dropped.
    EXPECT_TRUE(busEars->others.empty());

    // The hook has to go first, or the fresh enter would switch the zone off again.
    zoneEars->onEnter = nullptr;
    zoneCollider->SetEnabled(true);
    Frames(10);
    // Two enters with no exit between them: disabling forgets the contact silently, and enabling
    // finds the bus still inside and counts it as new.
    EXPECT_EQ(zoneEars->others, (std::vector<std::string>{"+Bus", "+Bus"}));
    EXPECT_EQ(busEars->others, (std::vector<std::string>{"+Zone"}));
}

// Ways for code to end a contact without the objects moving apart.
enum class Ending { DeactivateObject, DisableCollider, DestroyObject };

std::string EndingName(const ::testing::TestParamInfo<Ending>& info) {
    switch (info.param) {
        case Ending::DeactivateObject:
            return "DeactivateObject";
        case Ending::DisableCollider:
            return "DisableCollider";
        case Ending::DestroyObject:
            return "DestroyObject";
    }
    // Reached only for a value outside the enumerators; it gives every path a return value.
    return "Unknown";
}

class PhysicsEndingTest : public PhysicsTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PhysicsEndingTest, ContactEndedByCodeIsSilent) {
    cl::GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Recorder* zoneEars = Listen(zone);
    cl::GameObject* passenger = Box("Passenger", {0, 0, 0});
    Body(passenger, true);
    Frames(5);
    // Stops the test if contact never began, since the check for no exits would then pass without
    // proving anything.
    ASSERT_EQ(zoneEars->enters, 1);

    switch (GetParam()) {
        case Ending::DeactivateObject:
            passenger->SetActive(false);
            break;
        case Ending::DisableCollider:
            ColliderOf(passenger)->SetEnabled(false);
            break;
        case Ending::DestroyObject:
            engine.Destroy(passenger);
            break;
    }
    Frames(10);
    EXPECT_EQ(zoneEars->exits, 0);

    // After Destroy the passenger pointer must not be used again, so this case ends before the
    // re-enabling below.
    if (GetParam() == Ending::DestroyObject) return;
    if (GetParam() == Ending::DeactivateObject) passenger->SetActive(true);
    if (GetParam() == Ending::DisableCollider) ColliderOf(passenger)->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(zoneEars->others, (std::vector<std::string>{"+Passenger", "+Passenger"}));
}

INSTANTIATE_TEST_SUITE_P(PhysicsEndings, PhysicsEndingTest,
                         ::testing::Values(Ending::DeactivateObject, Ending::DisableCollider, Ending::DestroyObject),
                         EndingName);

// Both boxes lie in the zone from the start, so two enters are due together. The first one
// switches both boxes off, and neither the second enter nor the boxes' own halves may be delivered
// afterwards. They sit at x = -1 and 1, so they do not touch each other.
TEST_F(PhysicsTest, CallbackThatSwitchesOffOtherCollidersDropsTheirPendingEvents) {
    cl::GameObject* zone = Box("Zone", {0, 0, 0}, {4, 2, 4}, true);
    Recorder* zoneEars = Listen(zone);
    cl::GameObject* first = Box("First", {-1, 0, 0});
    cl::GameObject* second = Box("Second", {1, 0, 0});
    Recorder* firstEars = Listen(first);
    Recorder* secondEars = Listen(second);
    Body(first, true);
    Body(second, true);
    zoneEars->onEnter = [&](cl::Collider&) {
        first->SetActive(false);
        second->SetActive(false);
    };

    Frames(5);

    EXPECT_EQ(zoneEars->enters, 1);
    EXPECT_EQ(zoneEars->exits, 0);
    EXPECT_TRUE(firstEars->others.empty());
    EXPECT_TRUE(secondEars->others.empty());
}

TEST_F(PhysicsTest, IgnoredPairsPassThroughWithoutEventsUntilTheIgnoreIsLifted) {
    cl::GameObject* ground = Ground();
    Recorder* groundEars = Listen(ground);
    cl::GameObject* zone = Box("Zone", {0, -3, 0}, {4, 1, 4}, true);
    Recorder* zoneEars = Listen(zone);
    cl::GameObject* crate = Box("Crate", {0, 2, 0});
    cl::Rigidbody* rb = Body(crate);
    Recorder* crateEars = Listen(crate);
    engine.physics()->IgnoreCollision(*ColliderOf(crate), *ColliderOf(ground), true);
    // The zone comes first here, and the ignore on the ground is later lifted with its arguments
    // swapped. A pair must therefore match in either order.
    engine.physics()->IgnoreCollision(*ColliderOf(zone), *ColliderOf(crate), true);

    Frames(90);
    EXPECT_LT(crate->transform().position().y, -4.0f);
    EXPECT_TRUE(crateEars->others.empty());
    EXPECT_TRUE(groundEars->others.empty());
    EXPECT_TRUE(zoneEars->others.empty());

    // A teleport back above the ground, then the ground counts again.
    engine.physics()->IgnoreCollision(*ColliderOf(ground), *ColliderOf(crate), false);
    crate->transform().SetPosition({0, 2, 0});
    crate->transform().SetRotation(cl::Quat(1, 0, 0, 0));
    // Drops the speed gained in the long fall, so the crate starts again from y = 2 at rest. It
    // must still fall and land afterwards.
    rb->Sleep();
    Frames(120);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(crateEars->others, (std::vector<std::string>{"*Ground"}));
}

TEST_F(PhysicsTest, TeleportedDynamicBodyIsWherePhysicsLooksNextStep) {
    Ground();
    cl::GameObject* crate = Box("Crate", {0, 0.5f, 0});
    cl::Rigidbody* rb = Body(crate);
    Frames(30);
    // Gives the body motion of its own, so the test fails if physics carries on from the old place
    // or speed after the teleport.
    rb->SetVelocity({3, 0, 0});
    Frames(2);

    crate->transform().SetPosition({10, 5, -4});
    crate->transform().SetEulerAngles({0, 90, 0});
    rb->Sleep();
    // At most three steps, in which gravity of about 9.81 pulls the crate down some 0.024 m,
    // inside the 0.05 tolerance on y.
    Frames(3);

    const cl::Vec3 p = crate->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 0.01f);
    EXPECT_NEAR(p.y, 5.0f, 0.05f);
    EXPECT_NEAR(p.z, -4.0f, 0.01f);
    EXPECT_NEAR(cl::YawOf(crate->transform().rotation()), 90.0f, 0.5f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, HighDragStopsAMovingBodyMuchSoonerThanLowDrag) {
    cl::Rigidbody* stopped = Body(Box("Stopped", {0, 0, 0}), false, false);
    // Twenty metres off and without gravity, so drag is the only thing acting on either body.
    cl::Rigidbody* driving = Body(Box("Driving", {0, 0, 20}), false, false);
    stopped->drag = 2.5f;
    driving->drag = 0.01f;
    stopped->SetVelocity({10, 0, 0});
    driving->SetVelocity({10, 0, 0});

    // 60 frames at 60 a second are 50 fixed steps.
    Frames(60);

    // Each step divides the speed by 1 + drag * 0.02.
    EXPECT_NEAR(stopped->velocity().x, 10.0f / std::pow(1.05f, 50.0f), 0.05f);
    // The step factors are 1.05 and 1.0002, which after 50 steps leave about 0.87 and 9.90 of the
    // original 10. One step more or less moves the first by about 0.04, still within tolerance.
    EXPECT_NEAR(driving->velocity().x, 10.0f / std::pow(1.0002f, 50.0f), 0.05f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsABodyUpright) {
    cl::Rigidbody* frozen = Body(Box("Frozen", {0, 0, 0}), false, false);
    cl::Rigidbody* free = Body(Box("Free", {0, 0, 5}), false, false);
    frozen->freezeRotation = true;
    frozen->SetAngularVelocity({0, 0, 3});
    free->SetAngularVelocity({0, 0, 3});

    Frames(30);

    // The dot product with the identity quaternion is the cosine of half the turned angle, and 1
    // means no turn. The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(frozen->transform().rotation(), cl::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    // Undamped, 3 rad/s for half a second is 1.5 rad, whose half-angle cosine is about 0.73. The
    // 0.9 limit is passed after roughly 0.9 rad, which leaves room for some damping.
    EXPECT_LT(std::abs(glm::dot(free->transform().rotation(), cl::Quat(1, 0, 0, 0))), 0.9f);
}

struct ScaleCase {
    float timeScale;
    int fixedSteps;
};

class PhysicsTimeScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PhysicsTimeScaleTest, FixedStepsFollowScaledTime) {
    cl::GameObject* crate = Box("Crate", {0, 10, 0});
    Body(crate);
    Recorder* ears = Listen(crate);
    engine.SetTimeScale(GetParam().timeScale);
    Frames(1);
    // Drops whatever was counted in the first frame, so only the 120 measured frames remain.
    ears->fixedSteps = 0;

    Frames(120);

    // 120 frames are 2 s of real time: 100 steps of 0.02 s at scale 1 and 10 at scale 0.1. The
    // slack of one covers time left over from before the count began.
    EXPECT_NEAR(ears->fixedSteps, GetParam().fixedSteps, 1);
}

INSTANTIATE_TEST_SUITE_P(PhysicsScales, PhysicsTimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 100}, ScaleCase{0.1f, 10}));

TEST_F(PhysicsTest, SharingOnlyAnAabbCornerIsNotAnOverlap) {
    Recorder* zoneEars = Listen(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    // Turned by 45 degrees, the sign's bounding box reaches in to 2.2 - 1.41 = 0.79, which
    // overlaps the zone's edge at 1. Its real face lies 3.11 - 1 = 2.11 out along the diagonal,
    // while the zone's corner is at 1.41, so the shapes stay apart.
    cl::GameObject* sign = Box("Sign", {2.2f, 0, 2.2f}, {2, 2, 2});
    sign->transform().SetEulerAngles({0, 45, 0});
    Body(sign, true);
    Frames(5);
    EXPECT_EQ(zoneEars->enters, 0);

    // Now the face is at 2.12 - 1 = 1.12 along the diagonal, inside the corner at 1.41, so the
    // boxes truly overlap.
    sign->transform().SetPosition({1.5f, 0, 1.5f});
    Frames(3);
    EXPECT_EQ(zoneEars->enters, 1);
}

TEST_F(PhysicsTest, BoxesOfChildObjectsMoveWithTheBodyAndReportThroughIt) {
    Recorder* groundEars = Listen(Ground());
    Recorder* kerbEars = Listen(Box("Kerb", {0, 0.75f, 6}, {4, 1.5f, 1}));
    // The bus has a body and a recorder but no collider of its own; its shape comes entirely from
    // the children.
    cl::GameObject* bus = engine.CreateObject("Bus");
    bus->transform().SetPosition({0, 1, 0});
    Recorder* busEars = Listen(bus);
    cl::Rigidbody* rb = Body(bus);
    rb->freezeRotation = true;
    Box("Hull", {0, 1.5f, 0}, {2.5f, 1, 4}, false, bus);
    // A sensor ahead of the hull, clear of the road: it hears unmoved level geometry too.
    Box("Nose", {0, 1.6f, 2.5f}, {1, 0.5f, 1}, true, bus);

    Frames(90);
    // The hull's underside is level with the bus's origin.
    EXPECT_NEAR(bus->transform().position().y, 0.0f, 0.03f);
    // The ground is told the child that owns the touching collider, while the callback on the
    // moving side arrives at the object with the body.
    EXPECT_EQ(groundEars->others, (std::vector<std::string>{"*Hull"}));
    EXPECT_EQ(busEars->others, (std::vector<std::string>{"*Ground"}));

    for (int i = 0; i < 90; ++i) {
        // Set again each frame so friction cannot slow the bus. The vertical speed is kept,
        // leaving gravity and ground contact to physics.
        rb->SetVelocity({0, rb->velocity().y, 2});
        engine.Frame(kFrame);
    }
    // The nose has reached the kerb; the hull has not.
    EXPECT_GT(bus->transform().position().z, 2.6f);
    // The kerb's near face is at z = 5.5, the nose reaches 3 ahead of the bus and the hull 2. The
    // nose touches from z = 2.5 and the hull from 3.5, so 1.5 s at speed 2 stops between them.
    EXPECT_LT(bus->transform().position().z, 3.4f);
    EXPECT_EQ(kerbEars->others, (std::vector<std::string>{"+Nose"}));
    EXPECT_EQ(busEars->others, (std::vector<std::string>{"*Ground", "+Kerb"}));
}

TEST_F(PhysicsTest, BoxParentedOntoABodyRidesWithItInsteadOfPushingIt) {
    Ground();
    cl::GameObject* bus = Box("Bus", {0, 1.5f, 0}, {2.5f, 3, 12});
    cl::Rigidbody* rb = Body(bus);
    rb->mass = 8000.0f;
    rb->freezeRotation = true;
    // Starts as fixed geometry well clear of the hull, whose side is at x = 1.25.
    cl::GameObject* rider = Box("Rider", {5, 0.9f, 0}, {0.5f, 1.8f, 0.5f});
    Frames(30);

    // Boarding: moved inside the hull and parented to the bus in one go.
    rider->transform().SetPosition({0, 1.5f, 3});
    // Done before the next frame, so physics never steps with a separate solid box inside the
    // hull, which would shove the bus aside.
    rider->SetParent(bus);
    Frames(30);
    EXPECT_NEAR(bus->transform().position().x, 0.0f, 0.01f);
    EXPECT_NEAR(bus->transform().position().z, 0.0f, 0.01f);

    for (int i = 0; i < 60; ++i) {
        rb->SetVelocity({0, rb->velocity().y, 5});
        engine.Frame(kFrame);
    }
    EXPECT_GT(bus->transform().position().z, 4.0f);
    // The rider was placed 3 ahead of the bus's centre and must keep that offset while the bus
    // drives about 5 m.
    EXPECT_NEAR(rider->transform().position().z - bus->transform().position().z, 3.0f, 0.01f);
    EXPECT_NEAR(bus->transform().position().x, 0.0f, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyMovedThroughStaticGeometryReportsNoCollision) {
    Recorder* wallEars = Listen(Box("Wall", {0, 0, 0}, {1, 3, 3}));
    cl::GameObject* door = Box("Door", {-4, 0, 0});
    Recorder* doorEars = Listen(door);
    Body(door, true);

    // Each frame moves the door 0.2 and it overlaps the wall between x = -1 and 1, so it is inside
    // for several frames and cannot simply have skipped past.
    Sweep(door, {-4, 0, 0}, {4, 0, 0}, 40);

    EXPECT_TRUE(wallEars->others.empty());
    EXPECT_TRUE(doorEars->others.empty());
}

TEST_F(PhysicsTest, ScaledStaticBoxUsesItsWorldSize) {
    cl::GameObject* deck = engine.CreateObject("Deck");
    deck->transform().SetLocalScale({10, 1, 10});
    Box("Plank", {0, -0.5f, 0}, {1, 1, 1}, false, deck);
    // At x = 3 the crate is over the plank only if the parent's scale counts: scaled it reaches 5
    // from the centre, unscaled only 0.5.
    cl::GameObject* crate = Box("Crate", {3, 2, 3});
    Body(crate);

    Frames(120);

    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, BadMassAndSizeAreReportedAndReplaced) {
    Ground();
    cl::GameObject* crate = Box("Crate", {0, 3, 0}, {-1, 1, 1});
    cl::Rigidbody* rb = crate->AddComponent<cl::Rigidbody>();
    // Bullet treats a body of zero mass as static, so without a replacement the crate would hang
    // at y = 3 and miss the landing check below.
    rb->mass = 0.0f;

    Frames(120);

    EXPECT_TRUE(engine.log().Contains("BoxCollider on '/Crate' has size"));
    EXPECT_TRUE(engine.log().Contains("Rigidbody on '/Crate' has mass"));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

}  // namespace

// A sphere swept along x from 0 to 10 (radius 0.5) past one thing standing across its way.
struct SweepCase {
    const char* name;
    // Builds the scene on the running test's own fixture, before the frames that precede the
    // sweep.
    std::function<void(PhysicsTest&)> build;
    // Share of the 10 m path the centre covers before it is stopped: 1 is a clear way, 0 is
    // blocked at the start.
    float fraction;
};

class PhysicsSweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(PhysicsSweepTest, StopsOnlyAtFixedSolids) {
    GetParam().build(*this);
    Frames(2);
    const float f = engine.physics()->SweepStatic({0, 1, 0}, {10, 1, 0}, 0.5f);
    EXPECT_NEAR(f, GetParam().fraction, 0.02f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsSweepTest,
    ::testing::Values(
        SweepCase{"nothing", [](PhysicsTest&) {}, 1.0f},
        // The face at x = 4.5; the sphere's centre stops half a metre short of it.
        SweepCase{"wall", [](PhysicsTest& t) { t.Box("Wall", {5, 1, 0}, {1, 4, 4}); }, 0.4f},
        SweepCase{"nearer of two walls",
                  [](PhysicsTest& t) {
                      // The far wall is added first, so returning the first one built would give
                      // 0.7. The near face at 2.5 less the radius gives 2 m, or 0.2.
                      t.Box("Far", {8, 1, 0}, {1, 4, 4});
                      t.Box("Near", {3, 1, 0}, {1, 4, 4});
                  },
                  0.2f},
        SweepCase{"wall beside the way", [](PhysicsTest& t) { t.Box("Wall", {5, 1, 2}, {1, 4, 2}); }, 1.0f},
        SweepCase{"trigger", [](PhysicsTest& t) { t.Box("Zone", {5, 1, 0}, {1, 4, 4}, true); }, 1.0f},
        SweepCase{"kinematic body", [](PhysicsTest& t) { t.Body(t.Box("Door", {5, 1, 0}, {1, 4, 4}), true); }, 1.0f},
        SweepCase{"falling body", [](PhysicsTest& t) { t.Body(t.Box("Crate", {5, 1, 0}, {1, 4, 4})); }, 1.0f},
        SweepCase{"wall switched off",
                  [](PhysicsTest& t) { t.ColliderOf(t.Box("Wall", {5, 1, 0}, {1, 4, 4}))->SetEnabled(false); }, 1.0f},
        SweepCase{"wall moved into the way",
                  [](PhysicsTest& t) {
                      // Starts with its near side at z = 7, away from the path, and is stepped
                      // there once. After the move its face is at x = 5.5, so the centre stops at
                      // 5, and a stale position would give 1.
                      cl::GameObject* w = t.Box("Gate", {5, 1, 9}, {1, 4, 4});
                      t.Frames(1);
                      w->transform().SetPosition({6, 1, 0});
                  },
                  0.5f},
        SweepCase{"start inside a wall", [](PhysicsTest& t) { t.Box("Wall", {0, 1, 0}, {2, 4, 4}); }, 0.0f}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names in gtest may not contain spaces, so "nearer of two walls" becomes
        // "nearer_of_two_walls".
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// The wall covers the start of the first sweep and the middle of the others, so a real sphere
// would be stopped in each. A zero length, a zero radius and a NaN radius must all give exactly 1.
TEST_F(PhysicsTest, SweepOfNoLengthOrNoSizeIsClear) {
    Box("Wall", {0, 1, 0}, {2, 4, 4});
    Frames(1);
    EXPECT_EQ(engine.physics()->SweepStatic({0, 1, 0}, {0, 1, 0}, 0.5f), 1.0f);
    EXPECT_EQ(engine.physics()->SweepStatic({-5, 1, 0}, {5, 1, 0}, 0.0f), 1.0f);
    EXPECT_EQ(engine.physics()->SweepStatic({-5, 1, 0}, {5, 1, 0}, NAN), 1.0f);
}
