#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Object.hpp"
#include "platform/physics/Physics.hpp"

namespace cl {

class Engine;

// The PhysicsSystem over a Bullet discrete dynamics world. Each Rigidbody is one btRigidBody
// whose compound shape holds the solid boxes of its object and of its children; every
// trigger, and every box with no body above it, is a collision object of its own. Events
// come from the narrow phase's contact manifolds, compared with the previous step's.
class BulletPhysics : public PhysicsSystem {
public:
    explicit BulletPhysics(Engine& engine);
    ~BulletPhysics() override;

    void Step(float dt) override;
    void Register(Collider& c) override;
    void Unregister(Collider& c) override;
    void Register(Rigidbody& rb) override;
    void Unregister(Rigidbody& rb) override;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore) override;
    float SweepStatic(const Vec3& from, const Vec3& to, float radius) override;

    // For kits that drive a body through Bullet itself (the vehicle kit's raycast vehicle).
    btDiscreteDynamicsWorld& world() { return *world_; }
    // The Bullet body of a registered Rigidbody; null while it is not registered.
    btRigidBody* BulletBody(const Rigidbody& rb) const;
    // Where the body's centre of mass sits in its object's unscaled frame.
    Vec3 CenterOfMass(const Rigidbody& rb) const;

    struct BodyEntry;

    // One registered box collider.
    struct ColliderEntry {
        Collider* collider = nullptr;
        Ref<Collider> ref;
        BoxCollider* box = nullptr;
        std::uint32_t serial = 0;
        std::size_t index = 0;      // in colliders_
        BodyEntry* body = nullptr;  // the registered body it moves with, if any
        bool trigger = false;       // as last attached
        bool moved = false;         // a body-less box that code has moved since it registered
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btCollisionObject> object;  // own object: triggers and body-less boxes
        int group = 0;
        int mask = 0;
        std::uint64_t version = 0;                           // world version of its transform when last placed
        std::uint64_t relVersion = 0;                        // body members: version relative to the body's object
        Vec3 size{std::numeric_limits<float>::quiet_NaN()};  // unlike any size, until first placed
        Vec3 center{0.0f};
        Vec3 half{0.0f};  // of the current shape
        bool member() const { return body && !trigger; }
    };

    // One registered Rigidbody.
    struct BodyEntry {
        Rigidbody* rb = nullptr;
        Ref<Rigidbody> ref;
        std::size_t index = 0;  // in bodies_
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::vector<ColliderEntry*> members;  // compound child i is members[i]
        std::vector<ColliderEntry*> triggers;
        Vec3 com{0.0f};  // centre of mass in the object's unscaled frame
        Vec3 scale{1.0f};
        std::uint64_t version = 0;
        bool inWorld = false;
        bool kinematic = false;
        bool gravity = true;
        bool freeze = false;
        float mass = 1.0f;
        float drag = -1.0f;  // as applied, with the step length it was converted for
        float angularDrag = -1.0f;
        float dampedStep = 0.0f;
        bool dirty = false;  // members changed: rebuild the compound before the next step
        bool warnedMass = false;
        bool warnedDrag = false;
        btVector3 preVelocity{0, 0, 0};
    };

private:
    struct Contact {
        std::uint64_t key = 0;
        ColliderEntry* a = nullptr;  // lower serial
        ColliderEntry* b = nullptr;
        btVector3 point{0, 0, 0};
    };
    struct Event {
        enum class Kind { Enter, Exit, Collide } kind = Kind::Enter;
        Ref<Collider> a;  // the trigger, for trigger events
        Ref<Collider> b;
        std::uint32_t serialA = 0;
        std::uint32_t serialB = 0;
        Vec3 point{0.0f};
        Vec3 velocityA{0.0f};
        Vec3 velocityB{0.0f};
    };
    struct IgnoredPair {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    class PairFilter;

    void Attach(ColliderEntry& e);
    void Detach(ColliderEntry& e);
    void Place(ColliderEntry& e);
    bool UpdateShape(ColliderEntry& e, const Vec3& half);
    void Readd(btCollisionObject& o, int group, int mask);
    void PromoteMoved(ColliderEntry& e);
    void ForgetPairs(const ColliderEntry& e);

    BodyEntry* BodyOf(const Collider& c) const;
    void Adopt(BodyEntry& b);
    void Rebuild(BodyEntry& b);
    void PoseFromTransform(BodyEntry& b);
    void ApplyMode(BodyEntry& b);
    void ApplySettings(BodyEntry& b, float dt);
    void UpdateMass(BodyEntry& b);
    float SafeMass(BodyEntry& b);
    void Configure(ColliderEntry& e);
    void ClearPair(btCollisionObject* a, btCollisionObject* b);

    void SyncColliders();
    void SyncBodies(float dt);
    void WriteBack();
    void Settle();
    void CollectContacts();
    void Dispatch();
    bool Live(const Ref<Collider>& c, std::uint32_t serial) const;

    void RefreshIgnores();
    void DropIgnoresOf(btCollisionObject* o);
    btCollisionObject* ObjectOf(const ColliderEntry& e) const;
    static ColliderEntry* Resolve(const btCollisionObject* o, int childIndex);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<ColliderEntry*> settling_;  // awake for one step so resting neighbours are seen
    std::vector<Contact> touching_;         // after the last step, sorted by key
    std::vector<Contact> scratch_;
    std::vector<Event> events_;
    std::vector<IgnoredPair> ignored_;
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> appliedIgnores_;
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> wantedIgnores_;
    struct ChildPose {
        Vec3 position;
        Quat rotation;
        float volume;
    };
    std::vector<ChildPose> childPoses_;         // Rebuild's scratch, kept to reuse its memory
    std::unique_ptr<btBoxShape> retiredShape_;  // a replaced shape, alive until nothing holds it
    std::uint32_t nextSerial_ = 1;
};

}  // namespace cl
