/*
 * Derives world matrices, rotations and scales from local values through the parent chain, and
 * turns world positions and rotations back into local ones. World reads with a parent go through
 * Current(), which brings the ancestors up to date first and then reuses or rebuilds the cached
 * World. Setters end in a local setter that only raises version_, so nothing is recomputed until
 * the next read.
 */
#include "platform/Transform.hpp"

#include <atomic>

#include "platform/GameObject.hpp"

namespace cl {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

const Transform::World& Transform::Current() const {
    const Transform* p = parent();
    const World* up = p ? &p->Current() : nullptr;
    World& w = world_;
    // A rebuilt parent has a new stamp, so a change anywhere above arrives here link by link.
    // Comparing the parent pointer also catches a move to another parent.
    if (w.stamp != 0 && w.version == version_ && w.parent == p && w.parentStamp == (up ? up->stamp : 0)) return w;
    const Mat4 local =
        glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
    w.matrix = up ? up->matrix * local : local;
    w.rotation = up ? up->rotation * localRotation_ : localRotation_;
    w.scale = up ? up->scale * localScale_ : localScale_;
    static std::atomic<std::uint64_t> stamps{0};
    w.stamp = stamps.fetch_add(1, std::memory_order_relaxed) + 1;
    w.version = version_;
    w.parent = p;
    w.parentStamp = up ? up->stamp : 0;
    return w;
}

Mat4 Transform::LocalToWorld() const { return Current().matrix; }

// The transform's own rotation and scale do not move its origin, so the parent's matrix is enough.
Vec3 Transform::position() const {
    if (const Transform* p = parent()) return Vec3(p->Current().matrix * glm::vec4(localPosition_, 1.0f));
    return localPosition_;
}

Quat Transform::rotation() const {
    if (const Transform* p = parent()) return p->Current().rotation * localRotation_;
    return localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (const Transform* p = parent()) return p->Current().scale * localScale_;
    return localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    if (const Transform* p = parent())
        SetLocalPosition(Vec3(glm::inverse(p->LocalToWorld()) * glm::vec4(world, 1.0f)));
    else
        SetLocalPosition(world);
}

void Transform::SetRotation(const Quat& world) {
    if (const Transform* p = parent())
        SetLocalRotation(glm::normalize(glm::inverse(p->rotation()) * world));
    else
        SetLocalRotation(glm::normalize(world));
}

// Adds up the versions along the chain: 3, 1 and 4 give 8, and moving the topmost object then
// gives 9.
std::uint64_t Transform::WorldVersion() const {
    // Up through the objects themselves: physics asks this of every collider every step.
    std::uint64_t v = version_;
    for (const GameObject* o = owner_.parent(); o; o = o->parent()) v += o->transform().version_;
    return v;
}

}  // namespace cl
