/*
 * Turns one frame's distances, speed, fuel and gap into the cues to give. Step compares each frame
 * with what it kept from earlier ones, so frames must come in time order. One CueRules therefore
 * serves one run of the bus.
 */
#include "level/CueRules.hpp"

namespace coachline {

namespace {

// A refuel adds whole offers; the gauge's own drain never adds anything.
constexpr float kRefuelled = 1e-3f;

}  // namespace

std::optional<Cue> CueNamed(std::string_view name) {
    for (int i = 0; i < kCueCount; ++i)
        if (kCueWords[static_cast<std::size_t>(i)].name == name) return static_cast<Cue>(i);
    return std::nullopt;
}

// A key is marked as told only once its thing is in range, so one first seen too far off still
// gets its cue. Several new things in one frame give a single cue.
bool CueRules::Once(Cue cue, const std::vector<CueThing>& things, float within) {
    std::set<std::uint64_t>& told = told_[static_cast<std::size_t>(cue)];
    bool give = false;
    for (const CueThing& t : things)
        if (t.metres >= 0.0f && t.metres <= within && told.insert(t.key).second) give = true;
    return give;
}

std::vector<Cue> CueRules::Step(const CueSight& s) {
    std::vector<Cue> out;
    // Speed is tested first, so a red neared slowly stays untold and can still be called if the
    // bus speeds up.
    if (s.kmh > kRedAbove && Once(Cue::RedAhead, s.reds, kRedWithin)) out.push_back(Cue::RedAhead);
    if (Once(Cue::StopAhead, s.bays, kBayWithin)) out.push_back(Cue::StopAhead);
    if (Once(Cue::BarrierClosing, s.closing, kBarrierWithin)) out.push_back(Cue::BarrierClosing);
    if (Once(Cue::TollAhead, s.tolls, kTollWithin)) out.push_back(Cue::TollAhead);

    if (lastFuel_ && s.fuel > *lastFuel_ + kRefuelled) fuelArmed_ = true;
    lastFuel_ = s.fuel;
    if (fuelArmed_ && s.fuel < kFuelBelow) {
        fuelArmed_ = false;
        out.push_back(Cue::FuelLow);
    }

    const float metresPerSecond = s.kmh / 3.6f;
    // At 36 km/h the bus covers 10 m a second, so a gap under 10 m is close.
    const bool close = s.kmh > kCarMovingKmh && s.carGap < metresPerSecond * kCarWithin;
    // A car that comes close too soon after the last cue is passed over until the gap has opened
    // and closed again.
    if (close && !carWasClose_ && (!lastCar_ || s.now - *lastCar_ >= kCarEvery)) {
        lastCar_ = s.now;
        out.push_back(Cue::CarClose);
    }
    carWasClose_ = close;
    return out;
}

}  // namespace coachline
