/*
 * Gathers what lies ahead of the bus into a CueSight, has the rules pick cues from it, and plays
 * them one after another. Each Update runs Look, which calls Signals, Crossings and Tolls, then
 * queues the cues given and lets Say start at most one. The rules tell things apart by key alone,
 * so the counts of red phases and closings kept here are what let the same signal or crossing be
 * called again.
 */
#include "level/DrivingCues.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "level/SignalIndicator.hpp"
#include "level/TrafficSignal.hpp"
#include "level/TurnCue.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "roadstops/TrainsController.hpp"
#include "roadstops/fuelbar.hpp"
#include "state/Assists.hpp"
#include "state/CrossingNames.hpp"
#include "traffic/TrafficSystem.hpp"

namespace coachline {

namespace {

constexpr const char* kTollTag = "ToolStop";
// The level's content is shown by the level's first frame; toll stops are looked for again now and then.
constexpr double kTollLookEvery = 1.0;
constexpr int kArmsPerCrossing = 2;

cl::Vec3 Flat(cl::Vec3 v) { return {v.x, 0.0f, v.z}; }

std::uint64_t KeyOf(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }
// The index fills the upper 32 bits and the count the lower, so signal 2 in its third red phase
// has another key than in its second, and no two signals share one.
std::uint64_t KeyOf(std::size_t index, int count) {
    return (static_cast<std::uint64_t>(index) << 32) | static_cast<std::uint32_t>(count);
}

}  // namespace

// Height is left out, so a slope or a tall post does not change the distance. A bus pointing
// straight up or down has no level heading and gets -1, which also keeps normalize from dividing
// by zero.
float DrivingCues::Ahead(cl::Vec3 at, float side) const {
    const cl::Transform& t = bus->transform();
    const cl::Vec3 heading = Flat(t.forward());
    if (glm::length(heading) < 1e-3f) return -1.0f;
    const cl::Vec3 forward = glm::normalize(heading);
    const cl::Vec3 right{forward.z, 0.0f, -forward.x};
    const cl::Vec3 offset = Flat(at - t.position());
    const float along = glm::dot(offset, forward);
    if (along <= 0.0f || std::fabs(glm::dot(offset, right)) > side) return -1.0f;
    return along;
}

void DrivingCues::Signals(CueSight& sight) {
    if (!signalLight) return;
    const auto& signals = signalLight->signals;
    // New entries start at -1, no phase seen yet, so a signal already red on the first look counts
    // as entering its first red phase.
    signalPhase_.resize(signals.size(), -1);
    redPhases_.resize(signals.size(), 0);
    // Each red phase of a signal is a thing of its own: the next red is told again.
    for (std::size_t i = 0; i < signals.size(); ++i) {
        const int phase = signals[i] ? static_cast<int>(signals[i]->phase()) : -1;
        if (phase == static_cast<int>(TrafficSignal::Phase::Red) && signalPhase_[i] != phase) ++redPhases_[i];
        signalPhase_[i] = phase;
    }
    // The phases above are tracked for every signal before this point, since the early return
    // below would otherwise miss changes on signals that are not the one ahead.
    float ahead = 0.0f;
    const TrafficSignal* signal = signalLight->SignalAhead(ahead);
    if (!signal || signal->phase() != TrafficSignal::Phase::Red) return;
    for (std::size_t i = 0; i < signals.size(); ++i)
        if (signals[i].get() == signal)
            sight.reds.push_back({KeyOf(i, redPhases_[i]), signalLight->DistanceToLine(*signal)});
}

void DrivingCues::Crossings(CueSight& sight, double now) {
    if (!trains) return;
    const auto& arms = trains->Prop;
    // Arms are stored crossing by crossing, so arms 2 and 3 belong to crossing 1. Rounding up
    // gives an odd last arm a crossing of its own: 5 arms make 3.
    const std::size_t crossings = (arms.size() + kArmsPerCrossing - 1) / kArmsPerCrossing;
    // Arms found down on the first look closed before the bus came: nothing is starting down.
    const bool firstLook = armDown_.size() != arms.size();
    armDown_.resize(arms.size(), false);
    closings_.resize(crossings, 0);
    closedAt_.resize(crossings, -1e9);
    for (std::size_t a = 0; a < arms.size(); ++a) {
        const cl::Animator* animator = arms[a] ? arms[a]->GetComponent<cl::Animator>() : nullptr;
        const bool down = animator && animator->GetBool(crossing::kTrainDown);
        // The second arm of a pair going down within armLowering of the first belongs to the same
        // closing, so the count rises once and the crossing is told once.
        if (down && !armDown_[a] && !firstLook && now - closedAt_[a / kArmsPerCrossing] > armLowering) {
            ++closings_[a / kArmsPerCrossing];
            closedAt_[a / kArmsPerCrossing] = now;
        }
        armDown_[a] = down;
    }
    for (std::size_t c = 0; c < crossings; ++c) {
        // A closing is reported for armLowering seconds, so a bus that comes into range shortly
        // after the arms start still gets the cue. Crossings that have not closed hold a time far
        // in the past and are skipped.
        if (now - closedAt_[c] > armLowering) continue;
        float nearest = -1.0f;
        for (std::size_t a = c * kArmsPerCrossing; a < arms.size() && a < (c + 1) * kArmsPerCrossing; ++a) {
            if (!arms[a] || !arms[a]->activeInHierarchy()) continue;
            const float along = Ahead(arms[a]->transform().position(), crossingSideways);
            // The nearer of the arms ahead gives the distance; arms behind the bus or too far to
            // the side return -1 and do not count.
            if (along >= 0.0f && (nearest < 0.0f || along < nearest)) nearest = along;
        }
        if (nearest >= 0.0f) sight.closing.push_back({KeyOf(c, closings_[c]), nearest});
    }
}

void DrivingCues::Tolls(CueSight& sight, double now) {
    // The starting time far in the past makes the first call search at once; after that the found
    // stops are reused for a second at a time.
    if (now - tollsFoundAt_ >= kTollLookEvery) {
        tollsFoundAt_ = now;
        tollStops_.clear();
        for (cl::GameObject* stop : engine().FindAllWithTag(kTollTag)) tollStops_.emplace_back(stop);
    }
    for (const auto& stop : tollStops_) {
        if (!stop || !stop->activeInHierarchy()) continue;
        const float along = Ahead(stop->transform().position(), sideways);
        if (along >= 0.0f) sight.tolls.push_back({KeyOf(stop.get()), along});
    }
}

CueSight DrivingCues::Look() {
    CueSight sight;
    // Unscaled time keeps the waits in real seconds while the level is slowed.
    sight.now = engine().time().unscaledTime;
    if (const auto* kit = bus->GetComponent<cl::VehicleController>()) sight.kmh = kit->speedKmh;
    Signals(sight);
    float metres = 0.0f;
    if (const cl::GameObject* stop = turnCue ? turnCue->NextStop(metres) : nullptr)
        sight.bays.push_back({KeyOf(stop), metres});
    Crossings(sight, sight.now);
    Tolls(sight, sight.now);
    // The guard avoids dividing by zero. Without a usable gauge the fuel stays at its default of a
    // full tank, so no fuel cue comes; 15 of 100 gives 0.15, which is below the limit.
    if (tank && tank->maxhealth > 0.0f) sight.fuel = fuelbar::health / tank->maxhealth;
    if (const TrafficSystem* traffic = TrafficSystem::Active(engine())) {
        const TrafficSim::Ahead ahead = traffic->CarAheadOfBus();
        if (ahead.car >= 0) sight.carGap = ahead.gap;
    }
    return sight;
}

void DrivingCues::Say() {
    // Cues stay queued while a clip plays or when there is no voice.
    if (waiting_.empty() || !voice || voice->isPlaying()) return;
    const Cue cue = waiting_.front();
    waiting_.pop_front();
    const auto k = static_cast<std::size_t>(cue);
    if (k < clips.size() && clips[k]) {
        voice->clip = clips[k];
        voice->Play();
    }
    // A cue without a clip is counted too, and the next one can follow on the next frame.
    ++given_[k];
}

void DrivingCues::Update() {
    const bool on = engine().hasStore() && assists::On(engine().store(), assists::kAudioCues);
    // While the cues are off the rules are not stepped, so nothing passed is marked as told. The
    // queue is emptied so that no stale cue is spoken when they come back on.
    if (!on || !bus || !bus->activeInHierarchy()) {
        waiting_.clear();
        return;
    }
    // A cue already waiting is not queued twice, so the queue holds at most one of each kind.
    for (Cue cue : rules_.Step(Look()))
        if (std::find(waiting_.begin(), waiting_.end(), cue) == waiting_.end()) waiting_.push_back(cue);
    Say();
}

void DrivingCues::Describe(cl::TypeBuilder<DrivingCues>& t) {
    t.Field("bus", &DrivingCues::bus)
        .Field("signalLight", &DrivingCues::signalLight)
        .Field("turnCue", &DrivingCues::turnCue)
        .Field("trains", &DrivingCues::trains)
        .Field("tank", &DrivingCues::tank)
        .Field("voice", &DrivingCues::voice)
        .Field("clips", &DrivingCues::clips)
        .Field("sideways", &DrivingCues::sideways)
        .Field("crossingSideways", &DrivingCues::crossingSideways)
        .Field("armLowering", &DrivingCues::armLowering);
}

}  // namespace coachline
