/*
 * Moves an object along a list of waypoints by a distance budget of speed times frame time. Update
 * spends the budget on one waypoint after another, writes the position once at the end, and passes
 * the last direction walked to Face. The index of the next waypoint carries over between frames,
 * and wraps to zero when looping.
 */
#include "platform/walker/WaypointWalker.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Math.hpp"

namespace cl {

namespace {

// Closer than this counts as there, so float sums of frame steps do not leave a waypoint a hair short.
constexpr float kArrived = 1e-4f;

}  // namespace

void WaypointWalker::Update() {
    if (path.empty() || finished()) return;
    // The negated comparison also catches NaN, which would otherwise spread into the position.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        if (!warned_) {
            engine().log().Warn("WaypointWalker on '" + gameObject().Path() + "' has speed " + std::to_string(speed) +
                                "; it stands still");
            warned_ = true;
        }
        return;
    }
    // Budget left over at a waypoint goes towards the next: with a step of 0.5 and a waypoint 0.2
    // away, 0.3 remains.
    float step = speed * engine().time().deltaTime;
    Vec3 at = transform().position();
    Vec3 heading(0.0f);
    // Each waypoint is visited at most once a frame, so a loop of waypoints in one spot cannot spin.
    for (std::size_t visits = 0; visits < path.size() && step > 0.0f && !finished(); ++visits) {
        GameObject* waypoint = path[next_].get();
        if (!waypoint) {
            if (!warned_) {
                engine().log().Warn("WaypointWalker on '" + gameObject().Path() + "': waypoint " +
                                    std::to_string(next_) + " is missing; skipped");
                warned_ = true;
            }
        } else {
            const Vec3 to = waypoint->transform().position() - at;
            const float distance = glm::length(to);
            if (distance > step + kArrived) {
                heading = to;
                // Division is safe from zero because the distance exceeds a positive step here.
                at += to * (step / distance);
                break;
            }
            if (distance > kArrived) heading = to;
            at += to;
            step = std::max(0.0f, step - distance);
        }
        ++next_;
        if (loop && next_ >= path.size()) next_ = 0;
    }
    transform().SetPosition(at);
    if (rotateTowards) Face(heading);
}

void WaypointWalker::Face(const Vec3& direction) {
    // With no horizontal direction, as when standing still or moving straight up, the current
    // rotation is kept.
    if (direction.x * direction.x + direction.z * direction.z < kArrived * kArrived) return;
    // Taking x before z makes yaw 0 face +z and yaw 90 face +x.
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    transform().SetRotation(QuatFromEuler(Vec3(0.0f, yaw, 0.0f)));
}

void WaypointWalker::Describe(TypeBuilder<WaypointWalker>& t) {
    t.Field("path", &WaypointWalker::path)
        .Field("speed", &WaypointWalker::speed)
        .Field("loop", &WaypointWalker::loop)
        .Field("rotateTowards", &WaypointWalker::rotateTowards);
}

void RegisterWalkerTypes(Registry& r) { r.Register<WaypointWalker>(); }

}  // namespace cl
