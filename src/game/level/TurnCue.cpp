/*
 * Turns the bus's position on the shown part of a route into one line of advice. Each frame Update
 * takes the points from ShownStretch, has Read project the bus onto them and pick the next bend or
 * the stop, steadies the result against the previous cue, and lets Say word it. NextStop follows
 * the same points but wants only the distance left and the end point. Distances are measured along
 * the route on the ground plane, while offRoute limits the straight-line distance from it.
 */
#include "level/TurnCue.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "menu/MainMenu.hpp"
#include "platform/GameObject.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

// Closer than this, a turn is "now" rather than so many metres off.
constexpr float kNow = 15.0f;
// A stop is "here" once the bus stands where the bay's triggers take it; nearer than kMetre
// the distance goes to the metre, so it counts down steadily while the driver brakes and creeps up.
constexpr float kHere = 3.0f;
constexpr float kMetre = 50.0f;
// How square a bend must be to count as a turn (the sine of the angle between the legs).
constexpr float kTurning = 0.5f;

glm::vec2 Ground(cl::Vec3 v) { return {v.x, v.z}; }

// Below kMetre 47.6 reads "48 m"; from there on it rounds to tens, so 63 reads "60 m".
std::string Metres(float m) {
    return std::to_string(m < kMetre ? std::lround(m) : std::lround(m / 10.0f) * 10) + " m";
}

// Where the bus is along a polyline: the leg it is nearest to, the metres along, and how far off.
struct Place {
    std::size_t leg = 0;
    float along = 0.0f;
    float off = std::numeric_limits<float>::max();
};

// Projects the point onto each leg, clamped to the leg's ends, and keeps the closest. start[i]
// must hold the metres from the first point to point i. On a tie the earlier leg wins, and a line
// without legs leaves off at its maximum.
Place Nearest(const std::vector<glm::vec2>& line, const std::vector<float>& start, glm::vec2 at) {
    Place best;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 leg = line[i + 1] - line[i];
        const float n = glm::length(leg);
        const float t = n > 0.0f ? std::clamp(glm::dot(at - line[i], leg) / (n * n), 0.0f, 1.0f) : 0.0f;
        const float off = glm::length(line[i] + t * leg - at);
        if (off < best.off) best = {i, start[i] + t * n, off};
    }
    return best;
}

// +1 for a right turn at point k, -1 for a left one, 0 for straight on (x east, z north).
int TurnAt(const std::vector<glm::vec2>& line, std::size_t k) {
    // Needs a point on either side of k, and neighbours that differ, since a zero vector cannot be
    // normalized. Heading north, in is (0, 1) and its right-hand vector (1, 0), so a leg going
    // east gives side 1. The 0.5 limit takes in bends from 30 to 150 degrees.
    const glm::vec2 in = glm::normalize(line[k] - line[k - 1]);
    const glm::vec2 out = glm::normalize(line[k + 1] - line[k]);
    const float side = glm::dot(out, glm::vec2(in.y, -in.x));
    return side > kTurning ? 1 : side < -kTurning ? -1 : 0;
}

}  // namespace

// For points at (0, 0), (0, 200) and (100, 200) in x and z, a bus at (2, 140) is 140 m along, so
// the right turn is 60 m ahead. At (0, 20) it is 180 m ahead, beyond a reach of 150, and the cue
// is Straight with the same target.
TurnCue::Cue TurnCue::Read(const std::vector<cl::Vec3>& points, cl::Vec3 at, float reach, float offRoute, int from) {
    std::vector<glm::vec2> line;
    // Points within a millimetre of the last one kept are dropped, so TurnAt gets no zero-length
    // leg. Cue targets therefore index this filtered line, not the points passed in.
    for (const cl::Vec3& p : points)
        if (line.empty() || glm::length(Ground(p) - line.back()) > 1e-3f) line.push_back(Ground(p));
    const int stop = static_cast<int>(line.size()) - 1;
    if (line.size() < 2) return {Cue::Kind::Stop, stop, 0, 0.0f};
    std::vector<float> start{0.0f};
    for (std::size_t i = 1; i < line.size(); ++i) start.push_back(start.back() + glm::length(line[i] - line[i - 1]));
    const Place place = Nearest(line, start, Ground(at));
    if (place.off > offRoute) return {};
    // The search starts at the end of the nearest leg, or at from if that is later, so a bus
    // nearest to an earlier leg again does not bring back a bend already passed.
    for (std::size_t k = std::max(place.leg + 1, static_cast<std::size_t>(std::max(from, 0))); k + 1 < line.size(); ++k) {
        const int turn = TurnAt(line, k);
        if (turn == 0) continue;
        const float ahead = std::max(start[k] - place.along, 0.0f);
        return {ahead > reach ? Cue::Kind::Straight : Cue::Kind::Turn, static_cast<int>(k), turn, ahead};
    }
    const float ahead = std::max(start.back() - place.along, 0.0f);
    return {ahead > reach ? Cue::Kind::Straight : Cue::Kind::Stop, stop, 0, ahead};
}

std::string TurnCue::Say(const Cue& cue, const std::string& stop) {
    switch (cue.kind) {
        case Cue::Kind::Off:
            return "Off the route: see the map";
        case Cue::Kind::Straight:
            return "Straight on for " + Metres(cue.metres);
        case Cue::Kind::Turn: {
            const std::string way = cue.way > 0 ? "Turn right" : "Turn left";
            return cue.metres < kNow ? way + " now" : way + " in " + Metres(cue.metres);
        }
        case Cue::Kind::Stop:
            break;
    }
    return cue.metres < kHere ? stop + " here" : stop + " in " + Metres(cue.metres);
}

// A stretch that filters down to one point has no length: the result is 0 within offRoute of it
// and -1 beyond.
float TurnCue::MetresToEnd(const std::vector<cl::Vec3>& points, cl::Vec3 at, float offRoute) {
    std::vector<glm::vec2> line;
    for (const cl::Vec3& p : points)
        if (line.empty() || glm::length(Ground(p) - line.back()) > 1e-3f) line.push_back(Ground(p));
    if (line.empty()) return -1.0f;
    if (line.size() < 2) return glm::length(line[0] - Ground(at)) > offRoute ? -1.0f : 0.0f;
    std::vector<float> start{0.0f};
    for (std::size_t i = 1; i < line.size(); ++i) start.push_back(start.back() + glm::length(line[i] - line[i - 1]));
    const Place place = Nearest(line, start, Ground(at));
    return place.off > offRoute ? -1.0f : start.back() - place.along;
}

// When no stretch is shown, metres is left untouched; when the bus is off the route it is set to
// -1 and null is returned.
cl::GameObject* TurnCue::NextStop(float& metres) const {
    std::string stop;
    cl::GameObject* end = nullptr;
    const std::vector<cl::Vec3> stretch = bus ? ShownStretch(stop, &end) : std::vector<cl::Vec3>{};
    if (stretch.empty() || !end) return nullptr;
    metres = MetresToEnd(stretch, bus->transform().position(), offRoute);
    return metres < 0.0f ? nullptr : end;
}

std::vector<cl::Vec3> TurnCue::ShownStretch(std::string& stop, cl::GameObject** end) const {
    // A negative LevelNumber becomes a huge index here and fails the bounds checks below.
    const auto level = static_cast<std::size_t>(MainMenu::LevelNumber);
    const auto shown = [level](const std::vector<cl::Ref<cl::GameObject>>& marks) {
        return level < marks.size() && marks[level] && marks[level]->activeInHierarchy();
    };
    if (level >= routes.size() || !routes[level]) return {};
    const RoutePath& route = *routes[level];
    std::size_t first = 0, last = 0;
    // The drop-off marks are tested first, so they win if both are shown.
    if (shown(toDrop)) {
        first = static_cast<std::size_t>(route.pickIndex);
        last = static_cast<std::size_t>(route.dropIndex);
        stop = "Drop-off";
    } else if (shown(toPick)) {
        last = static_cast<std::size_t>(route.pickIndex);
        stop = "Pick-up";
    } else {
        return {};
    }
    std::vector<cl::Vec3> out;
    for (std::size_t i = first; i <= last && i < route.points.size(); ++i)
        if (route.points[i]) out.push_back(route.points[i]->transform().position());
    if (end) *end = last < route.points.size() ? route.points[last].get() : nullptr;
    return out;
}

void TurnCue::Update() {
    if (!aside.empty()) {
        SetShown(display, true);
        if (text && text->text != aside) text->text = aside;
        return;
    }
    std::string stop;
    const std::vector<cl::Vec3> stretch =
        bus && !(waitFor && waitFor->activeInHierarchy()) ? ShownStretch(stop) : std::vector<cl::Vec3>{};
    SetShown(display, !stretch.empty());
    if (stretch.empty() || !text) return;
    // Within one stretch, a bend once passed is not told again while the bus swings through it.
    const bool sameStretch = stop == lastStop_ && last_.kind != Cue::Kind::Off;
    // The last target is passed on as from only within the same stretch; after an Off cue the
    // search starts afresh.
    Cue cue = Read(stretch, bus->transform().position(), reach, offRoute, sameStretch ? last_.target : 0);
    const bool same = sameStretch && cue.kind != Cue::Kind::Off && cue.target == last_.target;
    if (same) {
        // If the last cue was a turn at 148 m and the bus rolls back to 155, Read says Straight.
        // The minimum restores 148 and the next step restores Turn.
        cue.metres = std::min(cue.metres, last_.metres);
        // Counted down to the announcing distance, it stays announced.
        if (last_.kind != Cue::Kind::Straight && cue.kind == Cue::Kind::Straight) cue.kind = last_.kind;
    }
    last_ = cue;
    lastStop_ = stop;
    std::string words = Say(cue, stop);
    if (text->text != words) text->text = std::move(words);
}

void TurnCue::Describe(cl::TypeBuilder<TurnCue>& t) {
    t.Field("bus", &TurnCue::bus)
        .PerLevel("routes", &TurnCue::routes)
        .PerLevel("toPick", &TurnCue::toPick)
        .PerLevel("toDrop", &TurnCue::toDrop)
        .Field("display", &TurnCue::display)
        .Field("text", &TurnCue::text)
        .Field("waitFor", &TurnCue::waitFor)
        .Field("reach", &TurnCue::reach)
        .Field("offRoute", &TurnCue::offRoute);
}

}  // namespace coachline
