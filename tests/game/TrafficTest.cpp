#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/SceneLoader.hpp"
#include "state/RegisterGame.hpp"
#include "traffic/LaneGraph.hpp"
#include "traffic/TrafficSim.hpp"

namespace {

namespace fs = std::filesystem;
using coachline::Car;
using coachline::Lane;
using coachline::LaneGraph;
using coachline::LaneStop;
using coachline::StopSignal;
using coachline::TrafficSim;

// ---------------------------------------------------------------- the lane graph as content

// A level holding a signal, an arm guard and a TrafficRoads entry whose lanes are the case's.
std::string LevelWith(const std::string& lanes) {
    return R"({"objects": [
  {"id": "sig", "name": "Signal", "components": [{"type": "TrafficSignal"}]},
  {"id": "guard", "name": "Guard", "components": [{"type": "CrossingArmGuard"}]},
  {"id": "roads", "name": "Roads", "components": [{"type": "TrafficRoads", "lanes": )" +
           lanes + R"(}]}
]})";
}

class LaneGraphContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        coachline::RegisterAllTypes();
        static std::atomic<int> serial{0};
        root_ = fs::temp_directory_path() /
                ("coachline-lanes-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)) / "content";
        Write("scenes/scenes.json", R"({"scenes": ["menu.scene.json", "level.scene.json"], "levels": 1})");
        Write("assets.json", "{}");
        Write("scenes/menu.scene.json", R"({"objects": []})");
    }
    void TearDown() override { fs::remove_all(root_.parent_path()); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    std::vector<std::string> Validate(const std::string& lanes) {
        Write("scenes/level.scene.json", LevelWith(lanes));
        return cl::ValidateContent(root_, {"scenes/level.scene.json"});
    }
    fs::path root_;
};

TEST_F(LaneGraphContentTest, AGraphThatDrivesIsAccepted) {
    EXPECT_EQ(Validate(R"([
        {"points": [[0, 0], [0, 50]], "next": [1, 2], "stops": [{"at": 45, "signal": "sig", "later": 13},
                                                             {"at": 20, "arm": "guard", "clear": 21}]},
        {"points": [[0, 50], [0, 62]], "next": [3], "junction": 0},
        {"points": [[0, 50], [6, 56]], "exit": true, "junction": 0},
        {"points": [[0, 62], [0, 120]], "exit": true}
    ])"),
              std::vector<std::string>{});
}

struct BadGraph {
    const char* name;
    const char* lanes;
    const char* error;  // after the file and the field's pointer
};

TEST_F(LaneGraphContentTest, AGraphThatCannotBeBuiltIsRefusedWithItsPointer) {
    const std::string at = "content/scenes/level.scene.json: /objects/2/components/0/lanes";
    const std::vector<BadGraph> cases = {
        {"a road with no end", R"([{"points": [[0, 0], [0, 50]], "next": [1]}, {"points": [[0, 50], [0, 90]]}])",
         "/1: the road has no end: the lane leads to no other lane and is not an exit"},
        {"a junction without an exit",
         R"([{"points": [[0, 0], [0, 50]], "next": [1]},
             {"points": [[0, 50], [0, 60]], "next": [2], "junction": 4},
             {"points": [[0, 60], [5, 55]], "next": [1], "junction": 4}])",
         "/1: junction 4 has no exit: no lane in it leads out"},
        {"a turn into no lane", R"([{"points": [[0, 0], [0, 50]], "next": [7]}])",
         "/0/next/0: no lane 7 to lead to"},
        {"a lane into itself", R"([{"points": [[0, 0], [0, 50]], "next": [0]}])", "/0/next/0: no lane 0 to lead to"},
        {"an exit that leads on",
         R"([{"points": [[0, 0], [0, 50]], "next": [1], "exit": true}, {"points": [[0, 50], [0, 60]], "exit": true}])",
         "/0/exit: an exit lane leads on to other lanes"},
        {"one point", R"([{"points": [[0, 0]], "exit": true}])",
         "/0/points: expected an array of two or more [x, z] points"},
        {"a repeated point", R"([{"points": [[0, 0], [0, 0]], "exit": true}])",
         "/0/points/1: the point repeats the one before it"},
        {"a stop off its lane", R"([{"points": [[0, 0], [0, 50]], "exit": true, "stops": [{"at": 80, "signal": "sig"}]}])",
         "/0/stops/0/at: the stop lies off its lane"},
        {"a stop at no signal",
         R"([{"points": [[0, 0], [0, 50]], "exit": true, "stops": [{"at": 10, "signal": "guard"}]}])",
         "/0/stops/0/signal: object 'Guard' has no TrafficSignal component"},
        {"a stop naming nothing", R"([{"points": [[0, 0], [0, 50]], "exit": true, "stops": [{"at": 10, "arm": "nope"}]}])",
         "/0/stops/0/arm: no object with id 'nope'"},
        {"a stop of both kinds",
         R"([{"points": [[0, 0], [0, 50]], "exit": true, "stops": [{"at": 10, "arm": "guard", "signal": "sig"}]}])",
         "/0/stops/0: a stop names either a \"signal\" or an \"arm\""},
        {"an unknown key", R"([{"points": [[0, 0], [0, 50]], "exit": true, "lanes": 2}])", "/0/lanes: unknown key 'lanes'"},
        {"not an array", R"({"points": []})", ": expected an array of lanes, found an object"},
    };
    for (const BadGraph& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Validate(c.lanes), std::vector<std::string>{at + c.error});
    }
}

// ---------------------------------------------------------------- the simulation

Lane Straight(cl::Vec2 from, cl::Vec2 to, std::vector<int> next = {}, int junction = -1) {
    Lane lane;
    lane.points = {from, to};
    lane.next = std::move(next);
    lane.exit = lane.next.empty();
    lane.junction = junction;
    return lane;
}

Car CarAt(int slot, int lane, float s, float v, float desired = 10.0f) {
    Car c;
    c.slot = slot;
    c.lane = lane;
    c.s = s;
    c.v = v;
    c.desired = desired;
    return c;
}

// Bumper to bumper along one lane.
float Gap(const Car& behind, const Car& ahead) { return ahead.s - behind.s - (ahead.length + behind.length) * 0.5f; }

TEST(TrafficSimTest, AFollowerClosesUpToTheCarAheadAndNeverThroughIt) {
    LaneGraph g;
    g.lanes = {Straight({0, 0}, {0, 2000})};
    g.Finish();
    TrafficSim sim;
    sim.Reset(g, {}, {}, 7);
    Car slow = CarAt(0, 0, 60.0f, 3.0f);
    slow.maxSpeed = 3.0f;
    ASSERT_TRUE(sim.Place(slow));
    ASSERT_TRUE(sim.Place(CarAt(1, 0, 0.0f, 10.0f)));
    float least = 1e9f;
    for (int step = 0; step < 3000; ++step) {
        sim.Step(0.02f, {});
        least = std::min(least, Gap(sim.cars()[1], sim.cars()[0]));
    }
    EXPECT_GT(least, coachline::Idm::kMinGap);
    // Settled at the slow car's speed, a time gap and the minimum gap behind it.
    EXPECT_NEAR(sim.cars()[1].v, 3.0f, 0.1f);
    EXPECT_NEAR(Gap(sim.cars()[1], sim.cars()[0]), coachline::Idm::kMinGap + 3.0f * sim.cars()[1].timeGap, 1.0f);
}

TEST(TrafficSimTest, ACarStopsShortOfARedLineAndGoesOnGreen) {
    LaneGraph g;
    g.lanes = {Straight({0, 0}, {0, 300})};
    LaneStop line;
    line.at = 100.0f;
    g.lanes[0].stops = {line};
    g.Finish();
    TrafficSim sim;
    sim.Reset(g, {}, {}, 1);
    ASSERT_TRUE(sim.Place(CarAt(0, 0, 10.0f, 10.0f)));
    StopSignal shows = StopSignal::Red;
    TrafficSim::World world;
    world.stop = [&](const LaneStop&) { return shows; };
    int runs = 0;
    for (int step = 0; step < 1500; ++step) runs += sim.Step(0.02f, world).redRuns;
    const Car& c = sim.cars()[0];
    EXPECT_LT(c.s + c.length * 0.5f, 100.0f);
    EXPECT_GT(c.s + c.length * 0.5f, 90.0f);
    EXPECT_LT(c.v, 0.05f);
    shows = StopSignal::Go;
    for (int step = 0; step < 1500; ++step) runs += sim.Step(0.02f, world).redRuns;
    EXPECT_GT(sim.cars()[0].s, 150.0f);
    EXPECT_EQ(runs, 0);
}

// Amber: a car that can stop at comfortable braking stops; one too close goes on and is no red runner.
TEST(TrafficSimTest, AmberStopsTheCarsThatCanStopAndLetsTheOthersGo) {
    struct Case {
        float from;  // metres from its front to the line when amber comes
        bool stops;
    };
    for (const Case& k : {Case{60.0f, true}, Case{12.0f, false}}) {
        SCOPED_TRACE(k.from);
        LaneGraph g;
        g.lanes = {Straight({0, 0}, {0, 400})};
        LaneStop line;
        line.at = 200.0f;
        g.lanes[0].stops = {line};
        g.Finish();
        TrafficSim sim;
        sim.Reset(g, {}, {}, 3);
        ASSERT_TRUE(sim.Place(CarAt(0, 0, 200.0f - k.from - 2.1f, 10.0f)));
        float t = 0.0f;
        TrafficSim::World world;
        world.stop = [&](const LaneStop&) { return t < 3.0f ? StopSignal::Amber : StopSignal::Red; };
        int runs = 0;
        for (int step = 0; step < 1000; ++step, t += 0.02f) runs += sim.Step(0.02f, world).redRuns;
        EXPECT_EQ(sim.cars()[0].s + 2.1f < 200.0f, k.stops);
        EXPECT_EQ(runs, 0);
    }
}

// Two paths across one square: the second car to come waits until the first is through.
TEST(TrafficSimTest, CarsCrossingOneJunctionTakeItInTurn) {
    LaneGraph g;
    g.lanes = {Straight({0, -100}, {0, -6}, {2}), Straight({-100, 0}, {-6, 0}, {3}),
               Straight({0, -6}, {0, 6}, {4}, 0),   Straight({-6, 0}, {6, 0}, {5}, 0),
               Straight({0, 6}, {0, 200}),          Straight({6, 0}, {200, 0})};
    g.Finish();
    ASSERT_EQ(g.lanes[2].conflicts, std::vector<int>{3});
    TrafficSim sim;
    sim.Reset(g, {}, {}, 5);
    ASSERT_TRUE(sim.Place(CarAt(0, 0, 40.0f, 10.0f)));
    ASSERT_TRUE(sim.Place(CarAt(1, 1, 40.0f, 10.0f)));
    int crashes = 0;
    for (int step = 0; step < 2000; ++step) crashes += sim.Step(0.02f, {}).crashes;
    EXPECT_EQ(crashes, 0);
    ASSERT_EQ(sim.cars().size(), 2u);
    EXPECT_EQ(sim.cars()[0].lane, 4);
    EXPECT_EQ(sim.cars()[1].lane, 5);
}

// A bend: the bus comes north on lane 0 and turns right through the square onto lane 3; lane 4
// comes the other way along the road it turns into and turns left through the square.
LaneGraph Bend() {
    LaneGraph g;
    Lane turn;
    turn.points = {{3, -6}, {4, -4}, {6, -3}};
    turn.next = {3};
    turn.junction = 0;
    Lane across;
    across.points = {{6, 3}, {-1, 1}, {-3, -6}};
    across.next = {6};
    across.junction = 0;
    g.lanes = {Straight({3, -100}, {3, -6}, {2}), Straight({-3, 100}, {-3, 6}), turn, Straight({6, -3}, {200, -3}),
               Straight({200, 3}, {6, 3}, {5}), across, Straight({-3, -6}, {-3, -100})};
    g.Finish();
    return g;
}

// While the bus turns through the square, a car coming from the road it turns into stops well
// back, out of the coach's swing, even when its own red light stands inside the swing, and goes on
// once the bus is through.
TEST(TrafficSimTest, ACarWaitsWellBackWhileTheBusTurnsIntoItsRoad) {
    for (const bool redAtTheSquare : {false, true}) {
        SCOPED_TRACE(redAtTheSquare ? "red light at the square" : "no light");
        LaneGraph g = Bend();
        ASSERT_EQ(g.lanes[2].turn, 1);
        const float square = g.lanes[4].length();
        if (redAtTheSquare) {
            LaneStop line;
            line.at = square - 2.0f;
            g.lanes[4].stops = {line};
        }
        TrafficSim sim;
        sim.Reset(g, {}, {}, 4);
        ASSERT_TRUE(sim.Place(CarAt(0, 4, 100.0f, 10.0f)));
        StopSignal shows = StopSignal::Red;
        TrafficSim::World world;
        world.stop = [&](const LaneStop&) { return shows; };
        float closest = 1e9f;
        for (int step = 0; step < 1500; ++step) {
            sim.ReserveForBus(2);
            sim.Step(0.02f, world);
            const Car& c = sim.cars()[0];
            ASSERT_EQ(c.lane, 4);
            closest = std::min(closest, square - c.s - c.length * 0.5f);
        }
        EXPECT_GT(closest, 15.0f) << "out of the coach's swing";
        EXPECT_LT(sim.cars()[0].v, 0.05f);
        shows = StopSignal::Go;
        for (int step = 0; step < 1500 && !sim.cars().empty() && sim.cars()[0].lane == 4; ++step)
            sim.Step(0.02f, world);
        ASSERT_FALSE(sim.cars().empty());
        EXPECT_NE(sim.cars()[0].lane, 4) << "through once the bus is";
    }
}

// A car standing at its red light a little way into the road the bus turns into, nearer than the
// coach's nose comes: were the bus to take the square, the car could not come on and the coach
// could not swing round it, each waiting for the other. The bus lets it go first: it takes the
// square only once the car is in it, and keeps it from then on, as the level's bus does.
TEST(TrafficSimTest, ACarStandingInTheCoachsSwingGoesBeforeTheCoachTurns) {
    LaneGraph g = Bend();
    const float square = g.lanes[4].length();
    LaneStop line;
    line.at = square - 2.0f;
    g.lanes[4].stops = {line};
    TrafficSim sim;
    sim.Reset(g, {}, {}, 6);
    ASSERT_TRUE(sim.Place(CarAt(0, 4, square - 13.0f - 2.1f, 0.0f)));
    float t = 0.0f;
    TrafficSim::World world;
    world.stop = [&](const LaneStop&) { return t < 5.0f ? StopSignal::Red : StopSignal::Go; };
    bool holding = false, carAheadOfCoach = false;
    for (int step = 0; step < 1500 && !holding; ++step, t += 0.02f) {
        if (!sim.CarsTooNearForTurn(2)) {
            holding = true;
            carAheadOfCoach = sim.cars().empty() || sim.cars()[0].lane != 4;
        }
        sim.Step(0.02f, world);
    }
    ASSERT_TRUE(holding) << "the coach turns in the end";
    EXPECT_TRUE(carAheadOfCoach) << "the car went first";
}

// Which cars the bus lets go first before it turns: the ones too near to stop back from its swing,
// and one already standing inside it; not one far off, nor one its light holds out of the swing.
TEST(TrafficSimTest, TheBusLetsTheCarsTooNearForItsTurnGoFirst) {
    struct Case {
        const char* name;
        int lane;
        float fromSquare;  // m from the car's front to the square
        float speed;
        bool red;
        bool first;
    };
    const Case cases[] = {
        {"coming fast and close", 4, 25.0f, 10.0f, false, true},
        {"far off", 4, 90.0f, 10.0f, false, false},
        {"held by its light well back", 4, 25.0f, 0.0f, true, false},
        {"held by its light inside the swing", 4, 6.0f, 0.0f, true, true},
        {"held by its light just short of the coach's nose", 4, 13.0f, 0.0f, true, true},
        {"rolling up to its light inside the swing", 4, 25.0f, 6.0f, true, true},
        {"in the square", 5, -3.0f, 4.0f, false, true},
        {"behind the bus on its own road", 0, 10.0f, 5.0f, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LaneGraph g = Bend();
        LaneStop line;
        line.at = g.lanes[4].length() - 2.0f;
        g.lanes[4].stops = {line};
        TrafficSim sim;
        sim.Reset(g, {}, {}, 2);
        const float s = k.lane == 5 ? 3.0f : g.lanes[k.lane].length() - k.fromSquare - 2.1f;
        ASSERT_TRUE(sim.Place(CarAt(0, k.lane, s, k.speed)));
        TrafficSim::World world;
        world.stop = [&](const LaneStop&) { return k.red ? StopSignal::Red : StopSignal::Go; };
        sim.Step(0.02f, world);
        EXPECT_EQ(sim.CarsTooNearForTurn(2), k.first);
    }
}

TEST(TrafficSimTest, ACarHeldBehindAStandingBusWhoseWayIsClearHornsEveryEightSeconds) {
    LaneGraph g;
    g.lanes = {Straight({0, 0}, {0, 300})};
    g.Finish();
    TrafficSim sim;
    sim.Reset(g, {}, {}, 9);
    ASSERT_TRUE(sim.Place(CarAt(0, 0, 20.0f, 5.0f)));
    TrafficSim::World world;
    coachline::RoadBox bus;
    bus.centre = {0.0f, 40.0f};
    world.boxes = {bus};
    world.hasBus = true;
    std::vector<float> horns;
    for (int step = 1; step <= 1500; ++step) {
        world.busWayClear = step * 0.02f < 25.0f;
        if (!sim.Step(0.02f, world).horns.empty()) horns.push_back(step * 0.02f);
    }
    // Standing from about 3 s: horns after 5 s more, then every 8 s while the bus's way is clear.
    ASSERT_EQ(horns.size(), 2u);
    EXPECT_GT(horns[0], 7.0f);
    EXPECT_LT(horns[0], 11.0f);
    EXPECT_NEAR(horns[1] - horns[0], 8.0f, 0.05f);
    EXPECT_LT(sim.cars()[0].s + sim.cars()[0].length * 0.5f, 34.0f);  // never into the bus
}

TEST(TrafficSimTest, TheSameSeedMakesTheSameTraffic) {
    const auto run = [](std::uint64_t seed) {
        LaneGraph g;
        g.lanes = {Straight({0, 0}, {0, 100}, {1, 2}), Straight({0, 100}, {0, 200}), Straight({0, 100}, {50, 100})};
        g.Finish();
        TrafficSim sim;
        sim.Reset(g, {}, {}, seed);
        std::vector<float> out;
        for (int k = 0; k < 6; ++k) {
            sim.Place(CarAt(k, 0, 10.0f * k, 8.0f, sim.Uniform(8.0f, 11.0f)));
            out.push_back(static_cast<float>(sim.cars().back().plan[0]));
        }
        for (int step = 0; step < 500; ++step) sim.Step(0.02f, {});
        for (const Car& c : sim.cars()) out.push_back(c.s);
        return out;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

}  // namespace
