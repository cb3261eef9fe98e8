#include "traffic/TrafficSystem.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "atmosphere/SkyController.hpp"
#include "level/PlayerScript.hpp"
#include "level/TrafficSignal.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "roadstops/CrossingArmGuard.hpp"
#include "traffic/TrafficCar.hpp"
#include "traffic/TrafficRoads.hpp"

namespace coachline {
namespace {

constexpr const char* kTrafficKey = "Traffic";
constexpr float kBusHalfLength = 6.0f;
constexpr float kBusHalfWidth = 1.3f;
constexpr float kNoseReach = 2.5f;   // m before the bus's nose it always looks, besides its braking distance
constexpr float kNoseMargin = 0.4f;  // m either side of the bus
constexpr float kBusOffLane = 6.0f;  // m from a route lane's centre the bus may be and still be on it
constexpr float kAheadLook = 150.0f;  // m of the route searched for the car ahead of the bus
constexpr float kWayClear = 30.0f;     // m ahead of the bus that must be clear for a horn
constexpr float kBusReserve = 30.0f;   // m before a junction the bus asks for it
constexpr float kBusReserveTurn = 60.0f;  // ... and before one it turns through
constexpr float kTailClear = 2.0f;     // m past a square its tail must be before the bus lets it go
constexpr float kPopulateEvery = 0.25f;
constexpr float kSpawnWithin = 115.0f;
constexpr float kSpawnClearAhead = 30.0f;  // m of lane before a stop or a lane's end a car is not put on
constexpr float kBlink = 0.8f;             // s, an indicator's on and off
constexpr float kWheelsWithin = 80.0f;
constexpr float kTowAfter = 15.0f;  // s a knocked car may stand in sight

cl::Vec2 Flat(const cl::Vec3& v) { return {v.x, v.z}; }

cl::Vec2 Unit(cl::Vec2 v) {
    const float n = glm::length(v);
    return n > 1e-5f ? v / n : cl::Vec2(0.0f, 1.0f);
}

}  // namespace

void TrafficSystem::Describe(cl::TypeBuilder<TrafficSystem>& t) {
    t.Field("cars", &TrafficSystem::cars).Field("paints", &TrafficSystem::paints).Field("horn", &TrafficSystem::horn);
}

TrafficSystem* TrafficSystem::Active(cl::Engine&) {
    TrafficSystem* t = Instance.get();
    return t && t->ready_ ? t : nullptr;
}

void TrafficSystem::Awake() { Instance = this; }

void TrafficSystem::ReadSetting() {
    cl::ProgressStore* store = engine().hasStore() ? &engine().store() : nullptr;
    const int saved = store && store->HasKey(kTrafficKey) ? store->GetInt(kTrafficKey) : kNormal;
    if (saved == savedSetting_) return;
    savedSetting_ = saved;
    setting_ = saved;
    if (saved < 0 || saved > 3) {
        engine().log().Info("traffic: the Traffic setting " + std::to_string(saved) + " is not 0 to 3, so traffic is normal");
        setting_ = kNormal;
    }
}

bool TrafficSystem::Init() {
    ready_ = true;
    ReadSetting();
    FindBus();
    const TrafficRoads* roads = engine().FindObjectOfType<TrafficRoads>();
    if (!roads || roads->lanes.empty()) {
        engine().log().Info("traffic: this level has no roads for traffic, so it plays without traffic");
        noRoads_ = true;
        return true;
    }
    // One sequence per level load, drawn from the run's seeded numbers.
    auto& random = engine().random();
    const auto high = static_cast<std::uint64_t>(random.Range(0, INT_MAX));
    const auto low = static_cast<std::uint64_t>(random.Range(0, INT_MAX));
    sim_.Reset(roads->lanes, roads->route, roads->oncoming, high << 31 ^ low);
    roadSpeed_ = roads->speed;
    wheelTurn_.assign(cars.size(), 0.0f);
    knockedStill_.assign(cars.size(), 0.0f);
    engines_.assign(cars.size(), nullptr);
    for (std::size_t k = 0; k < cars.size(); ++k)
        if (const TrafficCar* car = cars[k].get())
            for (cl::GameObject* part : car->gameObject().children())
                if (part->name == "Engine") engines_[k] = part->GetComponent<cl::AudioSource>();
    return true;
}

// The engines of the nearest cars on the road play, within their hearing; every other one is still.
void TrafficSystem::HearNearestEngines() {
    const cl::Camera* camera = camera_.get();
    const cl::Vec3 ear = camera ? camera->transform().position() : cl::Vec3(bus_.box.centre.x, 0.0f, bus_.box.centre.y);
    std::vector<std::pair<float, int>> near;
    for (std::size_t k = 0; k < cars.size(); ++k) {
        cl::AudioSource* engine = k < engines_.size() ? engines_[k].get() : nullptr;
        if (!engine || !cars[k]) continue;
        const float d = glm::length(cars[k]->transform().position() - ear);
        if (engine->isActiveAndEnabled() && d < engine->maxDistance) near.push_back({d, static_cast<int>(k)});
        else if (engine->isPlaying()) engine->Stop();
    }
    const std::size_t voices = std::min<std::size_t>(kEngineVoices, near.size());
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(voices), near.end());
    for (std::size_t i = 0; i < near.size(); ++i) {
        cl::AudioSource* engine = engines_[near[i].second].get();
        if (i < voices && !engine->isPlaying()) engine->Play();
        if (i >= voices && engine->isPlaying()) engine->Stop();
    }
}

int TrafficSystem::enginesPlaying() const {
    int n = 0;
    for (const auto& e : engines_) n += e && e->isPlaying() ? 1 : 0;
    return n;
}

void TrafficSystem::FindBus() {
    PlayerScript* player = PlayerScript::Instance.get();
    busObject_ = player ? &player->gameObject() : nullptr;
    busBody_ = player ? player->gameObject().GetComponent<cl::Rigidbody>() : nullptr;
    camera_ = cl::Camera::main(engine());
    if (const auto* sky = engine().FindObjectOfType<SkyController>())
        dark_ = sky->changeskyexp < SkyController::kLightExposure;
}

void TrafficSystem::FixedUpdate() {
    if (!ready_) Init();
    if (noRoads_) return;
    const float dt = cl::Time::fixedDeltaTime;
    clock_ += dt;
    lookups_ += dt;
    if (lookups_ >= 1.0f) {
        lookups_ = 0.0f;
        FindBus();
        ReadSetting();
    }
    TrafficSim::World world = MakeWorld();
    if (!paused_) {
        const TrafficEvents events = sim_.Step(dt, world);
        redRuns += events.redRuns;
        barrierRuns += events.barrierRuns;
        crashes += events.crashes;
        for (int slot : events.horns) {
            ++horns;
            engine().log().Info("traffic: a car behind the bus sounds its horn");
            if (auto* source = cars[slot] ? cars[slot]->gameObject().GetComponent<cl::AudioSource>() : nullptr)
                source->PlayOneShot(horn ? horn : source->clip);
        }
        Cull();
        populateIn_ -= dt;
        if (populateIn_ <= 0.0f) {
            populateIn_ = kPopulateEvery;
            Populate();
        }
    }
    for (const Car& c : sim_.cars()) Show(c, paused_ ? 0.0f : dt);
    ShowKnocked();
    HearNearestEngines();
}

void TrafficSystem::UpdateBus() {
    bus_.present = false;
    cl::GameObject* bus = busObject_.get();
    if (!bus || !bus->activeInHierarchy()) return;
    const cl::Transform& t = bus->transform();
    bus_.present = true;
    bus_.box.centre = Flat(t.position());
    bus_.box.forward = Unit(Flat(t.forward()));
    bus_.box.halfLength = kBusHalfLength;
    bus_.box.halfWidth = kBusHalfWidth;
    const cl::Rigidbody* body = busBody_.get();
    bus_.box.speed = body ? glm::dot(Flat(body->velocity()), bus_.box.forward) : 0.0f;
    // The game holds the bus at its stops kinematic, or stopped with a stopping drag.
    bus_.heldAtStop = body && (body->isKinematic || body->drag >= PlayerScript::kStoppedDrag);
    bus_.front = bus_.box.centre + bus_.box.forward * kBusHalfLength;
    // Found by its middle, loosely: the bus takes its corners wider than the cars' lanes.
    const int was = bus_.routeIndex;
    bus_.routeIndex = -1;
    bool on = sim_.OnRoute(bus_.box.centre, bus_.box.forward, sim_.route(), bus_.routeIndex, bus_.routeS, kBusOffLane);
    // Halfway round a tight corner its middle is far from every lane; it is still where it was.
    if (!on && was >= 0) {
        on = sim_.OnRoute(bus_.box.centre, bus_.box.forward, sim_.route(), bus_.routeIndex, bus_.routeS,
                          2.0f * kBusOffLane) &&
             std::abs(bus_.routeIndex - was) <= 2;
        if (!on) bus_.routeIndex = -1;
    }
    if (on && !RouteWalk(bus_.routeIndex, bus_.routeS, kBusHalfLength)) bus_.routeIndex = -1;
}

TrafficSim::World TrafficSystem::MakeWorld() {
    TrafficSim::World world;
    world.stop = [this](const LaneStop& s) { return Reads(s); };
    UpdateBus();
    if (bus_.present) {
        world.boxes.push_back(bus_.box);
        world.hasBus = true;
    }
    for (int slot : knocked_) {
        const TrafficCar* car = cars[slot].get();
        if (!car) continue;
        RoadBox box;
        const cl::Transform& t = car->transform();
        box.centre = Flat(t.position());
        box.forward = Unit(Flat(t.forward()));
        box.halfLength = car->length * 0.5f;
        box.halfWidth = car->width * 0.5f;
        world.boxes.push_back(box);
    }
    LookAheadOfBus(world);
    world.busWayClear = BusWayClear();
    return world;
}

StopSignal TrafficSystem::Reads(const LaneStop& stop) const {
    const cl::GameObject* holder = stop.holder.get();
    if (!holder) return StopSignal::Go;
    if (stop.kind == LaneStop::Kind::Arm) {
        const auto* guard = holder->GetComponent<CrossingArmGuard>();
        return guard && guard->lowered() ? StopSignal::Amber : StopSignal::Go;
    }
    const auto* signal = holder->GetComponent<TrafficSignal>();
    if (!signal) return StopSignal::Go;
    switch (signal->PhaseAfter(stop.later)) {
        case TrafficSignal::Phase::Green:
            return StopSignal::Go;
        case TrafficSignal::Phase::Amber:
            return StopSignal::Amber;
        case TrafficSignal::Phase::Red:
            return StopSignal::Red;
    }
    return StopSignal::Go;
}

// What the bus meets along its route: the car ahead, its lights and arms, the next junction, which
// it takes for itself when nobody is in it and its light lets it go.
void TrafficSystem::LookAheadOfBus(TrafficSim::World& world) {
    (void)world;
    busAhead_ = {};
    busJunctionWait_ = 1e6f;
    busBlocked_ = false;
    if (!bus_.present || bus_.routeIndex < 0) return;
    busAhead_ = sim_.CarAheadOnRoute(bus_.routeIndex, bus_.routeS, kAheadLook, kBusHalfLength);
    const auto& route = sim_.route();
    const auto& lanes = sim_.graph().lanes;
    // A square the bus's body is still in stays its own until its tail is out: through a turn the
    // coach's nose swings out over the other ways' lanes long after its front has left the square.
    int tail = bus_.routeIndex;
    float tailS = bus_.routeS;
    if (!RouteWalk(tail, tailS, -2.0f * kBusHalfLength - kTailClear)) tail = 0;
    const int turnWas = busTurn_;
    busTurn_ = -1;
    for (int k = tail; k <= bus_.routeIndex; ++k)
        if (lanes[route[k]].junction >= 0) {
            sim_.ReserveForBus(route[k]);
            if (lanes[route[k]].turn != 0) busTurn_ = lanes[route[k]].junction;
        }
    bool held = false;
    float offset = -bus_.routeS;
    for (std::size_t k = bus_.routeIndex; k < route.size() && offset < kBusReserveTurn; ++k) {
        const Lane& lane = lanes[route[k]];
        for (const LaneStop& stop : lane.stops) {
            const float d = offset + stop.at;
            if (d < 0.0f || d > kBusReserveTurn) continue;
            const StopSignal shows = Reads(stop);
            const bool stops = stop.kind == LaneStop::Kind::Arm ? shows != StopSignal::Go : shows == StopSignal::Red;
            if (stops && d <= kWayClear) busBlocked_ = true;
            if (shows != StopSignal::Go && d > bus_.box.speed * bus_.box.speed / (2.0f * Idm::kComfortBrake)) held = true;
        }
        // A square it goes straight over is asked for close by; one it turns through, from further
        // off, so the other ways' cars can stop well back from the coach's swing.
        if (lane.junction >= 0 && lane.turn == 0 && offset >= kBusReserve) break;
        if (lane.junction >= 0 && !held) {
            const bool ahead = k > static_cast<std::size_t>(bus_.routeIndex);
            // Cars too near to wait back out of its swing go first; once it has the square, it keeps it.
            const bool turn = lane.turn != 0;
            const bool yields = ahead && turn && turnWas != lane.junction && sim_.CarsTooNearForTurn(route[k]);
            if (ahead && (sim_.JunctionTaken(route[k]) || yields)) {
                busJunctionWait_ = std::max(0.0f, offset - StopLineBefore(k));
                busBlocked_ = true;
            } else if (busAhead_.gap > offset) {
                // First in line: the cars queued before the bus take their own turns first.
                sim_.ReserveForBus(route[k]);
                if (turn) busTurn_ = lane.junction;
            }
            break;
        }
        offset += lane.length();
        if (k + 1 < route.size()) offset += glm::length(lanes[route[k + 1]].points.front() - lane.points.back());
    }
}

// A car right before the bus's nose, whatever lane it is on: a coach swinging wide through a turn
// meets cars its route's lanes never hold. Metres from the bus's front to it along the bus, or 1e6.
float TrafficSystem::CarBeforeNose() const {
    if (!bus_.present) return 1e6f;
    const cl::Vec2 f = bus_.box.forward, side(-f.y, f.x);
    const float reach = kNoseReach + bus_.box.speed * bus_.box.speed / (2.0f * Idm::kComfortBrake);
    float best = 1e6f;
    for (const Car& c : sim_.cars()) {
        // One that waits for the bus itself is waiting for it to move on.
        if (c.waitsForBus) continue;
        const cl::Vec2 rel = c.position - bus_.front;
        const float along = glm::dot(rel, f);
        if (along < -kBusHalfLength || along > reach + c.length) continue;
        // The car's extent along and across the bus's heading.
        const float hl = c.length * 0.5f, hw = c.width * 0.5f;
        const cl::Vec2 cs(-c.heading.y, c.heading.x);
        const float depth = std::abs(glm::dot(c.heading, f)) * hl + std::abs(glm::dot(cs, f)) * hw;
        const float width = std::abs(glm::dot(c.heading, side)) * hl + std::abs(glm::dot(cs, side)) * hw;
        if (std::abs(glm::dot(rel, side)) > kBusHalfWidth + kNoseMargin + width) continue;
        const float gap = along - depth;
        if (gap < -0.5f) continue;  // beside or behind the nose: not the bus's to wait for
        best = std::min(best, std::max(0.0f, gap));
    }
    return best;
}

// How far before route lane k's start the line of the light there stands, so the bus waits behind it.
float TrafficSystem::StopLineBefore(std::size_t k) const {
    if (k == 0) return 0.0f;
    const Lane& before = sim_.graph().lanes[sim_.route()[k - 1]];
    if (before.stops.empty()) return 0.0f;
    return std::max(0.0f, before.length() - before.stops.back().at + 0.5f);
}

bool TrafficSystem::BusWayClear() const {
    return bus_.present && !bus_.heldAtStop && !busBlocked_ && busAhead_.gap > kWayClear;
}

bool TrafficSystem::InView(cl::Vec2 p, float radius) const {
    const cl::Camera* camera = camera_.get();
    if (!camera || !camera->isActiveAndEnabled()) return false;
    const cl::Transform& t = camera->transform();
    const cl::Vec3 d = cl::Vec3(p.x, 1.0f, p.y) - t.position();
    const float ahead = glm::dot(d, t.forward());
    if (ahead < -radius || ahead > camera->farClipPlane + radius) return false;
    const float up = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float across = up * camera->aspect();
    return std::abs(glm::dot(d, t.right())) <= ahead * across + radius &&
           std::abs(glm::dot(d, t.up())) <= ahead * up + radius;
}

int TrafficSystem::FreeSlot() const {
    for (std::size_t k = 0; k < cars.size(); ++k) {
        const TrafficCar* car = cars[k].get();
        if (car && !car->gameObject().activeSelf()) return static_cast<int>(k);
    }
    return -1;
}

void TrafficSystem::Populate() {
    const int target = kCarsFor[setting_];
    int own = static_cast<int>(knocked_.size());
    for (const Car& c : sim_.cars()) own += c.scripted ? 0 : 1;
    if (own > target) {
        // Fewer cars chosen: the ones out of sight go first.
        for (std::size_t i = 0; i < sim_.cars().size(); ++i) {
            const Car& c = sim_.cars()[i];
            if (!c.scripted && !InView(c.position, 3.0f)) {
                TakeAway(i);
                return;
            }
        }
        return;
    }
    // The first fill puts the level's cars down at once; later ones come a few at a time.
    const int tries = own == 0 && clock_ < 2.0f ? 80 : 3;
    for (int k = 0; k < tries && own < target; ++k)
        if (TrySpawn()) ++own;
}

bool TrafficSystem::TrySpawn() {
    const auto& lanes = sim_.graph().lanes;
    // Only lanes that pass within reach of the bus are worth a try.
    float total = 0.0f;
    spawnable_.clear();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i].junction >= 0) continue;
        float side = 0.0f;
        if (bus_.present) sim_.graph().Project(static_cast<int>(i), bus_.box.centre, &side);
        if (side > kSpawnWithin) continue;
        spawnable_.push_back(static_cast<int>(i));
        total += lanes[i].length();
    }
    float roll = sim_.Uniform(0.0f, total);
    int pick = -1;
    for (std::size_t k = 0; k < spawnable_.size() && pick < 0; ++k) {
        roll -= lanes[spawnable_[k]].length();
        if (roll <= 0.0f) pick = spawnable_[k];
    }
    if (pick < 0) return false;
    const Lane& lane = lanes[pick];
    const float s = sim_.Uniform(0.0f, lane.length());
    const float desired = roadSpeed_ * sim_.Uniform(0.88f, 1.12f);
    const float gap = sim_.Uniform(1.2f, 1.6f);
    const cl::Vec2 p = lane.PointAt(s);
    if (bus_.present) {
        const float d = glm::length(p - bus_.box.centre);
        if (d < kSpawnFrom || d > kSpawnWithin) return false;
    }
    if (InView(p, 3.0f)) return false;
    if (!lane.exit && lane.length() - s < kSpawnClearAhead) return false;
    for (const LaneStop& stop : lane.stops)
        if (stop.at > s - 5.0f && stop.at - s < kSpawnClearAhead) return false;
    const int slot = FreeSlot();
    if (slot < 0) return false;
    Car car;
    car.slot = slot;
    car.lane = pick;
    car.s = s;
    car.desired = desired;
    car.timeGap = gap;
    car.v = 0.6f * std::min(desired, lane.speed);
    car.length = cars[slot]->length;
    car.width = cars[slot]->width;
    if (!sim_.Place(car)) return false;
    Paint(slot);
    Show(sim_.cars().back(), 0.0f);
    cars[slot]->gameObject().SetActive(true);
    return true;
}

// Every car that comes onto the road gets a paint of its own, drawn from the level's traffic numbers.
void TrafficSystem::Paint(int slot) {
    if (paints.empty()) return;
    cl::Material* paint = paints[sim_.NextRandom() % paints.size()];
    if (cl::GameObject* body = cars[slot]->body.get())
        for (cl::GameObject* part : body->children())
            if (auto* mesh = part->GetComponent<cl::MeshRenderer>();
                mesh && mesh->material && mesh->material->name.rfind("CarPaint", 0) == 0)
                mesh->material = paint;
}

void TrafficSystem::TakeAway(std::size_t index) {
    const int slot = sim_.cars()[index].slot;
    if (cars[slot]) cars[slot]->gameObject().SetActive(false);
    sim_.Remove(index);
}

void TrafficSystem::Cull() {
    for (std::size_t i = sim_.cars().size(); i-- > 0;) {
        const Car& c = sim_.cars()[i];
        const Lane& lane = sim_.graph().lanes[c.lane];
        const float d = bus_.present ? glm::length(c.position - bus_.box.centre) : 0.0f;
        const bool left = lane.exit && c.plan[0] < 0 && c.s >= lane.length() - 1e-3f;
        const bool far = !c.scripted && d > kVanishAt;
        const bool stuck = !c.broken && c.standing > kStuckFor && d > kSpawnFrom && !InView(c.position, 3.0f);
        if (left || far || stuck) TakeAway(i);
    }
    for (std::size_t k = knocked_.size(); k-- > 0;) {
        TrafficCar* car = cars[knocked_[k]].get();
        const auto* body = car ? car->gameObject().GetComponent<cl::Rigidbody>() : nullptr;
        float& still = knockedStill_[knocked_[k]];
        still = body && glm::length(body->velocity()) < 0.2f ? still + cl::Time::fixedDeltaTime : 0.0f;
        // Out of sight it goes; one that has stood in the road a while is towed away all the same.
        if (car && InView(Flat(car->transform().position()), 3.0f) && still < kTowAfter) continue;
        if (car) {
            if (auto* body = car->gameObject().GetComponent<cl::Rigidbody>()) body->isKinematic = true;
            car->gameObject().SetActive(false);
        }
        still = 0.0f;
        knocked_.erase(knocked_.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void TrafficSystem::Lamp(cl::GameObject* lamp, bool on) {
    if (lamp && lamp->activeSelf() != on) lamp->SetActive(on);
}

void TrafficSystem::Show(const Car& c, float dt) {
    TrafficCar* car = cars[c.slot].get();
    if (!car) return;
    cl::Transform& t = car->transform();
    t.SetPosition(cl::Vec3(c.position.x, 0.0f, c.position.y));
    t.SetRotation(glm::angleAxis(std::atan2(c.heading.x, c.heading.y), cl::Vec3(0, 1, 0)));
    const bool blink = std::fmod(clock_, kBlink) < kBlink * 0.5f;
    Lamp(car->brakeLamps.get(), c.accel < -0.5f || c.v < 0.2f);
    Lamp(car->indicatorLeft.get(), c.indicator < 0 && blink);
    Lamp(car->indicatorRight.get(), c.indicator > 0 && blink);
    Lamp(car->hazard.get(), c.broken && blink);
    Lamp(car->headlamps.get(), dark_);
    if (dt <= 0.0f || c.v <= 0.0f || car->wheelRadius <= 0.0f) return;
    if (bus_.present && glm::length(c.position - bus_.box.centre) > kWheelsWithin) return;
    float& turn = wheelTurn_[c.slot];
    turn = std::fmod(turn + c.v * dt / car->wheelRadius, 6.2831853f);
    const cl::Quat roll = glm::angleAxis(turn, cl::Vec3(1, 0, 0));
    for (const auto& wheel : car->wheels)
        if (cl::GameObject* w = wheel.get()) w->transform().SetLocalRotation(roll);
}

void TrafficSystem::ShowKnocked() {
    const bool blink = std::fmod(clock_, kBlink) < kBlink * 0.5f;
    for (int slot : knocked_)
        if (TrafficCar* car = cars[slot].get()) {
            Lamp(car->hazard.get(), blink);
            Lamp(car->indicatorLeft.get(), false);
            Lamp(car->indicatorRight.get(), false);
        }
}

// Moves `metres` (back when negative) along the route's lanes, over any stretch without lanes.
bool TrafficSystem::RouteWalk(int& index, float& s, float metres) const {
    const auto& route = sim_.route();
    const auto& lanes = sim_.graph().lanes;
    s += metres;
    while (index >= 0 && index < static_cast<int>(route.size())) {
        const Lane& lane = lanes[route[index]];
        if (s >= 0.0f && s <= lane.length()) return true;
        if (s > lane.length()) {
            if (index + 1 >= static_cast<int>(route.size())) return false;
            s -= lane.length() + glm::length(lanes[route[index + 1]].points.front() - lane.points.back());
            s = std::max(s, 0.0f);
            ++index;
        } else {
            if (index == 0) return false;
            const Lane& before = lanes[route[index - 1]];
            s += before.length() + glm::length(lane.points.front() - before.points.back());
            s = std::min(s, before.length());
            --index;
        }
    }
    return false;
}

bool TrafficSystem::SpawnOnRoute(const std::string& where, float metres, float kmh, std::string& error) {
    if (!ready_) Init();
    if (noRoads_) return error = "this level has no roads for traffic", false;
    FindBus();
    UpdateBus();
    if (!bus_.present || bus_.routeIndex < 0) return error = "the bus is not on its route", false;
    const float half = cars.empty() || !cars[0] ? 2.1f : cars[0]->length * 0.5f;
    int index = bus_.routeIndex;
    float s = bus_.routeS;
    const float along = where == "behind" ? -(2.0f * kBusHalfLength + metres + half) : metres + half;
    if (!RouteWalk(index, s, along)) return error = "the route ends sooner than " + std::to_string(metres) + " m", false;
    Car car;
    car.lane = sim_.route()[index];
    car.s = s;
    car.follow = 1;
    if (where == "oncoming") {
        const Lane& lane = sim_.graph().lanes[car.lane];
        int k = -1;
        if (!sim_.OnRoute(lane.PointAt(s) + cl::Vec2(-lane.HeadingAt(s).y, lane.HeadingAt(s).x) * 6.0f,
                          -lane.HeadingAt(s), sim_.oncoming(), k, car.s))
            return error = "no lane the other way there", false;
        car.lane = sim_.oncoming()[k];
        car.follow = -1;
    }
    int slot = FreeSlot();
    for (std::size_t i = 0; slot < 0 && i < sim_.cars().size(); ++i)
        if (!sim_.cars()[i].scripted && !sim_.cars()[i].broken) {
            TakeAway(i);
            slot = FreeSlot();
        }
    if (slot < 0) return error = "every car of the pool is on the road", false;
    car.slot = slot;
    car.scripted = true;
    car.broken = kmh == 0.0f;
    car.maxSpeed = kmh > 0.0f ? kmh / 3.6f : 0.0f;
    car.desired = kmh > 0.0f ? kmh / 3.6f : roadSpeed_;
    car.v = car.broken ? 0.0f : std::min(car.desired, sim_.graph().lanes[car.lane].speed);
    car.length = cars[slot]->length;
    car.width = cars[slot]->width;
    if (!sim_.Place(car)) return error = "another car stands there", false;
    Paint(slot);
    Show(sim_.cars().back(), 0.0f);
    cars[slot]->gameObject().SetActive(true);
    busAhead_ = sim_.CarAheadOnRoute(bus_.routeIndex, bus_.routeS, kAheadLook, kBusHalfLength);
    return true;
}

void TrafficSystem::CarHit(TrafficCar& car, cl::GameObject& other) {
    bool byBus = false;
    for (const cl::GameObject* o = &other; o; o = o->parent()) byBus = byBus || o == busObject_.get();
    if (!byBus) {
        const auto* otherCar = other.GetComponent<TrafficCar>();
        // Both cars hear the contact: it counts once.
        if (otherCar && &car < otherCar) ++crashes;
        return;
    }
    ++collisions;
    auto& list = sim_.cars();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!cars[list[i].slot] || cars[list[i].slot].get() != &car) continue;
        const Car c = list[i];
        if (auto* body = car.gameObject().GetComponent<cl::Rigidbody>()) {
            body->isKinematic = false;
            body->SetVelocity(cl::Vec3(c.heading.x, 0.0f, c.heading.y) * c.v);
        }
        Lamp(car.brakeLamps.get(), false);
        sim_.Remove(i);
        knocked_.push_back(c.slot);
        return;
    }
}

void TrafficCar::OnCollisionEnter(const cl::Collision& collision) {
    if (!collision.gameObject) return;
    if (TrafficSystem* traffic = TrafficSystem::Active(engine())) traffic->CarHit(*this, *collision.gameObject);
}

}  // namespace coachline
