/*
 * Keeps the camera on the line from pivot to its scene position, at the shorter of the swept clear
 * distance and the distance regained since the last frame.
 */
#include "level/ChaseCamera.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"

namespace coachline {

// Kept before LateUpdate starts overwriting the local position.
void ChaseCamera::Awake() { wanted_ = transform().localPosition(); }

void ChaseCamera::LateUpdate() {
    const cl::Transform* parent = transform().parent();
    cl::PhysicsSystem* physics = engine().physics();
    const cl::Vec3 out = wanted_ - pivot;
    const float full = glm::length(out);
    if (!parent || !physics || full <= 0.0f) return;
    const cl::Mat4 toWorld = parent->LocalToWorld();
    const cl::Vec3 from = cl::Vec3(toWorld * glm::vec4(pivot, 1.0f));
    const cl::Vec3 to = cl::Vec3(toWorld * glm::vec4(wanted_, 1.0f));
    // The sweep's result scales the full distance: 0.5 of 8 metres leaves 4.
    const float clear = full * physics->SweepStatic(from, to, radius);
    // Unscaled time keeps the return speed independent of the game's time scale.
    const float back = distance_ < 0.0f ? full : distance_ + returnSpeed * engine().time().unscaledDeltaTime;
    distance_ = std::min(clear, back);
    transform().SetLocalPosition(pivot + out * (distance_ / full));
}

void ChaseCamera::Describe(cl::TypeBuilder<ChaseCamera>& t) {
    t.Field("pivot", &ChaseCamera::pivot)
        .Field("radius", &ChaseCamera::radius)
        .Field("returnSpeed", &ChaseCamera::returnSpeed);
}

}  // namespace coachline
