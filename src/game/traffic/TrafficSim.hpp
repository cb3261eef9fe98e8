#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "traffic/LaneGraph.hpp"

namespace coachline {

// What a stop line tells a car now.
enum class StopSignal { Go, Amber, Red };

// A box on the road that cars must not drive into: the bus, or a car knocked off its lane.
struct RoadBox {
    cl::Vec2 centre{0.0f};
    cl::Vec2 forward{0.0f, 1.0f};
    float halfLength = 6.0f;
    float halfWidth = 1.25f;
    float speed = 0.0f;  // m/s along `forward`
};

// The car-following model's parameters, shared by the cars and the built-in driver.
struct Idm {
    static constexpr float kAccel = 1.5f;        // m/s^2
    static constexpr float kComfortBrake = 2.0f;  // m/s^2
    static constexpr float kHardBrake = 8.0f;     // the most a car ever brakes
    static constexpr float kMinGap = 2.0f;        // m, bumper to bumper when standing
    // m/s^2 for a car at `v` that wants `desired`, `gap` metres behind something at `leader` m/s.
    static float Accel(float v, float desired, float gap, float leader, float timeGap);
};

// One car of the level's traffic, moved by distance along its lanes.
struct Car {
    int slot = -1;           // the pool object that shows it
    int lane = -1;
    float s = 0.0f;          // metres along `lane` of its middle
    float v = 0.0f;
    float accel = 0.0f;
    float desired = 10.0f;   // m/s it keeps on open road, before a lane's own speed
    float timeGap = 1.4f;
    float length = 4.2f;
    float width = 1.8f;
    std::array<int, 4> plan{-1, -1, -1, -1};  // the lanes it takes after this one
    int follow = 0;          // 0 free, 1 the route's lanes, -1 the oncoming lanes
    int claim = -1;          // the junction lane it holds
    int committedLane = -1;  // it goes through this stop line (too close to stop when it changed)
    int committedStop = -1;
    bool broken = false;     // made by a scenario with no speed: stands with its hazard lights on
    bool scripted = false;   // made by a scenario: leaves only where its lanes end
    bool knocked = false;    // hit by the bus: physics moves it now
    float standing = 0.0f;   // seconds without moving
    float behindBus = 0.0f;  // seconds held standing right behind the bus
    float sinceHorn = 1e9f;
    int indicator = 0;       // -1 left, 1 right, 0 none
    bool waitsForBus = false;  // the nearest thing it drives up to is the bus
    bool atStop = false;       // ... or a stop line that holds it
    int hint = 0;            // segment of `lane` it was last on
    cl::Vec2 position{0.0f};
    cl::Vec2 heading{0.0f, 1.0f};
    float maxSpeed = 0.0f;   // a scripted car's limit, 0 for none
};

// What happened in one step, for the counters and the sounds.
struct TrafficEvents {
    int redRuns = 0;
    int barrierRuns = 0;
    int crashes = 0;         // pairs of cars that began to touch
    std::vector<int> horns;  // slots that sounded the horn
};

// The level's traffic on its lane graph: car following, stop lines, junctions, the bus among the
// cars. It knows nothing of the engine: the caller tells it what the signals show and where the bus
// and the camera are, and places the pool objects from `cars()`.
class TrafficSim {
public:
    struct World {
        std::function<StopSignal(const LaneStop&)> stop;  // what a stop line shows
        std::vector<RoadBox> boxes;                       // the bus first (when there is one), then knocked cars
        bool hasBus = false;
        bool busWayClear = false;  // nothing holds the bus: a car stuck behind it may sound its horn
    };

    void Reset(LaneGraph graph, std::vector<int> route, std::vector<int> oncoming, std::uint64_t seed);
    const LaneGraph& graph() const { return graph_; }
    const std::vector<int>& route() const { return route_; }
    const std::vector<int>& oncoming() const { return oncoming_; }

    // Moves every car on by `dt` seconds.
    TrafficEvents Step(float dt, const World& world);

    std::vector<Car>& cars() { return cars_; }
    const std::vector<Car>& cars() const { return cars_; }
    // A car on `lane` at `s`; false when its place is taken.
    bool Place(Car car);
    void Remove(std::size_t index);
    std::uint64_t NextRandom();
    float Uniform(float lo, float hi);

    // The gap from `s` on `lane` (then along the route's lanes) to the nearest car's rear, and its speed.
    struct Ahead {
        float gap = 1e6f;
        float speed = 0.0f;
        int car = -1;
    };
    // `behind` metres of the asker lie before `s` (the bus's half length): a car beside it counts, at gap 0.
    Ahead CarAheadOnRoute(int lane, float s, float lookahead, float behind = 0.0f) const;
    // Where on the route's lanes a point lies: index into route(), metres along that lane; false off it.
    bool OnRoute(cl::Vec2 p, cl::Vec2 heading, const std::vector<int>& lanes, int& index, float& s,
                 float within = 3.5f) const;
    // Whether a car holds a junction lane whose path meets `lane`'s: the bus must wait at its entry.
    bool JunctionTaken(int lane) const;
    // Keeps cars out of the junction lanes that meet `lane` while the bus goes through.
    void ReserveForBus(int lane);
    // Whether a car is too near the square of `lane`, a turn, to wait back out of a coach's swing
    // through it, and so goes first.
    bool CarsTooNearForTurn(int lane) const;
    int holders(int lane) const { return claims_[lane]; }

private:
    struct Obstacle {
        float gap = 1e6f;  // from the car's front
        float speed = 0.0f;
        bool bus = false;
    };
    struct PathLane {
        int lane;
        float offset;  // metres from the car's middle to this lane's start
    };
    int Path(const Car& c, std::array<PathLane, 5>& out) const;
    void Plan(Car& c);
    int NextOnLine(int lane, int follow) const;
    Obstacle Leader(std::size_t index, const std::array<PathLane, 5>& path, int n, const World& w) const;
    Obstacle BoxOnPath(const Car& c, const RoadBox& box, const std::array<PathLane, 5>& path, int n) const;
    Obstacle Stops(Car& c, const std::array<PathLane, 5>& path, int n, const World& w, const Obstacle& lead);
    Obstacle Junction(Car& c, const std::array<PathLane, 5>& path, int n, const Obstacle& lead, float stopGap);
    bool MayClaim(int lane) const;
    void Release(Car& c);
    void Advance(std::size_t index, float dt, TrafficEvents& events, const World& w);
    void CrossedStops(Car& c, int lane, float from, float to, TrafficEvents& events, const World& w);
    void Horn(Car& c, const Obstacle& lead, float dt, const World& w, TrafficEvents& events);
    void KeepApart(const std::vector<float>& before);
    void ReleaseClaims();
    int NewContacts();
    float DesiredSpeed(const Car& c, const std::array<PathLane, 5>& path, int n) const;
    void Signal(Car& c, const std::array<PathLane, 5>& path, int n) const;

    LaneGraph graph_;
    std::vector<int> route_, oncoming_;
    std::vector<Car> cars_;
    std::vector<int> claims_;        // cars holding each junction lane
    std::vector<char> busReserved_;  // junction lanes the bus is going through
    std::vector<std::uint64_t> touching_;  // pairs of slots whose cars touch
    std::uint64_t rng_ = 1;
};

}  // namespace coachline
