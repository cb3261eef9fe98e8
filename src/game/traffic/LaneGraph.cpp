#include "traffic/LaneGraph.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "level/TrafficSignal.hpp"
#include "roadstops/CrossingArmGuard.hpp"

namespace coachline {
namespace {

using cl::FieldError;
using cl::FieldResult;
using cl::Json;

// Two paths through a junction meet when cars on them would come this close (centre to centre).
constexpr float kConflictGap = 2.4f;
constexpr float kSample = 0.5f;

FieldError At(std::string path, std::string reason) { return FieldError{std::move(path), std::move(reason)}; }

FieldResult ReadPoints(Lane& lane, const Json& v, const std::string& at) {
    if (!v.is_array() || v.size() < 2) return At(at, "expected an array of two or more [x, z] points");
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& p = v[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return At(at + "/" + std::to_string(i), "expected a point [x, z], found " + cl::JsonTypeName(p));
        const cl::Vec2 q(p[0].get<float>(), p[1].get<float>());
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return At(at + "/" + std::to_string(i), "not a finite point");
        if (!lane.points.empty() && glm::length(q - lane.points.back()) < 1e-3f)
            return At(at + "/" + std::to_string(i), "the point repeats the one before it");
        lane.points.push_back(q);
    }
    return {};
}

FieldResult ReadStop(LaneStop& stop, const Json& v, const std::string& at, cl::FieldContext& ctx) {
    if (!v.is_object()) return At(at, "expected a stop object, found " + cl::JsonTypeName(v));
    for (const auto& [key, value] : v.items())
        if (key != "at" && key != "signal" && key != "later" && key != "arm" && key != "clear" && key != "back")
            return At(at + "/" + key, "unknown key '" + key + "'");
    if (!v.contains("at") || !v["at"].is_number()) return At(at, "a stop needs \"at\", metres along its lane");
    stop.at = v["at"].get<float>();
    const bool signal = v.contains("signal"), arm = v.contains("arm");
    if (signal == arm) return At(at, "a stop names either a \"signal\" or an \"arm\"");
    const std::string key = signal ? "signal" : "arm";
    std::string error;
    cl::GameObject* o = ctx.ResolveObject(v[key], error);
    if (!error.empty()) return At(at + "/" + key, error);
    if (!o) return At(at + "/" + key, "a stop needs an object");
    if (signal && !o->GetComponent<TrafficSignal>()) return At(at + "/signal", "object '" + o->name + "' has no TrafficSignal component");
    if (arm && !o->GetComponent<CrossingArmGuard>())
        return At(at + "/arm", "object '" + o->name + "' has no CrossingArmGuard component");
    stop.kind = signal ? LaneStop::Kind::Signal : LaneStop::Kind::Arm;
    stop.holder = o;
    for (auto [number, field] : {std::pair{"later", &LaneStop::later}, {"clear", &LaneStop::clear}, {"back", &LaneStop::back}}) {
        if (!v.contains(number)) continue;
        if (!v[number].is_number() || v[number].get<float>() < 0.0f)
            return At(at + "/" + number, "expected a number of 0 or more, found " + cl::JsonTypeName(v[number]));
        stop.*field = v[number].get<float>();
    }
    return {};
}

FieldResult ReadLane(Lane& lane, const Json& v, const std::string& at, cl::FieldContext& ctx) {
    if (!v.is_object()) return At(at, "expected a lane object, found " + cl::JsonTypeName(v));
    for (const auto& [key, value] : v.items())
        if (key != "points" && key != "speed" && key != "next" && key != "exit" && key != "junction" && key != "stops")
            return At(at + "/" + key, "unknown key '" + key + "'");
    if (!v.contains("points")) return At(at, "a lane needs \"points\"");
    if (auto e = ReadPoints(lane, v["points"], at + "/points")) return e;
    if (v.contains("speed")) {
        if (!v["speed"].is_number() || v["speed"].get<float>() <= 0.0f)
            return At(at + "/speed", "expected a speed above 0 m/s");
        lane.speed = v["speed"].get<float>();
    }
    if (v.contains("next")) {
        const Json& n = v["next"];
        if (!n.is_array()) return At(at + "/next", "expected an array of lane numbers, found " + cl::JsonTypeName(n));
        for (std::size_t i = 0; i < n.size(); ++i) {
            if (!n[i].is_number_integer()) return At(at + "/next/" + std::to_string(i), "expected a lane number");
            lane.next.push_back(n[i].get<int>());
        }
    }
    if (v.contains("exit")) {
        if (!v["exit"].is_boolean()) return At(at + "/exit", "expected true or false");
        lane.exit = v["exit"].get<bool>();
    }
    if (v.contains("junction")) {
        if (!v["junction"].is_number_integer() || v["junction"].get<int>() < 0)
            return At(at + "/junction", "expected a junction number of 0 or more");
        lane.junction = v["junction"].get<int>();
    }
    if (v.contains("stops")) {
        const Json& s = v["stops"];
        if (!s.is_array()) return At(at + "/stops", "expected an array of stops, found " + cl::JsonTypeName(s));
        for (std::size_t i = 0; i < s.size(); ++i) {
            LaneStop stop;
            if (auto e = ReadStop(stop, s[i], at + "/stops/" + std::to_string(i), ctx)) return e;
            lane.stops.push_back(stop);
        }
    }
    return {};
}

// What makes a graph undrivable: a lane leading nowhere, a turn into a lane that is not there,
// a junction that cars can enter and never leave.
FieldResult CheckEnds(const LaneGraph& g) {
    const int count = static_cast<int>(g.lanes.size());
    for (int i = 0; i < count; ++i) {
        const Lane& lane = g.lanes[i];
        const std::string at = "/" + std::to_string(i);
        if (lane.next.empty() && !lane.exit)
            return At(at, "the road has no end: the lane leads to no other lane and is not an exit");
        if (!lane.next.empty() && lane.exit) return At(at + "/exit", "an exit lane leads on to other lanes");
        for (std::size_t k = 0; k < lane.next.size(); ++k)
            if (lane.next[k] < 0 || lane.next[k] >= count || lane.next[k] == i)
                return At(at + "/next/" + std::to_string(k), "no lane " + std::to_string(lane.next[k]) + " to lead to");
        for (std::size_t k = 0; k < lane.stops.size(); ++k)
            if (lane.stops[k].at < 0.0f || lane.stops[k].at > lane.length())
                return At(at + "/stops/" + std::to_string(k) + "/at", "the stop lies off its lane");
    }
    for (int i = 0; i < count; ++i) {
        const int j = g.lanes[i].junction;
        if (j < 0) continue;
        bool leaves = false;
        for (const Lane& l : g.lanes)
            if (l.junction == j)
                leaves = leaves || l.exit || std::any_of(l.next.begin(), l.next.end(), [&](int n) { return g.lanes[n].junction != j; });
        if (!leaves) return At("/" + std::to_string(i), "junction " + std::to_string(j) + " has no exit: no lane in it leads out");
    }
    return {};
}

std::vector<cl::Vec2> Samples(const Lane& lane) {
    std::vector<cl::Vec2> out;
    for (float s = 0.0f; s < lane.length(); s += kSample) out.push_back(lane.PointAt(s));
    out.push_back(lane.points.back());
    return out;
}

bool PathsMeet(const Lane& a, const Lane& b) {
    if (glm::length(a.points.front() - b.points.front()) < 0.5f) return false;  // one queue, one at a time
    if (glm::length(a.points.back() - b.points.back()) < 0.5f) return true;     // into the same lane
    const auto sa = Samples(a), sb = Samples(b);
    for (const cl::Vec2& p : sa)
        for (const cl::Vec2& q : sb)
            if (glm::length(p - q) < kConflictGap) return true;
    return false;
}

}  // namespace

int Lane::SegmentAt(float s, int hint) const {
    const int last = static_cast<int>(points.size()) - 2;
    int i = std::clamp(hint, 0, last);
    while (i > 0 && along[i] > s) --i;
    while (i < last && along[i + 1] < s) ++i;
    return i;
}

cl::Vec2 Lane::PointAt(float s, int* hint) const {
    const int i = SegmentAt(s, hint ? *hint : 0);
    if (hint) *hint = i;
    const float len = along[i + 1] - along[i];
    const float t = std::clamp((s - along[i]) / len, 0.0f, 1.0f);
    return points[i] + (points[i + 1] - points[i]) * t;
}

cl::Vec2 Lane::HeadingAt(float s, int* hint) const {
    const int i = SegmentAt(s, hint ? *hint : 0);
    if (hint) *hint = i;
    return (points[i + 1] - points[i]) / (along[i + 1] - along[i]);
}

float LaneGraph::Project(int index, cl::Vec2 p, float* side) const {
    const Lane& lane = lanes[index];
    float best = 1e30f, at = 0.0f;
    for (std::size_t i = 0; i + 1 < lane.points.size(); ++i) {
        const cl::Vec2 a = lane.points[i], d = lane.points[i + 1] - a;
        const float len = lane.along[i + 1] - lane.along[i];
        const float t = std::clamp(glm::dot(p - a, d) / (len * len), 0.0f, 1.0f);
        const float off = glm::length(p - (a + d * t));
        if (off < best) {
            best = off;
            at = lane.along[i] + t * len;
        }
    }
    if (side) *side = best;
    return at;
}

void LaneGraph::Finish() {
    for (Lane& lane : lanes) {
        lane.along.assign(1, 0.0f);
        for (std::size_t i = 1; i < lane.points.size(); ++i)
            lane.along.push_back(lane.along.back() + glm::length(lane.points[i] - lane.points[i - 1]));
        const cl::Vec2 in = lane.HeadingAt(0.0f), out = lane.HeadingAt(lane.length());
        const float cross = in.x * out.y - in.y * out.x;
        // x east, z north: a positive cross product turns anticlockwise seen from above, to the left.
        lane.turn = std::abs(cross) < 0.3f ? 0 : (cross > 0.0f ? -1 : 1);
        std::sort(lane.stops.begin(), lane.stops.end(), [](const LaneStop& a, const LaneStop& b) { return a.at < b.at; });
    }
    for (std::size_t i = 0; i < lanes.size(); ++i)
        for (int n : lanes[i].next)
            if (n >= 0 && n < static_cast<int>(lanes.size())) lanes[n].previous.push_back(static_cast<int>(i));
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (lanes[i].junction < 0) continue;
        for (std::size_t k = 0; k < lanes.size(); ++k)
            if (k != i && lanes[k].junction == lanes[i].junction && PathsMeet(lanes[i], lanes[k]))
                lanes[i].conflicts.push_back(static_cast<int>(k));
    }
}

cl::FieldResult ReadLaneGraph(LaneGraph& out, const Json& v, cl::FieldContext& ctx) {
    if (!v.is_array()) return At("", "expected an array of lanes, found " + cl::JsonTypeName(v));
    LaneGraph g;
    g.lanes.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        if (auto e = ReadLane(g.lanes[i], v[i], "/" + std::to_string(i), ctx)) return e;
    g.Finish();
    if (auto e = CheckEnds(g)) return e;
    out = std::move(g);
    return {};
}

}  // namespace coachline
