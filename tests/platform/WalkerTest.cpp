/*
 * Runs a real engine in steps of a sixtieth of a second and checks where waypoint walkers stand,
 * which way they face, what is logged and which triggers report them. The fixture starts each test
 * on a new engine; Walker() creates the figure and its waypoint objects, Wait() steps the engine,
 * and At() reads the position reached. Tests change components after Walker() returns and before
 * the first Wait(), so the settings are in place when the first frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/walker/WaypointWalker.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the trigger enters its object hears, and from whom.
struct EnterRecorder : cl::Component {
    std::vector<std::string> heard;
    void OnTriggerEnter(cl::Collider& other) override { heard.push_back(other.gameObject().name); }
};

struct WalkerTest : ::testing::Test {
    // Declared before the engine so that it is destroyed after it; the engine is given a plain
    // pointer to it. Fresh() does not empty it, so messages add up within a test.
    cl::Log log;
    std::unique_ptr<cl::Engine> engine;

    void SetUp() override {
        cl::Registry& r = cl::Registry::Get();
        // The registry does not belong to an engine, so types registered by an earlier test are
        // still there; the lookup avoids registering them twice.
        if (!r.Find(cl::WaypointWalker::TypeName)) cl::RegisterWalkerTypes(r);
        Fresh();
    }
    void Fresh(bool withPhysics = false) {
        // The old engine goes before the new one is built; a plain assignment would construct the
        // second while the first still lived. Pointers taken from the old engine must not be used
        // afterwards.
        engine.reset();
        engine = std::make_unique<cl::Engine>();
        log.SetEcho(nullptr);
        engine->SetLog(&log);
        if (withPhysics) engine->SetPhysics(cl::CreateBulletPhysics(*engine));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Rounds to whole frames: 2.5 s gives 150. Truncating could lose a frame when the float
    // product falls just below a whole number.
    void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

    cl::GameObject* Point(cl::Vec3 at) {
        cl::GameObject* o = engine->CreateObject("Waypoint");
        o->transform().SetPosition(at);
        return o;
    }
    cl::WaypointWalker* Walker(cl::Vec3 from, const std::vector<cl::Vec3>& path, float speed = 2.0f) {
        cl::GameObject* figure = engine->CreateObject("Figure");
        figure->transform().SetPosition(from);
        auto* w = figure->AddComponent<cl::WaypointWalker>();
        for (const auto& p : path) w->path.push_back(Point(p));
        w->speed = speed;
        return w;
    }
    static cl::Vec3 At(const cl::WaypointWalker* w) { return w->transform().position(); }
};

void ExpectNear(const cl::Vec3& a, const cl::Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(WalkerTest, WalksThePathAtItsSpeedAndStopsAtTheLastWaypoint) {
    struct Step {
        float wait;
        cl::Vec3 at;
        std::size_t next;
    };
    // 4 m east, then 2 m north, at 2 m/s; corners are turned without losing distance.
    cl::WaypointWalker* w = Walker({0, 0, 0}, {{4, 0, 0}, {4, 0, 2}});
    // The waits add up: 2 m after 1 s, 5 m after 2.5 s (4 east, 1 north), 6 m after 3 s, and no
    // further. Once the walk is over, the next index equals the path's length, 2.
    const Step steps[] = {{1.0f, {2, 0, 0}, 0}, {1.5f, {4, 0, 1}, 1}, {0.5f, {4, 0, 2}, 2}, {2.0f, {4, 0, 2}, 2}};
    for (const Step& s : steps) {
        Wait(s.wait);
        SCOPED_TRACE(engine->time().time);
        ExpectNear(At(w), s.at);
        EXPECT_EQ(w->nextWaypoint(), s.next);
    }
    EXPECT_TRUE(w->finished());
}

TEST_F(WalkerTest, DisabledWalkerStandsAndResumesWhereItStopped) {
    cl::WaypointWalker* w = Walker({0, 0, 0}, {{10, 0, 0}});
    Wait(1.0f);
    w->SetEnabled(false);
    Wait(2.0f);
    ExpectNear(At(w), {2, 0, 0});
    w->SetEnabled(true);
    Wait(1.0f);
    ExpectNear(At(w), {4, 0, 0});
}

TEST_F(WalkerTest, LoopingWalkerHeadsForTheFirstWaypointAgain) {
    cl::WaypointWalker* w = Walker({0, 0, 0}, {{2, 0, 0}, {0, 0, 0}});
    w->loop = true;
    Wait(2.5f);  // 5 m on a 4 m round: 1 m out on the second lap
    ExpectNear(At(w), {1, 0, 0});
    EXPECT_FALSE(w->finished());
}

TEST_F(WalkerTest, FacesTheWayItWalksAboutTheVerticalAxisOnly) {
    struct Case {
        cl::Vec3 to;
        float yaw;
    };
    // Yaw 0 looks along +z and 90 along +x. The third target also lies 3 m up, which must not tilt
    // the figure.
    for (const Case c : {Case{{0, 0, 5}, 0.0f}, Case{{5, 0, 0}, 90.0f}, Case{{-5, 3, 0}, -90.0f}}) {
        SCOPED_TRACE(c.yaw);
        Fresh();
        cl::WaypointWalker* w = Walker({0, 0, 0}, {c.to});
        Wait(0.5f);
        const cl::Vec3 forward = w->transform().forward();
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
        EXPECT_NEAR(cl::YawOf(w->transform().rotation()), c.yaw, 1e-2f);
    }
    // Turning towards -z would give a half turn, so a yaw of 0 shows that the rotation was left
    // alone.
    cl::WaypointWalker* still = Walker({0, 0, 0}, {{0, 0, -5}});
    still->rotateTowards = false;
    Wait(0.5f);
    EXPECT_NEAR(cl::YawOf(still->transform().rotation()), 0.0f, 1e-4f);
}

TEST_F(WalkerTest, BadPathsAndSpeedsAreReportedNotFollowed) {
    cl::WaypointWalker* gap = Walker({0, 0, 0}, {{1, 0, 0}, {1, 0, 1}, {3, 0, 1}});
    // The slot stays in the path with its object gone. The end position would be the same with
    // waypoint 1 visited, so the log message is what proves the skip.
    engine->Destroy(gap->path[1].get());
    cl::WaypointWalker* backwards = Walker({0, 0, 0}, {{5, 0, 0}}, -1.0f);
    Wait(3.0f);
    ExpectNear(At(gap), {3, 0, 1});
    EXPECT_TRUE(log.Contains("waypoint 1 is missing; skipped"));
    ExpectNear(At(backwards), {0, 0, 0});
    EXPECT_TRUE(log.Contains("has speed -1.000000; it stands still"));

    cl::WaypointWalker* empty = Walker({1, 2, 3}, {});
    Wait(0.5f);
    ExpectNear(At(empty), {1, 2, 3});
}

TEST_F(WalkerTest, FigureOnAKinematicBodyWalksIntoTriggersThatPhysicsReports) {
    Fresh(true);
    // A static trigger, and a trigger riding on a kinematic body of its own (a seat in a bus).
    cl::GameObject* zone = engine->CreateObject("Zone");
    zone->transform().SetPosition({5, 0, 0});
    auto* zoneBox = zone->AddComponent<cl::BoxCollider>();
    zoneBox->isTrigger = true;
    zoneBox->size = {1, 2, 4};
    auto* zoneEars = zone->AddComponent<EnterRecorder>();
    cl::GameObject* cabin = engine->CreateObject("Cabin");
    cabin->AddComponent<cl::Rigidbody>()->isKinematic = true;
    cl::GameObject* seat = engine->CreateObject("Seat", cabin);
    seat->transform().SetPosition({10, 0, 0});
    auto* seatBox = seat->AddComponent<cl::BoxCollider>();
    seatBox->isTrigger = true;
    auto* seatEars = seat->AddComponent<EnterRecorder>();

    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid box" : "trigger box");
        // Both recorders live through the two passes, so they are emptied to make each pass expect
        // exactly one enter.
        zoneEars->heard.clear();
        seatEars->heard.clear();
        cl::WaypointWalker* w = Walker({0, 0, 0}, {{10, 0, 0}}, 4.0f);
        w->gameObject().name = solid ? "Solid" : "Ghost";
        w->gameObject().AddComponent<cl::Rigidbody>()->isKinematic = true;
        auto* box = w->gameObject().AddComponent<cl::BoxCollider>();
        box->isTrigger = !solid;
        box->size = {0.5f, 1.7f, 0.5f};
        auto* ears = w->gameObject().AddComponent<EnterRecorder>();
        // The 10 m take 2.5 s at 4 m/s; the rest is spent standing in the seat's trigger, where a
        // repeated enter would show up.
        Wait(3.0f);
        ExpectNear(At(w), {10, 0, 0});
        EXPECT_EQ(zoneEars->heard, std::vector<std::string>{w->gameObject().name});
        EXPECT_EQ(seatEars->heard, std::vector<std::string>{w->gameObject().name});
        EXPECT_EQ(ears->heard, (std::vector<std::string>{"Zone", "Seat"}));
        // Takes this figure out of the seat before the next one walks the same way, so that the
        // next hears just the zone and the seat.
        w->gameObject().SetActive(false);
        Frames(1);
    }
}

}  // namespace
