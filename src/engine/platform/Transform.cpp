/*
 * Derives world placement from local values by climbing the owners' parent chain on each call.
 * Nothing is cached, so a parent's move shows at the next read. World setters convert into the
 * parent's space and store through the local setters, which also raise the version.
 */
#include "platform/Transform.hpp"

#include "platform/GameObject.hpp"

namespace cl {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::LocalToWorld() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* p = parent()) return p->LocalToWorld() * m;
    return m;
}

Vec3 Transform::position() const {
    if (const Transform* p = parent()) return Vec3(p->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
    return localPosition_;
}

Quat Transform::rotation() const {
    if (const Transform* p = parent()) return p->rotation() * localRotation_;
    return localRotation_;
}

// Multiplies scales per axis and ignores rotation: parent 2 and local 3 give 6. Under a rotated
// parent with uneven scale, LocalToWorld can hold shear that this vector cannot express.
Vec3 Transform::lossyScale() const {
    if (const Transform* p = parent()) return p->lossyScale() * localScale_;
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

// Versions only grow, so under the same parents one change anywhere raises the sum: 3 here plus 2
// above is 5, then 6 after the parent moves.
std::uint64_t Transform::WorldVersion() const {
    std::uint64_t v = version_;
    for (const Transform* p = parent(); p; p = p->parent()) v += p->version_;
    return v;
}

}  // namespace cl
