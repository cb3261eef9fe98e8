/*
 * Casts a wheel's suspension ray through the collision world and reports the nearest solid thing
 * it meets. castRay hands a RoadOnly callback to Bullet's rayTest; while candidates are being
 * filtered, the callback measures boxes itself and declines them, so only other shapes reach
 * Bullet's narrow phase. That leaves two results, the nearest box and Bullet's nearest hit, and
 * castRay returns whichever lies closer to the ray's start.
 */
#include "platform/vehicle/WheelRaycaster.hpp"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {

// The broadphase hands every object whose bounds the ray crosses to needsCollision; boxes
// are measured there and the rest is left to Bullet.
class RoadOnly : public btCollisionWorld::ClosestRayResultCallback {
public:
    RoadOnly(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis_(chassis) {}

    // Filtering doubles as measuring here: a box is recorded through Measure and then refused, so
    // Bullet does not test it again. The method is const in Bullet's interface, which is why the
    // box results are mutable.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &chassis_ || !o->hasContactResponse()) return false;
        // The base check applies the collision group and mask, so it has to pass before a box may
        // be measured.
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            Measure(*o, o->getWorldTransform(), static_cast<const btBoxShape&>(*shape));
            return false;
        }
        // A compound is measured here only when every child is a box; a single other child sends
        // the whole shape to Bullet.
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            bool allBoxes = true;
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                allBoxes = allBoxes && compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
            if (allBoxes) {
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    Measure(*o, o->getWorldTransform() * compound.getChildTransform(i),
                            static_cast<const btBoxShape&>(*compound.getChildShape(i)));
                return false;
            }
        }
        return true;
    }

    // The nearest box met, as a fraction of the ray; 2 when none.
    mutable btScalar boxFraction = 2.0f;
    mutable btVector3 boxNormal{0, 1, 0};
    mutable const btCollisionObject* boxObject = nullptr;

private:
    // Slab test in the box's own frame. The pose is rigid, so fractions along the local ray equal
    // those along the world ray. With a half height of 0.5, a start at y = 1.5 and a direction of
    // -2, the y slab gives enter 0.5 and leave 1, a hit halfway along.
    void Measure(const btCollisionObject& o, const btTransform& pose, const btBoxShape& box) const {
        const btTransform inverse = pose.inverse();
        const btVector3 from = inverse * m_rayFromWorld;
        const btVector3 dir = inverse.getBasis() * (m_rayToWorld - m_rayFromWorld);
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar enter = -1e30f, leave = 1e30f;
        int axis = 0;
        for (int a = 0; a < 3; ++a) {
            // A ray parallel to this pair of faces would divide by nearly zero; it either misses
            // outright or the axis sets no limit.
            if (std::abs(dir[a]) < 1e-9f) {
                if (from[a] < -half[a] || from[a] > half[a]) return;
                continue;
            }
            btScalar t1 = (-half[a] - from[a]) / dir[a];
            btScalar t2 = (half[a] - from[a]) / dir[a];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                axis = a;
            }
            leave = std::min(leave, t2);
        }
        // Rejects a ray that misses the box, has the box wholly behind it, or ends before reaching
        // it.
        if (enter > leave || leave < 0.0f || enter > 1.0f) return;
        // A ray that starts inside a box is stopped at once.
        const btScalar at = std::max(enter, btScalar(0));
        if (at >= boxFraction) return;
        // The face entered looks against the ray on the last axis crossed; a start inside has no
        // such face, so the reversed ray direction serves as the normal.
        btVector3 local(0, 0, 0);
        local[axis] = dir[axis] > 0 ? -1.0f : 1.0f;
        boxFraction = at;
        boxNormal =
            enter >= 0.0f ? (pose.getBasis() * local).normalized() : -(m_rayToWorld - m_rayFromWorld).normalized();
        boxObject = &o;
    }

    const btCollisionObject& chassis_;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    RoadOnly ray(from, to, chassis_);
    world_.rayTest(from, to, ray);
    const bool other = ray.hasHit();
    if (!other && !ray.boxObject) return nullptr;
    // Both fractions run along the same ray and compare directly; a tie goes to the box.
    if (ray.boxObject && (!other || ray.boxFraction <= ray.m_closestHitFraction)) {
        result.m_distFraction = ray.boxFraction;
        result.m_hitPointInWorld = from.lerp(to, ray.boxFraction);
        result.m_hitNormalInWorld = ray.boxNormal;
        return const_cast<btCollisionObject*>(ray.boxObject);
    }
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace cl
