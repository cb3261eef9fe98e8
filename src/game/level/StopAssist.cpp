#include "level/StopAssist.hpp"

#include <algorithm>
#include <cmath>

#include "level/TurnCue.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/Assists.hpp"

namespace coachline {

namespace {

constexpr float kStanding = 0.2f;   // m/s: the bus stands
constexpr float kThere = 0.3f;      // m short of the point at which it brakes in full
constexpr float kPast = 2.0f;       // m past the point at which a bay no longer counts as ahead
constexpr float kComfort = 0.5f;    // m/s²: a slowing a passenger hardly notices

cl::Vec3 Flat(cl::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

float StopAssist::BrakeFor(float speed, float metres, float deceleration) {
    if (speed <= 0.0f) return 0.0f;
    if (metres <= kThere || deceleration <= 0.0f) return 1.0f;
    // The even slowing that ends at the point; until it is more than a gentle one the bus rolls on,
    // and from then on it holds it, easing off as rolling resistance does some of the work.
    const float needed = speed * speed / (2.0f * (metres - kThere));
    return needed < kComfort ? 0.0f : std::min(needed / deceleration, 1.0f);
}

void StopAssist::Release() {
    if (kit_) kit_->assistBrake = 0.0f;
    target_ = nullptr;
}

void StopAssist::FixedUpdate() {
    if (!bus) return;
    if (!kit_) kit_ = bus->GetComponent<cl::VehicleController>();
    const bool on = engine().hasStore() && assists::On(engine().store(), assists::kStopAssist);
    if (!kit_ || !on || kit_->held()) {
        Release();
        return;
    }
    const float speed = kit_->speed();
    // A bay the route leads to now; once braking began, the same bay until the bus stands, though
    // the bay may take the bus (and its route marks go) while it still rolls.
    float alongRoute = 0.0f;
    cl::GameObject* next = turnCue ? turnCue->NextStop(alongRoute) : nullptr;
    if (!target_ && next) {
        const cl::Vec3 gap = Flat(next->transform().position() - bus->transform().position());
        if (glm::length(gap) <= within && speed > kStanding && speed * 3.6f < belowKmh)
            target_ = next;
    }
    if (!target_ || speed <= kStanding) {
        Release();
        return;
    }
    const cl::Vec3 forward = glm::normalize(Flat(bus->transform().forward()));
    const float ahead = glm::dot(Flat(target_->transform().position() - bus->transform().position()), forward);
    if (ahead < -kPast) {
        Release();
        return;
    }
    kit_->assistBrake = BrakeFor(speed, ahead, kit_->brakeDeceleration);
    if (kit_->assistBrake > 0.0f) brakedAt_ = engine().time().unscaledTime;
}

void StopAssist::Update() {
    if (!turnCue) return;
    const bool braking = engine().time().unscaledTime - brakedAt_ <= noteSeconds;
    if (braking)
        turnCue->aside = kNote;
    else if (turnCue->aside == kNote)
        turnCue->aside.clear();
}

void StopAssist::OnDisable() {
    Release();
    if (turnCue && turnCue->aside == kNote) turnCue->aside.clear();
}

void StopAssist::Describe(cl::TypeBuilder<StopAssist>& t) {
    t.Field("bus", &StopAssist::bus)
        .Field("turnCue", &StopAssist::turnCue)
        .Field("within", &StopAssist::within)
        .Field("belowKmh", &StopAssist::belowKmh)
        .Field("noteSeconds", &StopAssist::noteSeconds);
}

}  // namespace coachline
