/*
 * Connects colliders and bodies to the engine's physics system: enabling a component registers it,
 * disabling withdraws it, and without a physics system both do nothing.
 */
#include "platform/physics/Physics.hpp"

#include "platform/Engine.hpp"

namespace cl {

// The walk starts at the collider's own object, so a body there wins over one on a parent.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (auto* p = engine().physics()) p->Register(*this);
}
void Collider::OnDisable() {
    if (auto* p = engine().physics()) p->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (auto* p = engine().physics()) p->Register(*this);
}
void Rigidbody::OnDisable() {
    if (auto* p = engine().physics()) p->Unregister(*this);
}

// Physics overwrites velocity_ after each step, so the flag marks this value as set by code.
// velocity() returns it at once.
void Rigidbody::SetVelocity(const Vec3& v) {
    velocity_ = v;
    velocityOverride_ = true;
}
void Rigidbody::SetAngularVelocity(const Vec3& v) {
    angularVelocity_ = v;
    angularOverride_ = true;
}
// Goes through the setters so that both override flags are raised along with the zeros.
void Rigidbody::Sleep() {
    SetVelocity(Vec3(0.0f));
    SetAngularVelocity(Vec3(0.0f));
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("isTrigger", &BoxCollider::isTrigger).Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
}

void RegisterPhysicsTypes(Registry& r) {
    r.Register<BoxCollider>();
    r.Register<Rigidbody>();
}

}  // namespace cl
