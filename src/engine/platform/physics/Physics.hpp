#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Registry.hpp"

namespace cl {

class Rigidbody;

// A collision shape of an object. Disabling it (or its object) ends its contacts
// silently: no exit event follows.
class Collider : public Component {
public:
    bool isTrigger = false;
    // The body this collider moves with: on its own object or the nearest parent's.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Owned by the physics system while the collider is registered.
    void* physicsHandle = nullptr;
};

class BoxCollider : public Collider {
public:
    static constexpr const char* TypeName = "BoxCollider";
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    static void Describe(TypeBuilder<BoxCollider>& t);
};

// A body physics moves. The physics system reads these fields before every step, so
// scripts just assign them (`drag = 2.5f`, `isKinematic = true`).
class Rigidbody : public Component {
public:
    static constexpr const char* TypeName = "Rigidbody";
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;

    Vec3 velocity() const { return velocity_; }
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetVelocity(const Vec3& v);
    void SetAngularVelocity(const Vec3& v);
    // Stops the body where it stands (teleports use it).
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Rigidbody>& t);

    void* physicsHandle = nullptr;
    // Written by the physics system after each step.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool velocityOverride_ = false;
    bool angularOverride_ = false;
};

// The physics world behind the engine. Events are buffered during a step and handed to
// Engine::Dispatch* after it, on the main thread.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void Step(float dt) = 0;
    virtual void Register(Collider& c) = 0;
    virtual void Unregister(Collider& c) = 0;
    virtual void Register(Rigidbody& rb) = 0;
    virtual void Unregister(Rigidbody& rb) = 0;
    virtual void IgnoreCollision(Collider& a, Collider& b, bool ignore) = 0;
    // How far a sphere of `radius` can travel from `from` towards `to` through the fixed solids
    // (boxes with no body, not triggers) before it touches one, as a fraction of the way: 1 when
    // nothing stands between, and for a sweep of no length or no radius; 0 when it starts inside
    // a solid. Bodies, moving or kinematic, never stop it: a camera keeps clear of the world, not
    // of traffic. What code moved since the last step is where that step left it.
    virtual float SweepStatic(const Vec3& from, const Vec3& to, float radius) {
        (void)from, (void)to, (void)radius;
        return 1.0f;
    }
};

// The Bullet world.
std::unique_ptr<PhysicsSystem> CreateBulletPhysics(Engine& engine);

void RegisterPhysicsTypes(Registry& r);

}  // namespace cl
