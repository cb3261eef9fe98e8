#include "traffic/TrafficSim.hpp"

#include <algorithm>
#include <cmath>

namespace coachline {
namespace {

constexpr float kLookahead = 80.0f;      // m of road a car looks along
constexpr float kKeepApart = 0.5f;       // m a kinematic step never lets two cars come closer than
constexpr float kStanding = 0.1f;        // m/s
constexpr float kHornAfter = 5.0f;       // s held behind a bus whose way is clear
constexpr float kHornEvery = 8.0f;
constexpr float kHornGap = 8.0f;         // m: right behind the bus
constexpr float kClaimFrom = 12.0f;      // m before a junction (plus the braking distance) a car asks for it
constexpr float kBoxMargin = 0.4f;       // m either side of a car's width it keeps clear of a box
constexpr float kAlongMargin = 4.0f;     // ... of a box heading its way
// m short of a square a car waits while the bus turns through it: the coach's nose swings out over
// the other way's lane until it is round, a good way past the square.
constexpr float kSweepBack = 20.0f;
// m into that road the nose reaches (about 12), and the few metres the coach's driver keeps clear
// before it: a car standing further off is passed, one nearer stops the coach nose to nose.
constexpr float kSwingReach = 15.0f;
constexpr float kWaitBack = 3.0f;        // m short of a signal's line a car waits, besides its gap
constexpr float kTurnSignal = 35.0f;     // m before a turn the indicator comes on

float Brake(float v, float b) { return v * v / (2.0f * b); }

cl::Vec2 Left(cl::Vec2 d) { return {-d.y, d.x}; }

}  // namespace

// Lanes of the square that `lane` crosses which do not start where it does.
template <class F>
void ForOthersInSquare(const LaneGraph& g, int lane, F&& f) {
    const Lane& own = g.lanes[lane];
    for (std::size_t l = 0; l < g.lanes.size(); ++l)
        if (g.lanes[l].junction == own.junction && glm::length(g.lanes[l].points.front() - own.points.front()) > 0.5f)
            f(static_cast<int>(l));
}

float Idm::Accel(float v, float desired, float gap, float leader, float timeGap) {
    const float want = std::max(desired, 0.1f);
    const float ratio = v / want;
    float a = kAccel * (1.0f - ratio * ratio * ratio * ratio);
    if (gap < 1e5f) {
        const float dv = v - leader;
        const float wanted = kMinGap + std::max(0.0f, v * timeGap + v * dv / (2.0f * std::sqrt(kAccel * kComfortBrake)));
        const float g = std::max(gap, 0.05f);
        a -= kAccel * (wanted / g) * (wanted / g);
    }
    return std::clamp(a, -kHardBrake, kAccel);
}

void TrafficSim::Reset(LaneGraph graph, std::vector<int> route, std::vector<int> oncoming, std::uint64_t seed) {
    graph_ = std::move(graph);
    const auto valid = [this](std::vector<int>& lanes) {
        lanes.erase(std::remove_if(lanes.begin(), lanes.end(),
                                   [this](int l) { return l < 0 || l >= static_cast<int>(graph_.lanes.size()); }),
                    lanes.end());
    };
    route_ = std::move(route);
    oncoming_ = std::move(oncoming);
    valid(route_);
    valid(oncoming_);
    cars_.clear();
    claims_.assign(graph_.lanes.size(), 0);
    busReserved_.assign(graph_.lanes.size(), 0);
    rng_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    if (!rng_) rng_ = 1;
}

std::uint64_t TrafficSim::NextRandom() {
    // splitmix64: the same numbers on every platform, unlike the standard distributions.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float TrafficSim::Uniform(float lo, float hi) {
    const float u = static_cast<float>(NextRandom() >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * u;
}

int TrafficSim::NextOnLine(int lane, int follow) const {
    const std::vector<int>& line = follow > 0 ? route_ : oncoming_;
    const auto it = std::find(line.begin(), line.end(), lane);
    if (it == line.end() || it + 1 == line.end()) return -1;
    const auto& next = graph_.lanes[lane].next;
    return std::find(next.begin(), next.end(), *(it + 1)) != next.end() ? *(it + 1) : -1;
}

void TrafficSim::Plan(Car& c) {
    for (std::size_t k = 0; k < c.plan.size(); ++k) {
        if (c.plan[k] >= 0) continue;
        const int last = k == 0 ? c.lane : c.plan[k - 1];
        if (last < 0) return;
        const Lane& lane = graph_.lanes[last];
        if (lane.next.empty()) return;
        int pick = c.follow != 0 ? NextOnLine(last, c.follow) : -1;
        if (pick < 0) {
            // Straight on twice as often as each turn.
            int total = 0;
            for (int n : lane.next) total += graph_.lanes[n].turn == 0 ? 2 : 1;
            int roll = static_cast<int>(NextRandom() % static_cast<std::uint64_t>(total));
            for (int n : lane.next) {
                roll -= graph_.lanes[n].turn == 0 ? 2 : 1;
                if (roll < 0) {
                    pick = n;
                    break;
                }
            }
        }
        c.plan[k] = pick;
    }
}

int TrafficSim::Path(const Car& c, std::array<PathLane, 5>& out) const {
    int n = 0;
    float offset = -c.s;
    out[n++] = {c.lane, offset};
    offset += graph_.lanes[c.lane].length();
    for (int l : c.plan) {
        if (l < 0 || offset > kLookahead) break;
        out[n++] = {l, offset};
        offset += graph_.lanes[l].length();
    }
    return n;
}

bool TrafficSim::Place(Car car) {
    if (car.lane < 0 || car.lane >= static_cast<int>(graph_.lanes.size())) return false;
    const Lane& lane = graph_.lanes[car.lane];
    car.s = std::clamp(car.s, 0.0f, lane.length());
    car.position = lane.PointAt(car.s, &car.hint);
    car.heading = lane.HeadingAt(car.s, &car.hint);
    for (const Car& other : cars_)
        if (glm::length(other.position - car.position) < car.length + other.length) return false;
    Plan(car);
    cars_.push_back(car);
    return true;
}

void TrafficSim::Remove(std::size_t index) {
    Release(cars_[index]);
    cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(index));
}

TrafficSim::Obstacle TrafficSim::BoxOnPath(const Car& c, const RoadBox& box, const std::array<PathLane, 5>& path,
                                           int n) const {
    Obstacle best;
    if (glm::length(box.centre - c.position) > kLookahead + box.halfLength) return best;
    const cl::Vec2 f = box.forward * box.halfLength, side = Left(box.forward) * box.halfWidth;
    const cl::Vec2 corners[4] = {box.centre + f + side, box.centre + f - side, box.centre - f + side,
                                 box.centre - f - side};
    for (int k = 0; k < n; ++k) {
        const Lane& lane = graph_.lanes[path[k].lane];
        for (std::size_t i = 0; i + 1 < lane.points.size(); ++i) {
            const float start = path[k].offset + lane.along[i];
            const float len = lane.along[i + 1] - lane.along[i];
            if (start > kLookahead || start + len < 0.0f) continue;
            const cl::Vec2 a = lane.points[i], u = (lane.points[i + 1] - a) / len, l = Left(u);
            // A long vehicle swinging wide for a turn still holds its lane: nobody slips past inside it.
            const bool along = glm::dot(box.forward, u) > 0.5f;
            const float band = c.width * 0.5f + (along ? kAlongMargin : kBoxMargin);
            float lo = 1e9f, hi = -1e9f, latLo = 1e9f, latHi = -1e9f;
            for (const cl::Vec2& p : corners) {
                const float along = glm::dot(p - a, u), lat = glm::dot(p - a, l);
                lo = std::min(lo, along);
                hi = std::max(hi, along);
                latLo = std::min(latLo, lat);
                latHi = std::max(latHi, lat);
            }
            if (latHi < -band || latLo > band || hi < 0.0f || lo > len) continue;
            const float at = start + std::max(lo, 0.0f);
            if (start + hi < 0.0f) continue;  // all of it behind the car's middle
            const float gap = at - c.length * 0.5f;
            if (gap < best.gap) {
                best.gap = gap;
                best.speed = std::max(0.0f, box.speed * glm::dot(box.forward, u));
            }
            return best;
        }
    }
    return best;
}

TrafficSim::Obstacle TrafficSim::Leader(std::size_t index, const std::array<PathLane, 5>& path, int n,
                                        const World& w) const {
    const Car& c = cars_[index];
    Obstacle best;
    for (std::size_t j = 0; j < cars_.size(); ++j) {
        if (j == index) continue;
        const Car& o = cars_[j];
        for (int k = 0; k < n; ++k) {
            if (path[k].lane != o.lane) continue;
            const float d = path[k].offset + o.s;
            if (d <= 0.0f && (d < 0.0f || j > index)) break;
            const float gap = d - (o.length + c.length) * 0.5f;
            if (gap < best.gap) best = {gap, o.v, false};
            break;
        }
    }
    for (std::size_t b = 0; b < w.boxes.size(); ++b) {
        Obstacle o = BoxOnPath(c, w.boxes[b], path, n);
        o.bus = w.hasBus && b == 0;
        if (o.gap < best.gap) best = o;
    }
    return best;
}

TrafficSim::Obstacle TrafficSim::Stops(Car& c, const std::array<PathLane, 5>& path, int n, const World& w,
                                       const Obstacle& lead) {
    Obstacle best;
    for (int k = 0; k < n; ++k) {
        const Lane& lane = graph_.lanes[path[k].lane];
        for (std::size_t i = 0; i < lane.stops.size(); ++i) {
            const LaneStop& stop = lane.stops[i];
            const float d = path[k].offset + stop.at - c.length * 0.5f;
            if (d < 0.0f || d > kLookahead) continue;
            const bool committed = c.committedLane == path[k].lane && c.committedStop == static_cast<int>(i);
            const StopSignal shows = w.stop ? w.stop(stop) : StopSignal::Go;
            bool hold = false;
            if (!committed && shows == StopSignal::Red) hold = true;
            if (!committed && shows == StopSignal::Amber) {
                if (d >= Brake(c.v, Idm::kComfortBrake)) {
                    hold = true;
                } else {
                    c.committedLane = path[k].lane;
                    c.committedStop = static_cast<int>(i);
                }
            }
            // Over a level crossing only when the road beyond has room for the car.
            if (!hold && stop.kind == LaneStop::Kind::Arm && stop.clear > 0.0f && !committed &&
                lead.gap < d + stop.clear + c.length && lead.speed < 2.0f && d >= Brake(c.v, Idm::kHardBrake))
                hold = true;
            // At a light cars wait well back from the line: a turning coach swings wide over it.
            const float back = stop.back + (stop.kind == LaneStop::Kind::Signal ? kWaitBack : 0.0f);
            if (hold && d - back < best.gap) best = {d - back, 0.0f, false};
        }
    }
    return best;
}

// Cars on one lane follow each other through the square; only lanes whose paths meet it must be empty.
bool TrafficSim::MayClaim(int lane) const {
    if (busReserved_[lane]) return false;
    const auto free = [&](int l) { return claims_[l] == 0 && !busReserved_[l]; };
    return std::all_of(graph_.lanes[lane].conflicts.begin(), graph_.lanes[lane].conflicts.end(), free);
}

void TrafficSim::Release(Car& c) {
    if (c.claim >= 0) --claims_[c.claim];
    c.claim = -1;
}

TrafficSim::Obstacle TrafficSim::Junction(Car& c, const std::array<PathLane, 5>& path, int n, const Obstacle& lead,
                                          float stopGap) {
    Obstacle none;
    for (int k = 1; k < n; ++k) {
        const int lane = path[k].lane;
        const Lane& l = graph_.lanes[lane];
        if (l.junction < 0) continue;
        const float d = path[k].offset - c.length * 0.5f;
        // Where the bus turns through, the car must stop well back, so it looks that much sooner.
        const float back = busReserved_[lane] == 2 ? kSweepBack : 0.0f;
        if (stopGap <= d) {
            // Held at the line before it: the square is not this car's while it waits. A line
            // inside the coach's swing is no place to wait for it: the car stops short of the swing.
            if (c.claim == lane) Release(c);
            if (back > 0.0f && d - back < stopGap)
                return {d - back, 0.0f, false};
            return none;
        }
        if (c.claim == lane) return none;
        if (d > Brake(c.v, Idm::kComfortBrake) + kClaimFrom + back) return none;
        // Into the square only with room beyond it, so nobody waits inside it.
        const bool room = !(lead.gap < d + l.length() + c.length + Idm::kMinGap && lead.speed < 3.0f);
        if (room && MayClaim(lane)) {
            if (c.claim != c.lane) Release(c);
            ++claims_[lane];
            c.claim = lane;
            return none;
        }
        // Kept out, it waits at the stop line when there is one, not over it; well back from a
        // square the bus is turning through.
        float wait = d - back;
        const Lane& before = graph_.lanes[path[k - 1].lane];
        if (!before.stops.empty() && before.stops.back().at > before.length() - 5.0f)
            wait = std::min(wait, path[k - 1].offset + before.stops.back().at - c.length * 0.5f - kWaitBack -
                                      before.stops.back().back);
        return {wait, 0.0f, false};
    }
    return none;
}

// The car's own speed, lowered ahead of a slower lane (a turn) so it arrives there at that lane's speed.
float TrafficSim::DesiredSpeed(const Car& c, const std::array<PathLane, 5>& path, int n) const {
    float want = std::min(c.desired, graph_.lanes[c.lane].speed);
    if (c.maxSpeed > 0.0f) want = std::min(want, c.maxSpeed);
    for (int k = 1; k < n; ++k) {
        const float d = std::max(0.0f, path[k].offset - c.length * 0.5f);
        const float v = graph_.lanes[path[k].lane].speed;
        want = std::min(want, std::sqrt(v * v + 2.0f * Idm::kComfortBrake * d));
    }
    // Going on through an amber light: no slowing for the turn until it is over the line.
    if (c.committedLane >= 0) want = std::max(want, std::min(c.v, graph_.lanes[c.lane].speed));
    return want;
}

void TrafficSim::Signal(Car& c, const std::array<PathLane, 5>& path, int n) const {
    c.indicator = 0;
    for (int k = 0; k < n; ++k) {
        const Lane& l = graph_.lanes[path[k].lane];
        if (l.turn != 0 && (k == 0 || path[k].offset < kTurnSignal)) {
            c.indicator = l.turn;
            return;
        }
    }
}

void TrafficSim::Horn(Car& c, const Obstacle& lead, float dt, const World& w, TrafficEvents& events) {
    c.sinceHorn += dt;
    const bool stuck = lead.bus && lead.gap < kHornGap && c.v < kStanding && w.busWayClear;
    c.behindBus = stuck ? c.behindBus + dt : 0.0f;
    if (c.behindBus > kHornAfter && c.sinceHorn >= kHornEvery) {
        c.sinceHorn = 0.0f;
        events.horns.push_back(c.slot);
    }
}

void TrafficSim::CrossedStops(Car& c, int lane, float from, float to, TrafficEvents& events, const World& w) {
    const Lane& l = graph_.lanes[lane];
    for (std::size_t i = 0; i < l.stops.size(); ++i) {
        const LaneStop& stop = l.stops[i];
        if (stop.at <= from || stop.at > to) continue;
        const bool committed = c.committedLane == lane && c.committedStop == static_cast<int>(i);
        const StopSignal shows = w.stop ? w.stop(stop) : StopSignal::Go;
        if (stop.kind == LaneStop::Kind::Signal && shows == StopSignal::Red) ++events.redRuns;
        if (stop.kind == LaneStop::Kind::Arm && shows != StopSignal::Go && !committed) ++events.barrierRuns;
        if (committed) c.committedLane = c.committedStop = -1;
    }
}

void TrafficSim::Advance(std::size_t index, float dt, TrafficEvents& events, const World& w) {
    Car& c = cars_[index];
    c.v = std::max(0.0f, c.v + c.accel * dt);
    if (c.broken) c.v = 0.0f;
    const float ds = c.v * dt;
    c.standing = c.v < kStanding ? c.standing + dt : 0.0f;
    float front = c.s + c.length * 0.5f;
    c.s += ds;
    while (true) {
        const Lane& lane = graph_.lanes[c.lane];
        CrossedStops(c, c.lane, front, c.s + c.length * 0.5f, events, w);
        if (c.s <= lane.length()) break;
        if (c.plan[0] < 0) {
            c.s = lane.length();
            if (!lane.exit) c.v = 0.0f;
            break;
        }
        c.s -= lane.length();
        front = c.s + c.length * 0.5f - ds;  // where the front was, in the new lane's metres
        c.lane = c.plan[0];
        c.hint = 0;
        std::rotate(c.plan.begin(), c.plan.begin() + 1, c.plan.end());
        c.plan.back() = -1;
        Plan(c);
    }
    const Lane& lane = graph_.lanes[c.lane];
    c.position = lane.PointAt(c.s, &c.hint);
    c.heading = lane.HeadingAt(c.s, &c.hint);
}

// Distance along the lanes is the whole truth for cars on one lane: a step never leaves two
// closer than kKeepApart, whatever the model asked for.
void TrafficSim::KeepApart(const std::vector<float>& before) {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& c = cars_[i];
        for (std::size_t j = 0; j < cars_.size(); ++j) {
            const Car& o = cars_[j];
            if (j == i || o.lane != c.lane || o.s < c.s) continue;
            const float gap = o.s - c.s - (o.length + c.length) * 0.5f;
            if (gap >= kKeepApart) continue;
            c.s = std::max(std::min(before[i], c.s), c.s - (kKeepApart - gap));
            if (c.lane == o.lane) c.v = std::min(c.v, o.v);
        }
    }
}

void TrafficSim::ReleaseClaims() {
    for (Car& c : cars_) {
        if (c.claim < 0 || c.lane == c.claim) continue;
        const bool behind = std::find(c.plan.begin(), c.plan.end(), c.claim) == c.plan.end();
        if (behind && c.s - c.length * 0.5f > 0.0f) Release(c);
    }
    std::fill(busReserved_.begin(), busReserved_.end(), 0);
}

int TrafficSim::NewContacts() {
    std::vector<std::uint64_t> now;
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        for (std::size_t j = i + 1; j < cars_.size(); ++j) {
            const Car& a = cars_[i];
            const Car& b = cars_[j];
            const cl::Vec2 d = b.position - a.position;
            if (glm::dot(d, d) > 36.0f) continue;
            // Separating axes of two boxes in the plane.
            const cl::Vec2 axes[4] = {a.heading, Left(a.heading), b.heading, Left(b.heading)};
            bool apart = false;
            for (const cl::Vec2& ax : axes) {
                const auto reach = [&](const Car& c) {
                    return std::abs(glm::dot(c.heading, ax)) * c.length * 0.5f +
                           std::abs(glm::dot(Left(c.heading), ax)) * c.width * 0.5f;
                };
                if (std::abs(glm::dot(d, ax)) > reach(a) + reach(b)) apart = true;
            }
            if (apart) continue;
            const auto lo = static_cast<std::uint64_t>(std::min(a.slot, b.slot));
            const auto hi = static_cast<std::uint64_t>(std::max(a.slot, b.slot));
            now.push_back(lo << 32 | hi);
        }
    }
    std::sort(now.begin(), now.end());
    int fresh = 0;
    for (std::uint64_t k : now)
        if (!std::binary_search(touching_.begin(), touching_.end(), k)) ++fresh;
    touching_.swap(now);
    return fresh;
}

TrafficEvents TrafficSim::Step(float dt, const World& world) {
    TrafficEvents events;
    std::array<PathLane, 5> path{};
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& c = cars_[i];
        const int n = Path(c, path);
        const Obstacle lead = Leader(i, path, n, world);
        const Obstacle stop = Stops(c, path, n, world, lead);
        const Obstacle gate = Junction(c, path, n, lead, stop.gap);
        Obstacle nearest = lead;
        if (stop.gap < nearest.gap) nearest = stop;
        if (gate.gap < nearest.gap) nearest = gate;
        c.accel = Idm::Accel(c.v, DesiredSpeed(c, path, n), nearest.gap, nearest.speed, c.timeGap);
        c.waitsForBus = nearest.bus;
        c.atStop = stop.gap < 1e5f && stop.gap <= nearest.gap;
        Signal(c, path, n);
        Horn(c, lead, dt, world, events);
    }
    std::vector<float> before(cars_.size());
    for (std::size_t i = 0; i < cars_.size(); ++i) before[i] = cars_[i].s;
    for (std::size_t i = 0; i < cars_.size(); ++i) Advance(i, dt, events, world);
    KeepApart(before);
    ReleaseClaims();
    events.crashes = NewContacts();
    return events;
}

TrafficSim::Ahead TrafficSim::CarAheadOnRoute(int index, float s, float lookahead, float behind) const {
    Ahead best;
    float offset = -s;
    for (int k = index; k >= 0 && k < static_cast<int>(route_.size()) && offset < lookahead; ++k) {
        const int lane = route_[k];
        for (std::size_t j = 0; j < cars_.size(); ++j) {
            const Car& o = cars_[j];
            if (o.lane != lane || offset + o.s <= -behind) continue;
            const float gap = std::max(0.0f, offset + o.s - o.length * 0.5f);
            if (gap < best.gap) best = {gap, o.v, static_cast<int>(j)};
        }
        if (best.car >= 0) return best;
        const Lane& l = graph_.lanes[lane];
        offset += l.length();
        // Across a stretch without lanes (a toll plaza) the road goes on all the same.
        if (k + 1 < static_cast<int>(route_.size()))
            offset += glm::length(graph_.lanes[route_[k + 1]].points.front() - l.points.back());
    }
    return best;
}

bool TrafficSim::OnRoute(cl::Vec2 p, cl::Vec2 heading, const std::vector<int>& lanes, int& index, float& s,
                         float within) const {
    float best = within;
    bool found = false;
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        float side = 0.0f;
        const float at = graph_.Project(lanes[k], p, &side);
        const Lane& l = graph_.lanes[lanes[k]];
        if (side >= best || glm::dot(l.HeadingAt(at), heading) < 0.3f) continue;
        // A point beyond either end belongs to the next lane, not this one.
        if ((at <= 0.0f && k > 0) || (at >= l.length() && k + 1 < lanes.size())) continue;
        best = side;
        index = static_cast<int>(k);
        s = at;
        found = true;
    }
    return found;
}

bool TrafficSim::JunctionTaken(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(claims_.size())) return false;
    bool taken = false;
    if (graph_.lanes[lane].turn != 0) ForOthersInSquare(graph_, lane, [&](int l) { taken = taken || claims_[l] > 0; });
    const auto& conflicts = graph_.lanes[lane].conflicts;
    return taken || std::any_of(conflicts.begin(), conflicts.end(), [this](int l) { return claims_[l] > 0; });
}

// Whether `other`, a lane of the square `lane` turns through, comes from the road that turn leads
// into: the way a coach's nose swings out over until it is round.
bool FromTurnsExit(const LaneGraph& g, int lane, int other) {
    const Lane& turn = g.lanes[lane];
    const Lane& from = g.lanes[other];
    const cl::Vec2 out = turn.HeadingAt(turn.length());
    return glm::dot(from.HeadingAt(0.0f), out) < -0.7f && glm::length(from.points.front() - turn.points.back()) < 9.0f;
}

void TrafficSim::ReserveForBus(int lane) {
    if (lane < 0 || lane >= static_cast<int>(busReserved_.size())) return;
    // The cars ahead of the bus on its own lane go first; only the paths across it wait, and
    // through a turn, which it takes wide, every other path of the square; the cars coming from
    // the road it turns into wait well back, out of its swing.
    if (graph_.lanes[lane].turn != 0)
        ForOthersInSquare(graph_, lane, [&](int l) {
            busReserved_[l] = std::max<char>(busReserved_[l], FromTurnsExit(graph_, lane, l) ? 2 : 1);
        });
    for (int l : graph_.lanes[lane].conflicts) busReserved_[l] = std::max<char>(busReserved_[l], 1);
}

bool TrafficSim::CarsTooNearForTurn(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(graph_.lanes.size())) return false;
    std::vector<char> other(graph_.lanes.size(), 0);
    ForOthersInSquare(graph_, lane, [&](int l) { other[l] = FromTurnsExit(graph_, lane, l) ? 2 : 1; });
    for (const Car& c : cars_) {
        // Waiting for the bus itself: it does not come.
        if (c.waitsForBus) continue;
        if (other[c.lane]) return true;  // already in the square
        // Metres from the car's front to the square, along its lane and its plan.
        float d = graph_.lanes[c.lane].length() - c.s - c.length * 0.5f;
        for (int l : c.plan) {
            if (l < 0 || d > kLookahead) break;
            if (other[l] == 1) break;  // waits at the square's edge, clear of the swing
            if (other[l] == 2) {
                // One held by its light stays where it is: in the coach's way only if it stands in its swing.
                // One still rolling up to its line may not stop short of the swing.
                const bool stands = c.atStop && c.v < kStanding;
                const float reach = stands ? kSwingReach : kSweepBack + Brake(c.v, Idm::kComfortBrake);
                if (d < reach) return true;
                break;
            }
            d += graph_.lanes[l].length();
        }
    }
    return false;
}

}  // namespace coachline
