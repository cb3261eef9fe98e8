// The third edition's traffic conditions, read from the level's TrafficSystem, and its count of
// driving cues, read from the level's DrivingCues.
#include <cmath>
#include <string>

#include "app/scenario/Condition.hpp"
#include "app/scenario/ScenarioHost.hpp"
#include "level/DrivingCues.hpp"
#include "level/PlayerScript.hpp"
#include "level/Speedometer.hpp"
#include "platform/Engine.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "traffic/TrafficSystem.hpp"

namespace coachline::scenario {
namespace {

// Rounds to two decimals, then trims the six that std::to_string writes: 12.5 goes from
// "12.500000" to "12.5". The point ends the trimming and is dropped last, so 30 becomes "30" and
// not "3".
std::string Number(double v) {
    std::string s = std::to_string(std::round(v * 100.0) / 100.0);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The bus's speed as the speedometer reads it; nullopt without a bus.
std::optional<double> BusSpeed() {
    // Parses the speedometer's own text, so a script compares the figure on the dial and not the
    // raw speedKmh behind it. A reading that does not begin with a number would make std::stod
    // throw.
    const PlayerScript* player = PlayerScript::Instance.get();
    const auto* kit = player ? player->gameObject().GetComponent<cl::VehicleController>() : nullptr;
    if (!kit) return std::nullopt;
    return std::stod(Speedometer::Reading(kit->speedKmh));
}

}  // namespace

// Bus speed is answered first because it needs no TrafficSystem. The rest start from found = 0,
// which stands when the level has no traffic, except that a missing car ahead counts as a very
// large gap, so "further than 50 m" holds on an empty road.
Outcome EvaluateTraffic(ScenarioHost& host, const Condition::Traffic& c, const std::string& text) {
    using What = Condition::TrafficWhat;
    if (c.what == What::BusSpeed) {
        const auto kmh = BusSpeed();
        if (!kmh) return {false, text, "no bus"};
        return {CompareNumbers(*kmh, c.op, c.value), text, Number(*kmh) + " km/h"};
    }
    const TrafficSystem* traffic = TrafficSystem::Active(host.engine());
    double found = 0.0;
    std::string unit;
    if (traffic) {
        switch (c.what) {
            case What::Cars:
                found = traffic->alive();
                unit = " cars";
                break;
            case What::CarAhead:
                found = traffic->CarAheadOfBus().gap;
                unit = " m";
                break;
            case What::CarAheadSpeed:
                // A negative car index means nobody is ahead, and the speed is then 0. Otherwise
                // metres per second become km/h: 10 gives 36.
                found = traffic->CarAheadOfBus().car >= 0 ? traffic->CarAheadOfBus().speed * 3.6 : 0.0;
                unit = " km/h";
                break;
            case What::Collisions:
                found = traffic->collisions;
                break;
            case What::Crashes:
                found = traffic->crashes;
                break;
            case What::RedRuns:
                found = traffic->redRuns;
                break;
            case What::BarrierRuns:
                found = traffic->barrierRuns;
                break;
            case What::Horns:
                found = traffic->horns;
                break;
            case What::Engines:
                found = traffic->enginesPlaying();
                unit = " engines";
                break;
            case What::BusSpeed:
                break;
        }
    } else if (c.what == What::CarAhead) {
        found = 1000000.0;  // no traffic, so no car ahead
    }
    // The comparison uses the unrounded value and only the report is rounded, so a gap of 19.996
    // prints as 20 m yet is still below 20.
    return {CompareNumbers(found, c.op, c.value), text, Number(found) + unit + (traffic ? "" : " (no traffic)")};
}

Outcome EvaluateCues(ScenarioHost& host, const Condition::Cues& c, const std::string& text) {
    // A null from the cast means the level has no DrivingCues; the count is then 0 and the report
    // says so.
    const auto* cues = dynamic_cast<const DrivingCues*>(host.engine().FirstInstance(DrivingCues::TypeName));
    const int found = cues ? cues->given(static_cast<Cue>(c.cue)) : 0;
    return {CompareNumbers(found, c.op, c.value), text, std::to_string(found) + " given" + (cues ? "" : " (no level)")};
}

}  // namespace coachline::scenario
