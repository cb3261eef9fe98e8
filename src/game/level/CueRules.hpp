#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace coachline {

// The driving cues, in the order of their clips and captions.
enum class Cue { RedAhead, StopAhead, BarrierClosing, TollAhead, FuelLow, CarClose };
inline constexpr int kCueCount = 6;

struct CueWords {
    std::string_view name;  // as scenarios count it
    std::string_view said;  // spoken and captioned
};
inline constexpr std::array<CueWords, kCueCount> kCueWords = {{
    {"red-ahead", "Red light ahead"},
    {"stop-ahead", "Bus stop ahead"},
    {"barrier-closing", "Barrier closing"},
    {"toll-ahead", "Toll ahead"},
    {"fuel-low", "Fuel low"},
    {"car-close", "Car close"},
}};

// The cue so named, or none.
std::optional<Cue> CueNamed(std::string_view name);

// One thing on the road a cue may be given for: who it is (the same key is the same thing, so it
// is told once) and how far ahead of the bus it is.
struct CueThing {
    std::uint64_t key = 0;
    float metres = 0.0f;
};

// What the bus sees in one frame, gathered by DrivingCues from the level.
struct CueSight {
    double now = 0.0;                    // real seconds
    float kmh = 0.0f;                    // the bus's speed
    std::vector<CueThing> reds;          // signals ahead showing red (key: the signal and its red phase), to the stop line
    std::vector<CueThing> bays;          // the bay the route leads to, along the route
    std::vector<CueThing> closing;       // crossings whose arms have just started down (key: the crossing and its closing)
    std::vector<CueThing> tolls;         // toll plazas ahead
    float fuel = 1.0f;                   // the tank, 0 to 1
    float carGap = 1e6f;                 // metres from the bus's front to the car ahead in its lane
};

// When each cue is given: once per thing, the fuel cue again only after a refuel, the car cue
// at most once every kCarEvery seconds. Pure, so a table of frames can check every rule.
class CueRules {
public:
    static constexpr float kRedWithin = 60.0f;     // m
    static constexpr float kRedAbove = 10.0f;      // km/h
    static constexpr float kBayWithin = 100.0f;    // m
    static constexpr float kBarrierWithin = 150.0f;
    static constexpr float kTollWithin = 150.0f;
    static constexpr float kFuelBelow = 0.2f;      // of the tank
    static constexpr float kCarWithin = 1.0f;      // seconds at the bus's speed
    static constexpr float kCarEvery = 10.0f;      // seconds
    static constexpr float kCarMovingKmh = 3.0f;   // slower, a queue is no warning

    // The cues this frame gives, in the order of `Cue`.
    std::vector<Cue> Step(const CueSight& sight);

private:
    bool Once(Cue cue, const std::vector<CueThing>& things, float within);

    std::array<std::set<std::uint64_t>, kCueCount> told_;
    bool fuelArmed_ = true;
    std::optional<float> lastFuel_;
    bool carWasClose_ = false;
    std::optional<double> lastCar_;
};

}  // namespace coachline
