/*
 * Start asks physics to ignore contact between this object's own collider and each listed one,
 * reading the list once.
 */
#include "level/IgnoreCollisions.hpp"

#include "platform/Engine.hpp"

namespace coachline {

void IgnoreCollisions::Start() {
    if (ignoreCollisionWith.empty()) return;
    cl::Collider* own = gameObject().GetComponent<cl::Collider>();
    cl::PhysicsSystem* physics = engine().physics();
    // Without an own collider or a physics system there is nothing to pair.
    if (!own || !physics) return;
    for (const auto& other : ignoreCollisionWith)
        if (other) physics->IgnoreCollision(*own, *other, true);
}

void IgnoreCollisions::Describe(cl::TypeBuilder<IgnoreCollisions>& t) {
    t.Field("ignoreCollisionWith", &IgnoreCollisions::ignoreCollisionWith);
}

}  // namespace coachline
