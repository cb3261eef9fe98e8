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
// the distance goes to the metre, so the driver can creep up to it.
constexpr float kHere = 3.0f;
constexpr float kMetre = 20.0f;
// How square a bend must be to count as a turn (the sine of the angle between the legs).
constexpr float kTurning = 0.5f;

glm::vec2 Ground(cl::Vec3 v) { return {v.x, v.z}; }

std::string Metres(float m) {
    return std::to_string(m < kMetre ? std::lround(m) : std::lround(m / 10.0f) * 10) + " m";
}

// Where the bus is along a polyline: the leg it is nearest to, the metres along, and how far off.
struct Place {
    std::size_t leg = 0;
    float along = 0.0f;
    float off = std::numeric_limits<float>::max();
};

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
    const glm::vec2 in = glm::normalize(line[k] - line[k - 1]);
    const glm::vec2 out = glm::normalize(line[k + 1] - line[k]);
    const float side = glm::dot(out, glm::vec2(in.y, -in.x));
    return side > kTurning ? 1 : side < -kTurning ? -1 : 0;
}

}  // namespace

std::string TurnCue::Words(const std::vector<cl::Vec3>& points, cl::Vec3 at, const std::string& stop, float reach,
                           float offRoute) {
    std::vector<glm::vec2> line;
    for (const cl::Vec3& p : points)
        if (line.empty() || glm::length(Ground(p) - line.back()) > 1e-3f) line.push_back(Ground(p));
    if (line.size() < 2) return stop + " here";
    std::vector<float> start{0.0f};
    for (std::size_t i = 1; i < line.size(); ++i) start.push_back(start.back() + glm::length(line[i] - line[i - 1]));
    const Place place = Nearest(line, start, Ground(at));
    if (place.off > offRoute) return "Off the route: see the map";
    for (std::size_t k = place.leg + 1; k + 1 < line.size(); ++k) {
        const int turn = TurnAt(line, k);
        if (turn == 0) continue;
        const float ahead = start[k] - place.along;
        if (ahead > reach) return "Straight on for " + Metres(ahead);
        const std::string way = turn > 0 ? "Turn right" : "Turn left";
        return ahead < kNow ? way + " now" : way + " in " + Metres(ahead);
    }
    const float ahead = start.back() - place.along;
    if (ahead > reach) return "Straight on for " + Metres(ahead);
    return ahead < kHere ? stop + " here" : stop + " in " + Metres(ahead);
}

std::vector<cl::Vec3> TurnCue::ShownStretch(std::string& stop) const {
    const auto level = static_cast<std::size_t>(MainMenu::LevelNumber);
    const auto shown = [level](const std::vector<cl::Ref<cl::GameObject>>& marks) {
        return level < marks.size() && marks[level] && marks[level]->activeInHierarchy();
    };
    if (level >= routes.size() || !routes[level]) return {};
    const RoutePath& route = *routes[level];
    std::size_t first = 0, last = 0;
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
    return out;
}

void TurnCue::Update() {
    std::string stop;
    const std::vector<cl::Vec3> stretch =
        bus && !(waitFor && waitFor->activeInHierarchy()) ? ShownStretch(stop) : std::vector<cl::Vec3>{};
    SetShown(display, !stretch.empty());
    if (stretch.empty() || !text) return;
    std::string words = Words(stretch, bus->transform().position(), stop, reach, offRoute);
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
