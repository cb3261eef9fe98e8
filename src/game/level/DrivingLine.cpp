#include "level/DrivingLine.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace coachline {

namespace {

// Rounding the route's corners. A bus's arc is wider than a lane's corner, so it swings out
// before a turn, as a bus driver does, until its arc passes no more than the cut inside the
// lane's corner. Traffic keeps right: a right turn hugs the kerb and may cut little, while a
// left turn has the crossing road's lanes inside it and only has to miss their stop lines.
constexpr float kSharpTurn = 0.26f;  // radians; gentler kinks are left to the steering
constexpr float kTurnRadius = 15.0f;
// A right turn may cut as far inside as leaves the bus's side half a metre from the kerb's corner,
// 3 m beyond the lane's: every metre cut is one the coach need not swing out over the other way.
constexpr float kMaxCutRight = 2.7f, kMaxCutLeft = 5.0f;
constexpr float kMaxSwingRight = 4.0f, kMaxSwingLeft = 1.0f;
constexpr float kSwingHold = 3.0f;      // m before a turn's arc the swing is held
constexpr float kSwingRampIn = 25.0f;   // m over which the bus eases out before it
constexpr float kSwingRampOut = 10.0f;  // ... and back into its lane after it, as soon as it is round
constexpr float kSampleStep = 2.0f;

// Turns a level vector by `angle` radians towards its right.
cl::Vec3 TurnRight(cl::Vec3 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Nearest path length on `line` to `p`.
float LengthAlong(const std::vector<cl::Vec3>& line, cl::Vec3 p) {
    float best = std::numeric_limits<float>::infinity(), at = 0.0f, walked = 0.0f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const cl::Vec3 d = Flat(line[i + 1] - line[i]);
        const float len = glm::length(d);
        const float t = len > 1e-4f ? std::clamp(glm::dot(Flat(p - line[i]), d) / (len * len), 0.0f, 1.0f) : 0.0f;
        const float distance = glm::length(Flat(p - line[i]) - d * t);
        if (distance < best) {
            best = distance;
            at = walked + t * len;
        }
        walked += len;
    }
    return at;
}

}  // namespace

DrivingLine DrivingLine::RoundCorners(std::vector<cl::Vec3> raw, int pick, int drop) {
    const cl::Vec3 pickPoint = raw[pick], dropPoint = raw[drop];
    raw.erase(std::unique(raw.begin(), raw.end(),
                          [](const cl::Vec3& a, const cl::Vec3& b) { return glm::length(Flat(b - a)) < 1e-3f; }),
              raw.end());
    const int n = static_cast<int>(raw.size());
    DrivingLine out;
    if (n < 2) return out;
    std::vector<cl::Vec3> dir(n - 1);
    std::vector<float> len(n - 1), at(n, 0.0f);
    for (int j = 0; j + 1 < n; ++j) {
        const cl::Vec3 d = Flat(raw[j + 1] - raw[j]);
        len[j] = glm::length(d);
        dir[j] = d / len[j];
        at[j + 1] = at[j] + len[j];
    }
    struct Corner {
        float turn = 0.0f, side = 0.0f, radius = 0.0f, tangent = 0.0f, swing = 0.0f;
    };
    std::vector<Corner> corner(n);
    for (int i = 1; i + 1 < n; ++i) {
        const float turn = std::acos(std::clamp(glm::dot(dir[i - 1], dir[i]), -1.0f, 1.0f));
        if (turn < kSharpTurn) continue;
        Corner& c = corner[i];
        c.turn = turn;
        c.side = glm::dot(dir[i], RightOf(dir[i - 1])) > 0.0f ? 1.0f : -1.0f;
        const float half = std::tan(0.5f * std::min(turn, 3.0f));
        c.tangent = std::min(kTurnRadius * half, 0.45f * std::min(len[i - 1], len[i]));
        c.radius = c.tangent / half;
        // Both legs moved out by `swing` take the arc swing / cos(turn / 2) further from the inside.
        const bool right = c.side > 0.0f;
        const float cosHalf = std::cos(0.5f * turn);
        const float needed = c.radius * (1.0f - cosHalf) - (right ? kMaxCutRight : kMaxCutLeft) * cosHalf;
        c.swing = std::clamp(needed, 0.0f, right ? kMaxSwingRight : kMaxSwingLeft) * (right ? 1.0f : -1.0f);
    }
    // How far left of the raw line the bus runs at raw path length x (negative: right).
    const auto swingAt = [&](float x) {
        float e = 0.0f;
        for (int i = 1; i + 1 < n; ++i) {
            if (corner[i].swing == 0.0f) continue;
            const bool after = x > at[i];
            const float beyond = std::abs(x - at[i]) - corner[i].tangent - (after ? 0.0f : kSwingHold);
            const float ramp = after ? kSwingRampOut : kSwingRampIn;
            const float here = corner[i].swing * std::clamp(1.0f - beyond / ramp, 0.0f, 1.0f);
            if (std::abs(here) > std::abs(e)) e = here;
        }
        return e;
    };
    const auto onLeg = [&](int j, float x) {
        const cl::Vec3 p = raw[j] + (raw[j + 1] - raw[j]) * ((x - at[j]) / len[j]);
        return p - RightOf(dir[j]) * swingAt(x);
    };
    const auto arc = [&](int i) {
        const Corner& c = corner[i];
        const float e = swingAt(at[i]);
        // Where the two swung-out legs meet, then the arc tangent to both.
        const cl::Vec3 p1 = raw[i] - RightOf(dir[i - 1]) * e, p2 = raw[i] - RightOf(dir[i]) * e;
        const cl::Vec3 d1 = dir[i - 1], d2 = dir[i];
        const float cross = d1.x * d2.z - d1.z * d2.x;
        const cl::Vec3 w = p2 - p1;
        const float t = std::abs(cross) > 1e-6f ? (w.x * d2.z - w.z * d2.x) / cross : 0.0f;
        const cl::Vec3 meet = p1 + d1 * t;
        const cl::Vec3 start = meet - d1 * c.tangent;
        const cl::Vec3 centre = start + RightOf(d1) * (c.side * c.radius);
        const int steps = std::max(2, static_cast<int>(std::ceil(c.radius * c.turn / kSampleStep)));
        for (int k = 0; k <= steps; ++k)
            out.points.push_back(centre + TurnRight(start - centre, c.side * c.turn * k / steps));
    };
    for (int j = 0; j + 1 < n; ++j) {
        if (corner[j].turn > 0.0f) arc(j);
        const float from = at[j] + corner[j].tangent, to = at[j + 1] - corner[j + 1].tangent;
        for (float x = corner[j].turn > 0.0f ? from + kSampleStep : from; x < to - 0.5f * kSampleStep; x += kSampleStep)
            out.points.push_back(onLeg(j, x));
        if (j + 2 == n) out.points.push_back(onLeg(j, at[n - 1]));
    }
    out.pickAt = LengthAlong(out.points, pickPoint);
    out.dropAt = LengthAlong(out.points, dropPoint);
    return out;
}

}  // namespace coachline
