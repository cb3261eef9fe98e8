#include "level/Autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "atmosphere/SkyController.hpp"
#include "level/DrivingLine.hpp"
#include "level/Gameplay.hpp"
#include "level/RoutePath.hpp"
#include "level/TrafficSignal.hpp"
#include "roadstops/CrossingArmGuard.hpp"
#include "state/CrossingNames.hpp"
#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/Prices.hpp"
#include "traffic/TrafficSystem.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SignalTags.hpp"

namespace coachline {

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr float kLateralAccel = 1.5f;  // m/s² it lets a bend throw the passengers
constexpr float kLockUse = 0.85f;      // of the lock at a speed it plans a bend to need, keeping the rest to correct
constexpr float kComfortDecel = 1.0f;  // m/s² it plans its stops with
constexpr float kFirmDecel = 3.0f;     // m/s² it will still brake with for a light that just turned red
constexpr float kStopSlack = 0.3f;     // m short of a stop point where the profile reaches zero
constexpr float kCreep = 1.5f;         // m/s, slow enough to stop on the spot for any light
// Behind a traffic car: metres kept beyond the model's own gap, its time gap, and how far ahead
// the model's acceleration is turned into a speed for the pedals.
constexpr float kCarMargin = 1.5f;
constexpr float kCarTimeGap = 1.6f;
constexpr float kFollowHorizon = 0.5f;
constexpr float kArriveAhead = 2.5f;   // a bus standing this close before its stop point has arrived
constexpr float kArrivePast = 6.0f;    // ... or this far past it, still inside the bay
constexpr float kStanding = 0.15f;     // m/s
constexpr float kHeldDrag = 1.0f;      // the scripts hold a bus at a stop with at least this drag
constexpr float kHazardLook = 90.0f;   // m ahead of the front it looks for red lights
constexpr float kHazardMargin = 2.0f;  // m between the front and a red trigger when it stops
constexpr float kLookMin = 4.0f, kLookMax = 12.0f, kLookBase = 2.0f, kLookPerSpeed = 0.45f;
constexpr float kSpeedGain = 0.35f, kTrimRate = 0.08f, kTrimMost = 0.6f, kBrakeBand = 0.4f, kBrakeGain = 0.35f;
constexpr float kLostPath = 12.0f;      // m from the path when the whole path is searched again
constexpr float kButtonWait = 10.0f;    // s standing at a stop before it says it is waiting
constexpr float kLookupSeconds = 1.0f;  // how stale its list of lights and buttons may get
// The sky is dark for headlights from where the sun starts to dim, and light again a little
// above it, so a sky hovering at the edge does not flick them on and off.
constexpr float kDarkExposure = SkyController::kLightExposure;
constexpr float kDaylightExposure = 2.5f;
constexpr float kLightsSeconds = 1.0f;  // between looks at the sky, and between light presses

}  // namespace

namespace {
// What the tests of one look along the lane share: where the trains are, worked out on the
// first test that asks and only then.
struct HazardLook {
    const cl::Engine& engine;
    Autopilot::Trains& trains;
    bool gathered = false;
    std::vector<cl::Vec3> at;

    const std::vector<cl::Vec3>& Trains() {
        if (!gathered) {
            gathered = true;
            for (const auto& car : trains.Cars(engine))
                if (car && car->activeInHierarchy()) at.push_back(car->transform().position());
        }
        return at;
    }
};

// The not-red trigger of a light that is about to turn red.
bool ShowsAmber(const cl::GameObject& trigger, HazardLook&) {
    for (const cl::GameObject* o = trigger.parent(); o; o = o->parent())
        if (const auto* signal = o->GetComponent<TrafficSignal>())
            return signal->notredTrigger == &trigger && signal->phase() == TrafficSignal::Phase::Amber;
    return false;
}

// Where a lane meets the railway, while a train is on the crossing or close to it.
bool TrainNear(const cl::GameObject& watch, HazardLook& look) {
    const cl::Vec3 at = watch.transform().position();
    for (const cl::Vec3& car : look.Trains()) {
        const cl::Vec3 d = car - at;
        if (glm::length(glm::vec2(d.x, d.z)) < crossing::kTrainNear) return true;
    }
    return false;
}

// A barrier arm that is not all the way up, as it still is for a moment after its crossing opens.
bool ArmNotUp(const cl::GameObject& plane, HazardLook&) {
    const auto* guard = plane.GetComponent<CrossingArmGuard>();
    return guard && guard->lowered();
}
}  // namespace

// Trigger objects it stops before while they are shown on its lane (and, with a test, only
// while that holds). A light turning amber is stopped for where there is room, as a careful
// driver would, rather than met red.
struct Autopilot::Hazard {
    std::string_view tag;
    bool (*applies)(const cl::GameObject&, HazardLook&);
    const char* what;
    const char* cleared;
};
constexpr Autopilot::Hazard kHazards[] = {
    {signals::kRedTag, nullptr, "a red light", "the light is green, going on"},
    {signals::kNotRedTag, &ShowsAmber, "an amber light", "the light is green, going on"},
    {crossing::kClosedTag, nullptr, "a lowered barrier", "the barrier is up, going on"},
    {crossing::kWatchTag, &TrainNear, "a train on the crossing", "the train has passed, going on"},
    {crossing::kArmTag, &ArmNotUp, "a barrier arm", "the barrier is up, going on"},
};

// What it does when the bus stands and a shown control calls for it; tolls and fuel stops
// add rows of their own (Phase::Any: wherever on the route the bus is held).
struct Autopilot::StopEvent {
    Phase when;
    const char* operation;  // the UI operation the button is bound to
    const char* line;
    Phase then;  // Phase::Any: carry on as before
};
constexpr Autopilot::StopEvent kStopEvents[] = {
    {Autopilot::Phase::AtPickUp, "BusdoorOpen", "at the pick-up bay, opening the door", Autopilot::Phase::Boarding},
    {Autopilot::Phase::AtDropOff, "BusdoorOpen", "at the drop-off, opening the door", Autopilot::Phase::Done},
    {Autopilot::Phase::Any, "ToolplazaCoins", "at the toll plaza, paying the toll", Autopilot::Phase::Any},
    // A careful player fills the tank when the fuel panel holds the bus, as far as the coins go.
    {Autopilot::Phase::Any, kFuel500.operation.data(), "the tank is low, buying a full tank", Autopilot::Phase::Any},
    {Autopilot::Phase::Any, kFuel300.operation.data(), "the tank is low, buying fuel", Autopilot::Phase::Any},
    {Autopilot::Phase::Any, kFuel100.operation.data(), "the tank is low, buying a little fuel",
     Autopilot::Phase::Any},
};

// A pressed offer keeps its panel up while the needle turns: one press, then wait.
constexpr double kRepressSeconds = 6.0;

void Autopilot::OnEnable() { Say("autopilot: on"); }

void Autopilot::OnDisable() {
    if (cl::VehicleController* kit = kit_.get()) kit->ReleaseHold();
    Say("autopilot: off");
}

void Autopilot::Say(const std::string& line) { engine().log().Info(line); }

void Autopilot::SayOnce(const std::string& line) {
    if (line == lastOnce_) return;
    lastOnce_ = line;
    Say(line);
}

// ---------------------------------------------------------------- the bus and its route

bool Autopilot::Acquire() {
    if (!kit_) {
        kit_ = gameObject().GetComponent<cl::VehicleController>();
        body_ = gameObject().GetComponent<cl::Rigidbody>();
        if (const auto* box = gameObject().GetComponent<cl::BoxCollider>()) {
            frontOffset_ = box->center.z + 0.5f * box->size.z;
            halfWidth_ = 0.5f * box->size.x;
        }
    }
    if (!kit_ || !body_) {
        SayOnce("autopilot: '" + gameObject().Path() + "' has no VehicleController and Rigidbody to drive");
        return false;
    }
    // Only driving needs the route; the level hides it once it is complete.
    const bool driving = phase_ == Phase::ToPickUp || phase_ == Phase::ToDropOff;
    const RoutePath* source = route_.source.get();
    if (driving && (!source || !source->isActiveAndEnabled()) && !FindRoute()) {
        kit_->Hold({0.0f, 0.0f, 1.0f});
        SayOnce("autopilot: no route to follow: the level shows no RoutePath");
        return false;
    }
    return true;
}

bool Autopilot::FindRoute() {
    RoutePath* path = engine().FindObjectOfType<RoutePath>();
    if (!path) return false;
    std::vector<cl::Vec3> raw;
    for (const auto& p : path->points)
        if (const cl::GameObject* o = p.get()) raw.push_back(o->transform().position());
    const std::string where = "autopilot: the RoutePath on '" + path->gameObject().Path() + "'";
    if (raw.size() < 2) {
        SayOnce(where + " needs two points or more");
        return false;
    }
    if (raw.size() != path->points.size()) Say(where + " has empty points; following the rest");
    const int last = static_cast<int>(raw.size()) - 1;
    const int pick = std::clamp(path->pickIndex, 0, last), drop = std::clamp(path->dropIndex, 0, last);
    if (pick != path->pickIndex || drop != path->dropIndex)
        Say(where + " has its pickIndex or dropIndex past its " + std::to_string(raw.size()) +
            " points; using the nearest");
    if (drop < pick) Say(where + " has its drop-off before its pick-up bay");

    DrivingLine line = DrivingLine::RoundCorners(std::move(raw), pick, drop);
    const int n = static_cast<int>(line.points.size());
    if (n < 2) {
        SayOnce(where + " has all its points in one place");
        return false;
    }
    Route r;
    r.source = path;
    r.cruise = path->cruiseSpeed > 0.0f ? path->cruiseSpeed : 12.0f;
    r.points = std::move(line.points);
    r.pickAt = line.pickAt;
    r.dropAt = line.dropAt;
    r.along.assign(n, 0.0f);
    for (int i = 1; i < n; ++i) r.along[i] = r.along[i - 1] + glm::length(Flat(r.points[i] - r.points[i - 1]));
    r.curvature.assign(n, 0.0f);
    for (int i = 1; i + 1 < n; ++i) {
        // The circle through three neighbouring points, signed by the way the path bends.
        const cl::Vec3 a = Flat(r.points[i] - r.points[i - 1]), b = Flat(r.points[i + 1] - r.points[i]);
        const cl::Vec3 c = Flat(r.points[i + 1] - r.points[i - 1]);
        const float la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
        if (la < 1e-3f || lb < 1e-3f || lc < 1e-3f) continue;
        r.curvature[i] = 2.0f * glm::dot(b, RightOf(a)) / (la * lb * lc);
    }
    // Each point is taken no faster than the bend lets the passengers sit easy and the wheel,
    // whose lock shrinks with speed, still has some turn to spare.
    r.cornerSpeed.assign(n, r.cruise);
    const float wheelbase = std::max(kit_->wheelbase(), 1.0f);
    for (int i = 0; i < n; ++i) {
        const float k = std::abs(r.curvature[i]);
        if (k < 1e-4f) continue;
        const float needed = glm::degrees(std::atan(wheelbase * k)) / kLockUse;
        float lo = 0.0f, hi = r.cruise;
        for (int step = 0; step < 24; ++step) {
            const float mid = 0.5f * (lo + hi);
            (kit_->LockAt(mid) >= needed ? lo : hi) = mid;
        }
        r.cornerSpeed[i] = std::min({r.cruise, std::sqrt(kLateralAccel / k), std::max(lo, 1.0f)});
    }
    route_ = std::move(r);
    segment_ = -1;
    return true;
}

float Autopilot::Project(const cl::Vec3& p) {
    const int last = static_cast<int>(route_.points.size()) - 2;
    const auto nearest = [&](int from, int to, int& best) {
        float bestDistance = kNever, bestS = 0.0f;
        for (int i = std::max(0, from); i <= std::min(last, to); ++i) {
            const cl::Vec3 a = route_.points[i];
            const cl::Vec3 d = Flat(route_.points[i + 1] - a);
            const float len = glm::length(d);
            if (len < 1e-4f) continue;
            const cl::Vec3 u = d / len;
            float t = glm::dot(Flat(p - a), u);
            // Before the first point and after the last, the path runs on straight.
            if (i > 0) t = std::max(t, 0.0f);
            if (i < last) t = std::min(t, len);
            const float distance = glm::length(Flat(p - a) - u * t);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestS = route_.along[i] + t;
                best = i;
            }
        }
        return std::pair{bestS, bestDistance};
    };
    int best = std::max(segment_, 0);
    auto [s, distance] = segment_ < 0 ? nearest(0, last, best) : nearest(segment_ - 2, segment_ + 6, best);
    if (distance > kLostPath && segment_ >= 0) std::tie(s, distance) = nearest(0, last, best);
    segment_ = best;
    return s;
}

int Autopilot::SegmentAt(float s) const {
    const auto& along = route_.along;
    const int i = static_cast<int>(std::upper_bound(along.begin(), along.end(), s) - along.begin()) - 1;
    return std::clamp(i, 0, static_cast<int>(along.size()) - 2);
}

cl::Vec3 Autopilot::PointAt(float s) const {
    const int i = SegmentAt(s);
    const float len = route_.along[i + 1] - route_.along[i];
    const float t = len > 1e-4f ? (s - route_.along[i]) / len : 0.0f;
    return route_.points[i] + (route_.points[i + 1] - route_.points[i]) * t;
}

cl::Vec3 Autopilot::DirectionAt(float s) const {
    const int i = SegmentAt(s);
    const cl::Vec3 d = Flat(route_.points[i + 1] - route_.points[i]);
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : cl::Vec3(0, 0, 1);
}

// The most it may go at `s` and still take every bend ahead gently.
float Autopilot::SpeedLimitAt(float s) const {
    float limit = route_.cruise;
    const auto& along = route_.along;
    for (std::size_t i = 0; i < along.size(); ++i) {
        const float ahead = along[i] - s;
        if (ahead < -5.0f) continue;
        if (ahead > 120.0f) break;
        const float corner = route_.cornerSpeed[i];
        if (corner >= route_.cruise) continue;
        limit = std::min(limit, std::sqrt(corner * corner + 2.0f * kComfortDecel * std::max(0.0f, ahead)));
    }
    return limit;
}

// Where the bus's centre must stop for a red light ahead on its lane, short of `before`;
// kNever when none.
float Autopilot::HazardStop(float sBus, float speed, float before) {
    runThrough_.erase(std::remove_if(runThrough_.begin(), runThrough_.end(),
                                     [](const cl::Ref<cl::GameObject>& o) { return !o || !o->activeInHierarchy(); }),
                      runThrough_.end());
    const float front = sBus + frontOffset_;
    float best = kNever;
    cl::GameObject* found = nullptr;
    const Hazard* kind = nullptr;
    const cl::Vec3 bus = transform().position();
    HazardLook look{engine(), trains_, false, {}};
    for (const Tagged& entry : tagged_) {
        cl::GameObject* o = entry.object.get();
        const Hazard& h = *entry.kind;
        if (!o || !o->activeInHierarchy() || o->tag != h.tag) continue;
        const cl::Vec3 centre = entry.centre, half = entry.half;
        if (glm::length(Flat(centre - bus)) > kHazardLook + frontOffset_ + 20.0f) continue;
        if (h.applies && !h.applies(*o, look)) continue;
        const int last = static_cast<int>(route_.points.size()) - 2;
        float s = 0.0f, side = kNever;
        // Only the stretch ahead of the bus: a red on a road it crossed earlier is not its own.
        for (int i = std::max(segment_, 0); i <= last && route_.along[i] < front + kHazardLook; ++i) {
            const cl::Vec3 a = route_.points[i];
            const cl::Vec3 d = Flat(route_.points[i + 1] - a);
            const float len = glm::length(d);
            if (len < 1e-4f) continue;
            const cl::Vec3 u = d / len;
            const float t = std::clamp(glm::dot(Flat(centre - a), u), 0.0f, len);
            const float off = glm::length(Flat(centre - a) - u * t);
            if (off < std::abs(side)) {
                side = off;
                s = route_.along[i] + t;
            }
        }
        // Ours only if the bus's body would pass through it.
        const cl::Quat q = entry.rotation;
        const cl::Vec3 dir = DirectionAt(s), across = RightOf(dir);
        const cl::Vec3 ax = q * cl::Vec3(1, 0, 0), az = q * cl::Vec3(0, 0, 1);
        const float depth = std::abs(glm::dot(dir, ax)) * half.x + std::abs(glm::dot(dir, az)) * half.z;
        const float width = std::abs(glm::dot(across, ax)) * half.x + std::abs(glm::dot(across, az)) * half.z;
        // A light's trigger lies across the lane it guards; one lying along ours guards a
        // crossing road, even where a turn passes close to it.
        if (side - width > halfWidth_ || width < depth) continue;
        const float gap = s - depth - front;
        if (gap < -0.5f || gap > kHazardLook) continue;
        const float stopAt = s - depth - kHazardMargin - frontOffset_;
        if (stopAt >= before) continue;
        if (o != hazard_.get()) {
            if (std::any_of(runThrough_.begin(), runThrough_.end(), [o](const auto& r) { return r == o; })) continue;
            // A bus creeping up to the line (waiting for cars in the junction) can always stop short of
            // the light's trigger; only one at speed is too close.
            if (speed > kCreep && stopAt - sBus < speed * speed / (2.0f * kFirmDecel) - 0.5f) {
                runThrough_.push_back(o);
                Say(std::string("autopilot: too close to stop for ") + h.what + ", going through");
                continue;
            }
        }
        // Where a crossing's block and its watch coincide, keep to the one already stopped for.
        if (stopAt < best || (stopAt == best && o == hazard_.get())) {
            best = stopAt;
            found = o;
            kind = &h;
        }
    }
    const bool cleared = hazard_ && (!found || (found != hazard_.get() && std::string_view(kind->cleared) !=
                                                                            hazardKind_->cleared));
    if (cleared) Say(std::string("autopilot: ") + hazardKind_->cleared);
    if (found && found != hazard_.get()) Say(std::string("autopilot: ") + "stopping for " + kind->what);
    hazard_ = found;
    if (found) hazardKind_ = kind;
    return best;
}

const std::vector<cl::Ref<cl::GameObject>>& Autopilot::Trains::Cars(const cl::Engine& engine) {
    // Made again only when the scene has new objects: tags come with an object as it is made.
    if (madeAt_ != engine.objectsMade()) {
        madeAt_ = engine.objectsMade();
        cars_.clear();
        for (const auto& o : engine.objects())
            if (!o->destroyed() && o->tag == crossing::kTrainTag) cars_.emplace_back(o.get());
    }
    return cars_;
}

// ---------------------------------------------------------------- driving

void Autopilot::RefreshLookups() {
    lookupsAge_ += cl::Time::fixedDeltaTime;
    if (lookupsAge_ < kLookupSeconds) return;
    lookupsAge_ = 0.0f;
    // Which objects bear a hazard's tag and which components are buttons changes only as objects
    // and components are made (a tag comes with its object); what they hold is read afresh.
    if (taggedMadeAt_ != engine().objectsMade()) {
        taggedMadeAt_ = engine().objectsMade();
        bearers_.clear();
        for (const auto& o : engine().objects()) {
            if (o->destroyed()) continue;
            const std::string_view tag = o->tag;
            for (const Hazard& h : kHazards)
                if (tag == h.tag) bearers_.push_back({o.get(), &h});
        }
    }
    tagged_.clear();
    for (const auto& [bearer, h] : bearers_) {
        const cl::GameObject* o = bearer.get();
        if (!o || o->destroyed()) continue;
        // Lights stand still, so where their triggers are is worked out here, not every step.
        const cl::Transform& t = o->transform();
        Tagged entry{bearer, h, t.position(), cl::Vec3(0.0f), t.rotation()};
        if (const auto* box = o->GetComponent<cl::BoxCollider>()) {
            entry.centre = cl::Vec3(t.LocalToWorld() * glm::vec4(box->center, 1.0f));
            entry.half = 0.5f * box->size * t.lossyScale();
        }
        tagged_.push_back(entry);
    }
    if (buttonsAddedAt_ != engine().componentsAdded()) {
        buttonsAddedAt_ = engine().componentsAdded();
        allButtons_.clear();
        for (cl::Component* c : engine().components())
            if (auto* b = cl::CastTo<cl::Button>(c); b && !b->destroyed()) allButtons_.push_back(b);
    }
    buttons_.clear();
    for (const auto& ref : allButtons_)
        if (cl::Button* b = ref.get(); b && !b->destroyed() && !b->onClick.empty()) buttons_.push_back(b);
}

void Autopilot::FixedUpdate() {
    RefreshLookups();
    if (!Acquire()) return;
    MindTheLights();
    switch (phase_) {
        case Phase::StartEngine:
            StartEngine();
            break;
        case Phase::ToPickUp:
            DriveTo(route_.pickAt, Phase::AtPickUp, "in the pick-up bay");
            break;
        case Phase::ToDropOff:
            DriveTo(route_.dropAt, Phase::AtDropOff, "at the drop-off");
            break;
        case Phase::Boarding:
            Stand();
            WaitForBoarding();
            break;
        case Phase::AtPickUp:
        case Phase::AtDropOff:
        case Phase::Done:
        case Phase::Any:
            Stand();
            ReactToStops();
            break;
    }
}

void Autopilot::StartEngine() {
    Stand();
    if (!body_->isKinematic) {
        Say("autopilot: driving to the pick-up bay");
        phase_ = Phase::ToPickUp;
        return;
    }
    if (cl::Button* engineButton = ShownButtonFor("Engine"))
        Press(*engineButton, "starting the engine");
    else
        SayOnce("autopilot: waiting for the engine button");
}

void Autopilot::DriveTo(float stopAt, Phase arrived, const char* arrivalLine) {
    const float dt = cl::Time::fixedDeltaTime;
    const cl::Vec3 position = transform().position();
    const float s = Project(position);
    const float v = kit_->speed();
    if (phase_ == Phase::ToPickUp && s > stopAt + kArrivePast + frontOffset_) {
        // Taken over past the bay (a scenario switched it on late): carry on to the drop-off.
        Say("autopilot: past the pick-up bay, driving to the drop-off");
        phase_ = Phase::ToDropOff;
        return;
    }

    const float toStop = stopAt - s;
    const float hazard = HazardStop(s, v, stopAt);
    float target = std::min(route_.cruise, SpeedLimitAt(s));
    target = std::min(target, std::sqrt(2.0f * kComfortDecel * std::max(0.0f, toStop - kStopSlack)));
    if (hazard < kNever)
        target = std::min(target, std::sqrt(2.0f * kComfortDecel * std::max(0.0f, hazard - s - kStopSlack)));
    target = MindTheTraffic(v, target);
    targetSpeed_ = target;

    cl::VehicleInput in;
    const float error = target - v;
    const float pedal = kSpeedGain * error + throttleTrim_;
    if (target < 0.05f) {
        in.brake = 1.0f;
        throttleTrim_ = 0.0f;
    } else if (pedal > 0.0f) {
        in.throttle = std::min(pedal, 1.0f);
        if (pedal < 1.0f) throttleTrim_ = std::clamp(throttleTrim_ + kTrimRate * error * dt, 0.0f, kTrimMost);
    } else if (error < -kBrakeBand) {
        in.brake = std::min(1.0f, -error * kBrakeGain);
    }

    // Pure pursuit about the rear axle, at a point ahead on the path: on a steady bend it
    // holds the axle on the path and the bus's centre, ahead of it, a little outside.
    const cl::Vec3 rear = kit_->rearAxle();
    const cl::Quat rotation = transform().rotation();
    const cl::Vec3 aim = PointAt(s + std::clamp(kLookBase + kLookPerSpeed * std::abs(v), kLookMin, kLookMax));
    const cl::Vec3 local = glm::inverse(rotation) * Flat(aim - rear);
    const float ahead = std::max(local.z, 0.5f);
    const float curvature = 2.0f * local.x / (local.x * local.x + ahead * ahead);
    const float wheel = glm::degrees(std::atan(kit_->wheelbase() * curvature));
    in.steer = std::clamp(wheel / kit_->LockAt(std::abs(v)), -1.0f, 1.0f);
    kit_->Hold(in);

    if (std::abs(v) >= kStanding) return;
    if (!hazard_ && toStop < kArriveAhead && toStop > -kArrivePast) {
        Say(std::string("autopilot: stopped ") + arrivalLine);
        phase_ = arrived;
        standingFor_ = 0.0f;
        heldAtStop_ = false;
        return;
    }
    ReactToStops();
}

// The car ahead by the traffic's own following model, a little more patient; and a junction
// that cars are crossing is waited for at its edge. It never overtakes.
float Autopilot::MindTheTraffic(float v, float target) const {
    const TrafficSystem* traffic = TrafficSystem::Active(const_cast<cl::Engine&>(engine()));
    if (!traffic) return target;
    const TrafficSim::Ahead ahead = traffic->CarAheadOfBus();
    if (ahead.car >= 0) {
        const float gap = ahead.gap - kCarMargin;
        const float a = Idm::Accel(std::max(v, 0.0f), std::max(target, 0.1f), gap, ahead.speed, kCarTimeGap);
        target = std::min(target, std::max(0.0f, v + a * kFollowHorizon));
        target = std::min(target, ahead.speed + std::sqrt(2.0f * kComfortDecel * std::max(0.0f, gap - Idm::kMinGap)));
        if (gap < Idm::kMinGap) target = 0.0f;
    }
    const float nose = traffic->CarBeforeNose();
    if (nose < 1e5f) target = std::min(target, std::sqrt(2.0f * kFirmDecel * std::max(0.0f, nose - kCarMargin)));
    const float wait = traffic->JunctionWaitForBus();
    if (wait < kNever && wait < 1e5f)
        target = std::min(target, std::sqrt(2.0f * Idm::kComfortBrake * std::max(0.0f, wait - kCarMargin)));
    return target;
}

void Autopilot::Stand() { kit_->Hold({0.0f, 0.0f, 1.0f}); }

void Autopilot::ReactToStops() {
    if (std::abs(kit_->speed()) >= kStanding) return;
    standingFor_ += cl::Time::fixedDeltaTime;
    const double now = engine().time().time;
    for (const StopEvent& e : kStopEvents) {
        if (e.when != Phase::Any && e.when != phase_) continue;
        cl::Button* button = ShownButtonFor(e.operation);
        if (!button) continue;
        if (!Affordable(e.operation)) continue;
        if (e.when == Phase::Any && lastAnyPress_ == e.operation && now - lastAnyPressAt_ < kRepressSeconds) return;
        const bool pressed = Press(*button, e.line);
        if (pressed && e.when == Phase::Any) {
            lastAnyPress_ = e.operation;
            lastAnyPressAt_ = now;
        }
        if (pressed && e.then != Phase::Any) {
            phase_ = e.then;
            standingFor_ = 0.0f;
            heldAtStop_ = false;
        }
        return;
    }
    if (phase_ == Phase::AtPickUp && standingFor_ > kButtonWait)
        SayOnce("autopilot: waiting in the pick-up bay for the door button");
    if (phase_ == Phase::AtDropOff && standingFor_ > kButtonWait)
        SayOnce("autopilot: waiting at the drop-off for the door button");
    if (phase_ == Phase::Done) {
        const Gameplay* level = Gameplay::Instance.get();
        if (level && level->CompletePanel && level->CompletePanel->activeInHierarchy())
            SayOnce("autopilot: the level is complete");
    }
}

void Autopilot::WaitForBoarding() {
    // The scripts hold the bus while the passengers board and let it go when all are seated.
    if (body_->isKinematic || body_->drag >= kHeldDrag) {
        heldAtStop_ = true;
    } else if (heldAtStop_) {
        Say("autopilot: everyone is aboard, driving to the drop-off");
        phase_ = Phase::ToDropOff;
        throttleTrim_ = 0.0f;
    }
}

// Headlights as a careful driver keeps them: the high beam in the dark, the low beam in the
// rain by day, none by a dry day. The light panel must stay open for them to shine: closing
// it is what switches them off.
void Autopilot::MindTheLights() {
    lightsAge_ += cl::Time::fixedDeltaTime;
    if (lightsAge_ < kLightsSeconds || phase_ == Phase::Done) return;
    const Gameplay* level = Gameplay::Instance.get();
    const SkyController* sky = engine().FindObjectOfType<SkyController>();
    if (!level || !sky || !level->Buslight) return;
    lightsAge_ = 0.0f;
    darkForLights_ = sky->changeskyexp < (darkForLights_ ? kDaylightExposure : kDarkExposure);
    const bool raining = std::any_of(sky->Rain.begin(), sky->Rain.end(),
                                     [](const cl::Ref<cl::GameObject>& r) { return r && r->activeInHierarchy(); });
    const auto lit = [&](int child) {
        const cl::GameObject* lamp = level->Buslight->Child(child);
        return lamp && lamp->activeSelf();
    };
    const bool panelOpen = level->lightPanal && level->lightPanal->activeSelf();
    const char* setting = darkForLights_ ? "DarkLight" : raining ? "SlowLight" : nullptr;
    const bool wanted = setting && lit(darkForLights_ ? 1 : 0);
    if (wanted) return;
    cl::Button* press = nullptr;
    const char* line = nullptr;
    if (!setting) {
        if (!panelOpen && !lit(0) && !lit(1)) return;
        press = ShownButtonFor("HeadLight");
        line = "daylight, headlights off";
    } else if (!panelOpen) {
        press = ShownButtonFor("HeadLight");
        line = "opening the light panel";
    } else {
        press = ShownButtonFor(setting);
        line = darkForLights_ ? "it is dark, high beam on" : "it is raining, low beam on";
    }
    if (press) Press(*press, line);
}

bool Autopilot::Affordable(const char* operation) const {
    // The driver does not press what it cannot pay for.
    for (const FuelOffer& offer : kFuelOffers)
        if (offer.operation == operation) return engine().hasStore() && engine().store().GetInt(keys::kCoins) >= offer.price;
    return true;
}

cl::Button* Autopilot::ShownButtonFor(const char* operation) const {
    for (const auto& b : buttons_) {
        cl::Button* button = b.get();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) continue;
        for (const cl::UiBinding& b : button->onClick)
            if (b.method == operation) return button;
    }
    return nullptr;
}

bool Autopilot::Press(cl::Button& button, const char* line) {
    auto* events = engine().Service<cl::EventSystem>();
    if (!events) {
        SayOnce("autopilot: no UI event system to press buttons with");
        return false;
    }
    std::string why;
    if (!events->Click(button, why)) {
        SayOnce("autopilot: cannot press a button: " + why);
        return false;
    }
    Say(std::string("autopilot: ") + line);
    return true;
}

}  // namespace coachline
