/*
 * Runs the engine's colliders and rigidbodies in a Bullet world. A solid box on a rigidbody
 * becomes a child of that body's compound shape, while a trigger or a box without a body gets a
 * collision object of its own; Attach and Detach move a box between the two. Step copies changed
 * transforms and settings into Bullet, advances it once, writes the poses back, and compares the
 * pairs now touching with those of the step before to raise enter, exit and collision events.
 * Components reach their entries through `physicsHandle`, and the entries, shapes and Bullet
 * objects point at each other raw, so the order of teardown matters.
 */
#include "platform/physics/BulletPhysics.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.hpp"

namespace cl {

namespace {

// Broadphase groups. Boxes that never move, and triggers with no body, see only what moves,
// so a level's hundreds of statics cost nothing against its triggers.
enum Group : int {
    kDynamic = 1,
    kStatic = 2,
    kKinematic = 4,
    kMovedStatic = 8,  // a body-less box code or animation has moved
    kTrigger = 16,
    kMovedTrigger = 32,
    kBodyTrigger = 64,
    // The sum of the seven bits above: 1 + 2 + 4 + 8 + 16 + 32 + 64. A new group must be added
    // here too, or the masks built from it will miss that group.
    kAllGroups = 127,
};

// PairFilter asks both sides, so a pair is dropped as soon as one mask lacks the other's group. A
// kDynamic body accepts every group, and a kStatic box accepts kDynamic, so they meet; a kTrigger
// accepts neither kStatic nor kTrigger, so those pairs are never formed.
int MaskOf(int group) {
    switch (group) {
        case kStatic:
            return kDynamic | kBodyTrigger;
        case kKinematic:
        case kMovedStatic:
            return kDynamic | kTrigger | kMovedTrigger | kBodyTrigger;
        case kTrigger:
            return kDynamic | kKinematic | kMovedStatic | kMovedTrigger | kBodyTrigger;
        case kMovedTrigger:
            return kAllGroups & ~kStatic;
        default:
            return kAllGroups;
    }
}

// What a Bullet object's user pointer is.
constexpr int kColliderKind = 1;
// Kept in the object's user index, it tells Owner and Resolve which entry type the untyped user
// pointer may be cast to. Set both together on every object put in the world.
constexpr int kBodyKind = 2;

constexpr float kFriction = 0.6f;
// Half of a 1 mm side, the least thickness a box gets along any axis.
constexpr float kMinHalfExtent = 0.0005f;
// A pair starts touching at this distance and keeps touching up to kKeepDistance, so a
// box resting on the ground does not flicker in and out of contact.
constexpr float kTouchDistance = 0.005f;
constexpr float kKeepDistance = 0.02f;
// The classic engine lets bodies sleep only when nearly still.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
const btVector3 kGravity(0, -9.81f, 0);

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's quaternion takes w last and the engine's Quat takes it first, hence the different
// argument order here and in the conversion back.
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Turns a full side into a usable half extent: -2 gives 1, so mirrored scales work, while 0, NaN
// and infinity give kMinHalfExtent.
float SafeHalf(float v) { return std::isfinite(v) ? std::max(std::abs(v) * 0.5f, kMinHalfExtent) : kMinHalfExtent; }

Vec3 HalfExtents(const Vec3& size, const Vec3& scale) {
    const Vec3 s = size * scale;
    return {SafeHalf(s.x), SafeHalf(s.y), SafeHalf(s.z)};
}

std::unique_ptr<btBoxShape> MakeBox(const Vec3& half) {
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet's margin sits inside the box; a thin box needs a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // For a half extent of 0.05 this gives 0.025 rather than Bullet's default of 0.04, so the
    // margin leaves some core in the box.
    box->setMargin(std::min(CONVEX_DISTANCE_MARGIN, smallest * 0.5f));
    return box;
}

// Bullet damps by (1 - d)^dt; the classic engine divides by (1 + drag * dt) each step.
float DampingFor(float drag, float dt) {
    // No drag needs no damping, and a step of zero would divide by zero below.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02 the step keeps 1 /
    // 1.02 = 0.980 of the speed; raised to the power 50 that is 0.372, so d is about 0.628. The
    // result depends on dt, so it has to be worked out again when the step changes.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

std::string VecText(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    // Keeps the order of what remains, which matters for a body's members: their position in the
    // list is their child index in the compound.
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// The group test plus: the parts of one body never pair with each other.
class BulletPhysics::PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // A trigger's own object counts as part of its body through its entry, so it never pairs
        // with that body. Two boxes without a body both have a null owner, and null must not count
        // as the same body. The entry's `body` is read when Bullet forms the pair, so it must be
        // set before the object enters the world.
        const BodyEntry* b0 = Owner(static_cast<const btCollisionObject*>(p0->m_clientObject));
        return !b0 || b0 != Owner(static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    static const BodyEntry* Owner(const btCollisionObject* o) {
        if (o->getUserIndex() == kBodyKind) return static_cast<const BodyEntry*>(o->getUserPointer());
        if (o->getUserIndex() == kColliderKind) return static_cast<const ColliderEntry*>(o->getUserPointer())->body;
        return nullptr;
    }
};

// The world keeps raw pointers to the dispatcher, broadphase, solver and configuration, and the
// pair cache keeps one to the filter, so all of them must live as long as the world uses them.
BulletPhysics::BulletPhysics(Engine& engine)
    : engine_(engine),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      filter_(std::make_unique<PairFilter>()),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(kGravity);
    // Statics sleep and are never refreshed by Bullet; what we move we refresh ourselves.
    world_->setForceUpdateAllAabbs(false);
}

BulletPhysics::~BulletPhysics() {
    // Objects leave the world while both still exist. The component is reached through its Ref,
    // not the raw pointer, because it may already be destroyed; one that still lives gets a null
    // handle, so it does not point at a freed entry.
    for (auto& e : colliders_) {
        if (e->object) world_->removeCollisionObject(e->object.get());
        if (Collider* c = e->ref.get()) c->physicsHandle = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        if (Rigidbody* rb = b->ref.get()) rb->physicsHandle = nullptr;
    }
    // Bodies go first, since their compounds hold raw pointers to shapes that the collider entries
    // own.
    bodies_.clear();
    colliders_.clear();
}

std::unique_ptr<PhysicsSystem> CreateBulletPhysics(Engine& engine) { return std::make_unique<BulletPhysics>(engine); }

// ---------------------------------------------------------------- colliders

void BulletPhysics::Register(Collider& c) {
    if (c.physicsHandle) return;
    auto* box = dynamic_cast<BoxCollider*>(&c);
    // The handle stays null for such a collider, so Unregister later returns at once and the rest
    // of the code treats it as not registered.
    if (!box) {
        engine_.log().Error("collider on '" + c.gameObject().Path() + "' is not a box; physics ignores it");
        return;
    }
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->ref = Ref<Collider>(&c);
    e->box = box;
    // A fresh number for each registration. It orders and names contact pairs the same way from
    // run to run, unlike an address, and lets Dispatch tell a collider that was disabled and
    // enabled again from the one an event was recorded for.
    e->serial = nextSerial_++;
    e->index = colliders_.size();
    // The entry lives on the heap, so this pointer and those in members, triggers and touching
    // pairs stay good when the vector grows or reorders.
    c.physicsHandle = e.get();
    colliders_.push_back(std::move(e));
    Attach(*colliders_.back());
}

void BulletPhysics::Unregister(Collider& c) {
    auto* e = static_cast<ColliderEntry*>(c.physicsHandle);
    if (!e) return;
    Detach(*e);
    // The touching pairs hold raw entry pointers, so they must go before the entry is destroyed.
    // This also means that a collider being unregistered raises no exit event.
    ForgetPairs(*e);
    c.physicsHandle = nullptr;
    const std::size_t i = e->index;
    // The last entry fills the freed slot and takes over its index: removing entry 2 of 5 moves
    // entry 4 into slot 2. This destroys the removed entry, so `e` must not be used from here on.
    // When it is the last entry itself, the self-move leaves it intact for the pop.
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
    RefreshIgnores();
}

BulletPhysics::BodyEntry* BulletPhysics::BodyOf(const Collider& c) const {
    Rigidbody* rb = c.attachedRigidbody();
    // A rigidbody that is not registered counts as no body, so its boxes are placed as free ones
    // until Adopt claims them.
    return rb ? static_cast<BodyEntry*>(rb->physicsHandle) : nullptr;
}

void BulletPhysics::Attach(ColliderEntry& e) {
    // Reads trigger state and body afresh, so a caller that has changed either one detaches first
    // and then attaches. A solid box on a body rebuilds the compound; any other box gets its own
    // object through Place.
    e.trigger = e.collider->isTrigger;
    e.body = BodyOf(*e.collider);
    if (e.member()) {
        e.body->members.push_back(&e);
        Rebuild(*e.body);
    } else {
        if (e.body) e.body->triggers.push_back(&e);
        Place(e);
    }
    // The box may now be represented by another Bullet object, so ignored pairs that name it must
    // be applied to that one.
    RefreshIgnores();
}

void BulletPhysics::Detach(ColliderEntry& e) {
    if (e.member()) {
        EraseValue(e.body->members, &e);
        Rebuild(*e.body);  // the compound lets go of this box's shape
    } else if (e.object) {
        // Must come before the object is freed: the applied pairs hold its raw address, and
        // clearing them touches the object on both sides.
        DropIgnoresOf(e.object.get());
        world_->removeCollisionObject(e.object.get());
        e.object.reset();
        if (e.body) EraseValue(e.body->triggers, &e);
    }
    // Settle would otherwise follow a pointer to an entry that may be gone by the end of the step.
    EraseValue(settling_, &e);
    e.body = nullptr;
}

void BulletPhysics::ForgetPairs(const ColliderEntry& e) {
    touching_.erase(
        std::remove_if(touching_.begin(), touching_.end(), [&](const Contact& c) { return c.a == &e || c.b == &e; }),
        touching_.end());
}

// Derives collision flags, group and mask from `trigger`, `body` and `moved`. A trigger without a
// body starts as kTrigger and becomes kMovedTrigger once moved; on a body it is kBodyTrigger. The
// world copies group and mask when an object is added, so for an object already in it the caller
// must add it again.
void BulletPhysics::Configure(ColliderEntry& e) {
    const bool mobile = e.body || e.moved;
    int flags =
        e.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= mobile ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.group = e.body ? kBodyTrigger : e.moved ? kMovedTrigger : kTrigger;
    } else {
        e.group = e.moved ? kMovedStatic : kStatic;
    }
    e.mask = MaskOf(e.group);
    e.object->setCollisionFlags(flags);
    if (mobile) {
        // Must stay awake: with forced updates off, Bullet refreshes the bounds of active objects
        // alone during its step.
        e.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Awake for one step, so a body sleeping where it appears is still seen.
        e.object->forceActivationState(ACTIVE_TAG);
        // A box reshaped before the next step is configured twice, but must be listed once.
        if (std::find(settling_.begin(), settling_.end(), &e) == settling_.end()) settling_.push_back(&e);
    }
}

void BulletPhysics::Place(ColliderEntry& e) {
    const Transform& t = e.box->transform();
    // The full matrix carries the box's centre, with scale and rotation, into the world, while the
    // sides use the scale alone because the rotation goes into the pose. A side of 2 under scale 3
    // gives a half extent of 3.
    const Vec3 center = Vec3(t.LocalToWorld() * glm::vec4(e.box->center, 1.0f));
    const btTransform pose(ToBt(t.rotation()), ToBt(center));
    const Vec3 half = HalfExtents(e.box->size, t.lossyScale());
    const bool fresh = !e.object;
    const bool reshaped = UpdateShape(e, half);
    if (fresh) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setUserIndex(kColliderKind);
        e.object->setUserPointer(&e);
        e.object->setFriction(kFriction);
        e.object->setRestitution(0.0f);
        e.object->setCollisionShape(e.shape.get());
        Configure(e);
    }
    e.object->setWorldTransform(pose);
    e.object->setInterpolationWorldTransform(pose);
    if (fresh) {
        // Added after shape, flags and pose are set, because Bullet computes the bounds and stores
        // the group at this moment.
        world_->addCollisionObject(e.object.get(), e.group, e.mask);
    } else if (reshaped) {
        e.object->setCollisionShape(e.shape.get());
        // Adding it again drops the cached pairs and contacts made for the old shape.
        Readd(*e.object, e.group, e.mask);
        // A resized static needs its one awake step again, so that a body sleeping beside it is
        // noticed.
        if (!e.body && !e.moved) Configure(e);
    } else if (!e.object->isActive()) {
        // What is awake the step's own pass brings up to date before it looks for pairs.
        world_->updateSingleAabb(e.object.get());
    }
    // The object points at the new shape by now, so the old one can be freed.
    retiredShape_.reset();
    // What SyncColliders compares against: until the transform, size or centre changes again, this
    // box is skipped.
    e.version = t.WorldVersion();
    e.size = e.box->size;
    e.center = e.box->center;
}

bool BulletPhysics::UpdateShape(ColliderEntry& e, const Vec3& half) {
    const Vec3 s = e.box->size;
    // Comparing with the stored size keeps an unchanged finite bad size from warning again. The
    // negated test also catches NaN, which fails any comparison.
    if (s != e.size && (!(s.x > 0 && s.y > 0 && s.z > 0) || !std::isfinite(s.x + s.y + s.z)))
        engine_.log().Warn("BoxCollider on '" + e.collider->gameObject().Path() + "' has size " + VecText(s) +
                           "; using its absolute value, at least 1 mm");
    // The test is on the final half extents, so a size of 2 at scale 1 changed to a size of 1 at
    // scale 2 keeps its shape.
    if (e.shape && half == e.half) return false;
    // The old shape may still be held by an object or a compound; callers swap it out first
    // or right after, before anything reads it.
    retiredShape_ = std::move(e.shape);
    e.shape = MakeBox(half);
    e.half = half;
    return true;
}

void BulletPhysics::Readd(btCollisionObject& o, int group, int mask) {
    // The group and mask sit in the broadphase proxy made when the object is added, so changing
    // them takes a removal and a new addition.
    world_->removeCollisionObject(&o);
    world_->addCollisionObject(&o, group, mask);
}

void BulletPhysics::PromoteMoved(ColliderEntry& e) {
    // A one-way step: Detach and Attach leave `moved` as it is, so a box that has moved once stays
    // kinematic even after it comes to rest. The entry must already own an object.
    e.moved = true;
    Configure(e);
    Readd(*e.object, e.group, e.mask);
}

// ---------------------------------------------------------------- bodies

void BulletPhysics::Register(Rigidbody& rb) {
    if (rb.physicsHandle) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &rb;
    b->ref = Ref<Rigidbody>(&rb);
    b->index = bodies_.size();
    b->shape = std::make_unique<btCompoundShape>(true, 0);
    // Mass 1 holds until ApplyMode sets the real one. There is no motion state: PoseFromTransform
    // and WriteBack exchange poses with Bullet directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->shape.get());
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyKind);
    b->body->setUserPointer(b.get());
    b->kinematic = rb.isKinematic;
    b->mass = SafeMass(*b);
    rb.physicsHandle = b.get();
    bodies_.push_back(std::move(b));
    BodyEntry& body = *bodies_.back();
    // The order matters: Adopt gathers the boxes, Rebuild makes the compound and centre of mass
    // from them, and ApplyMode then adds a body with its final shape to the world. Rebuild reads
    // `kinematic` and `mass`, so both are set above.
    Adopt(body);
    Rebuild(body);
    ApplyMode(body);
    ApplySettings(body, Time::fixedDeltaTime);
    RefreshIgnores();
}

void BulletPhysics::Unregister(Rigidbody& rb) {
    auto* b = static_cast<BodyEntry*>(rb.physicsHandle);
    if (!b) return;
    // Cleared first, so that BodyOf finds no body when the orphans are attached again below.
    rb.physicsHandle = nullptr;
    // A copy, because the entry and its lists are destroyed before the orphans are attached again.
    std::vector<ColliderEntry*> orphans = b->members;
    orphans.insert(orphans.end(), b->triggers.begin(), b->triggers.end());
    while (b->shape->getNumChildShapes() > 0) b->shape->removeChildShapeByIndex(b->shape->getNumChildShapes() - 1);
    // With `body` cleared, the Detach loop below does not rebuild the dying compound once for each
    // member; it is left with the triggers, which own objects.
    for (ColliderEntry* e : b->members) e->body = nullptr;
    b->members.clear();
    for (ColliderEntry* e : orphans)
        if (e->object) Detach(*e);
    DropIgnoresOf(b->body.get());
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    const std::size_t i = b->index;
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
    // Its boxes stay in the world as statics until they are disabled themselves.
    for (ColliderEntry* e : orphans) Attach(*e);
    RefreshIgnores();
}

btRigidBody* BulletPhysics::BulletBody(const Rigidbody& rb) const {
    const auto* b = static_cast<const BodyEntry*>(rb.physicsHandle);
    return b ? b->body.get() : nullptr;
}

Vec3 BulletPhysics::CenterOfMass(const Rigidbody& rb) const {
    const auto* b = static_cast<const BodyEntry*>(rb.physicsHandle);
    // Measured from the transform's position along the body's own axes, in world units, so scale
    // is already included. Zero for a body that is not registered.
    return b ? b->com : Vec3(0.0f);
}

void BulletPhysics::Adopt(BodyEntry& b) {
    // Walks the body's object and its descendants, claiming each registered collider, including
    // those an outer body held until now. Triggers are placed at once; solid boxes are merely
    // listed, so the caller must run Rebuild afterwards.
    std::vector<GameObject*> stack{&b.rb->gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& comp : o->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            auto* e = c ? static_cast<ColliderEntry*>(c->physicsHandle) : nullptr;
            if (!e || e->body == &b) continue;
            Detach(*e);
            e->trigger = e->collider->isTrigger;
            e->body = &b;
            if (e->trigger) {
                b.triggers.push_back(e);
                Place(*e);
            } else {
                b.members.push_back(e);
            }
        }
        // A child with its own Rigidbody keeps its boxes and everything below it.
        for (GameObject* child : o->children())
            if (!child->GetComponent<Rigidbody>()) stack.push_back(child);
    }
}

void BulletPhysics::Rebuild(BodyEntry& b) {
    // Makes the compound anew from the members' present transforms. The old children are removed
    // before any shape is replaced, because `retiredShape_` holds just one: when several boxes
    // change size, the earlier old shapes are freed within the loop.
    const Transform& t = b.rb->transform();
    const Vec3 origin = t.position();
    const Quat inverse = glm::inverse(t.rotation());
    while (b.shape->getNumChildShapes() > 0) b.shape->removeChildShapeByIndex(b.shape->getNumChildShapes() - 1);

    childPoses_.clear();
    Vec3 weighted(0.0f);
    float volume = 0.0f;
    for (ColliderEntry* m : b.members) {
        const Transform& mt = m->box->transform();
        const Vec3 center = Vec3(mt.LocalToWorld() * glm::vec4(m->box->center, 1.0f));
        const Vec3 half = HalfExtents(m->box->size, mt.lossyScale());
        UpdateShape(*m, half);
        const ChildPose pose{inverse * (center - origin), glm::normalize(inverse * mt.rotation()),
                             half.x * half.y * half.z};
        childPoses_.push_back(pose);
        weighted += pose.position * pose.volume;
        volume += pose.volume;
        m->size = m->box->size;
        m->center = m->box->center;
        m->relVersion = mt.WorldVersion() - t.WorldVersion();
    }
    // Bullet turns a body about its origin, so the children are shifted to put the volume-weighted
    // centre there. Boxes of volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3, and become
    // children at -3 and 1. Volumes from half extents are an eighth of the true ones, which
    // cancels out.
    b.com = volume > 0.0f ? weighted / volume : Vec3(0.0f);
    // Child i must be member i: Resolve turns a contact's child index back into a collider by it.
    for (std::size_t i = 0; i < b.members.size(); ++i) {
        const ChildPose& p = childPoses_[i];
        b.shape->addChildShape(btTransform(ToBt(p.rotation), ToBt(p.position - b.com)), b.members[i]->shape.get());
    }
    retiredShape_.reset();
    b.scale = t.lossyScale();
    b.dirty = false;
    // Mass comes after the children, since inertia depends on them, and the pose comes after the
    // new centre of mass, which it includes.
    UpdateMass(b);
    PoseFromTransform(b);
}

void BulletPhysics::PoseFromTransform(BodyEntry& b) {
    const Transform& t = b.rb->transform();
    const Quat rotation = t.rotation();
    // Bullet's origin is the centre of mass, not the transform's position. With no rotation, a
    // body at x = 5 whose centre lies 1 along x stands at 6 in Bullet; WriteBack takes the 1 off
    // again.
    const btTransform pose(ToBt(rotation), ToBt(t.position() + rotation * b.com));
    if (b.kinematic) {
        // Bullet derives a kinematic body's velocity from how far it moved in the step.
        b.body->setWorldTransform(pose);
    } else {
        // Moves the body but keeps its velocity. It is woken so that it can fall if nothing
        // supports it in the new place.
        b.body->setCenterOfMassTransform(pose);
        b.body->activate(true);
    }
    if (b.inWorld && !b.body->isActive()) world_->updateSingleAabb(b.body.get());
    b.version = t.WorldVersion();
}

float BulletPhysics::SafeMass(BodyEntry& b) {
    const float m = b.rb->mass;
    // NaN fails the first test and infinity the second, so both fall through to the warning, which
    // each body gives once.
    if (m > 0.0f && std::isfinite(m)) return m;
    if (!b.warnedMass) {
        engine_.log().Warn("Rigidbody on '" + b.rb->gameObject().Path() + "' has mass " + std::to_string(m) +
                           "; using 1");
        b.warnedMass = true;
    }
    return 1.0f;
}

void BulletPhysics::UpdateMass(BodyEntry& b) {
    if (b.kinematic) return;
    btVector3 inertia(0, 0, 0);
    // Without children the inertia stays zero, which Bullet takes as no rotation at all: the body
    // still falls and moves but does not spin.
    if (b.shape->getNumChildShapes() > 0) b.shape->calculateLocalInertia(b.mass, inertia);
    b.body->setMassProps(b.mass, inertia);
    b.body->updateInertiaTensor();
}

void BulletPhysics::ApplyMode(BodyEntry& b) {
    btRigidBody& body = *b.body;
    // Taken out and added again because the group changes with the mode and is fixed on adding.
    if (b.inWorld) world_->removeRigidBody(&body);
    b.kinematic = b.rb->isKinematic;
    // Changing mode stops the body. A velocity set by code survives, because SyncBodies runs
    // ApplySettings after this and applies it there.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    int flags = body.getCollisionFlags();
    int bodyFlags = body.getFlags();
    if (b.kinematic) {
        // Mass 0 marks a body static; a kinematic one must not be, or Bullet never moves it.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // Bullet measures a kinematic body's speed from this pose, so starting it at the current
        // one avoids a false velocity in the first step.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.mass = SafeMass(b);
        UpdateMass(b);
        body.forceActivationState(ACTIVE_TAG);
    }
    b.gravity = b.rb->useGravity;
    // Without this flag, adding the body would give it the world's gravity whatever is set on the
    // next line.
    body.setFlags(b.gravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(b.gravity && !b.kinematic ? kGravity : btVector3(0, 0, 0));
    const int group = b.kinematic ? kKinematic : kDynamic;
    world_->addRigidBody(&body, group, MaskOf(group));
    b.inWorld = true;
    if (!b.kinematic) body.activate(true);
}

void BulletPhysics::ApplySettings(BodyEntry& b, float dt) {
    // Compares each setting with the value last applied, so an unchanged one costs no Bullet call
    // and does not wake the body.
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (!b.kinematic) {
        const float m = SafeMass(b);
        if (m != b.mass) {
            b.mass = m;
            UpdateMass(b);
        }
        if (rb.useGravity != b.gravity) {
            b.gravity = rb.useGravity;
            const int flags = body.getFlags();
            body.setFlags(b.gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(b.gravity ? kGravity : btVector3(0, 0, 0));
            body.activate(true);
        }
    }
    if (rb.freezeRotation != b.freeze) {
        b.freeze = rb.freezeRotation;
        body.setAngularFactor(b.freeze ? 0.0f : 1.0f);
        // A zero angular factor stops new turning but leaves the spin the body already has, so
        // that is cleared here.
        if (b.freeze) body.setAngularVelocity(btVector3(0, 0, 0));
    }
    float drag = rb.drag;
    float angularDrag = rb.angularDrag;
    // Written as a negation so that NaN counts as bad too.
    if (!(drag >= 0.0f) || !(angularDrag >= 0.0f)) {
        if (!b.warnedDrag) {
            engine_.log().Warn("Rigidbody on '" + rb.gameObject().Path() + "' has drag " + std::to_string(drag) +
                               " / " + std::to_string(angularDrag) + "; using 0 for what is negative");
            b.warnedDrag = true;
        }
        if (!(drag >= 0.0f)) drag = 0.0f;
        if (!(angularDrag >= 0.0f)) angularDrag = 0.0f;
    }
    // The step length is compared as well, since the same drag gives a different damping at
    // another dt.
    if (drag != b.drag || angularDrag != b.angularDrag || dt != b.dampedStep) {
        b.drag = drag;
        b.angularDrag = angularDrag;
        b.dampedStep = dt;
        body.setDamping(DampingFor(drag, dt), DampingFor(angularDrag, dt));
    }
    // Code asked for a velocity since the last step: it replaces Bullet's once. On a kinematic
    // body the request is dropped, as its velocity follows from its movement.
    if (rb.velocityOverride_) {
        rb.velocityOverride_ = false;
        if (!b.kinematic) {
            body.setLinearVelocity(ToBt(rb.velocity_));
            body.activate(true);
        }
    }
    if (rb.angularOverride_) {
        rb.angularOverride_ = false;
        if (!b.kinematic) {
            body.setAngularVelocity(b.freeze ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
            body.activate(true);
        }
    }
}

// ---------------------------------------------------------------- the step

void BulletPhysics::Step(float dt) {
    // Colliders go before bodies because they mark compounds dirty, which SyncBodies then
    // rebuilds. Settling waits until Bullet has seen the new statics awake. Events go out last, as
    // their callbacks may add or remove colliders and bodies.
    SyncColliders();
    SyncBodies(dt);
    // With zero substeps Bullet advances by exactly dt in one go, with no leftover time to carry
    // over or interpolate.
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    Settle();
    CollectContacts();
    Dispatch();
}

float BulletPhysics::SweepStatic(const Vec3& from, const Vec3& to, float radius) {
    const btVector3 a = ToBt(from), b = ToBt(to);
    // Returns the fraction of the way a sphere can travel: from x = 0 to x = 10 with a hit after
    // 4, it is 0.4, and 1 means nothing in the way. A bad radius or a path shorter than a
    // millionth of a unit counts as free.
    if (!(radius > 0.0f) || !std::isfinite(radius) || (b - a).length2() < 1e-12f) return 1.0f;
    if (!std::isfinite(a.length2()) || !std::isfinite(b.length2())) return 1.0f;
    btSphereShape sphere(radius);
    btCollisionWorld::ClosestConvexResultCallback hit(a, b);
    // Seen as a moving body, it meets exactly what a body would, but only the fixed part of it.
    hit.m_collisionFilterGroup = kDynamic;
    // Leaves out triggers and kinematic bodies. The boxes are met where the last sync put them,
    // not where a transform has moved since.
    hit.m_collisionFilterMask = kStatic | kMovedStatic;
    const btTransform start(btQuaternion::getIdentity(), a);
    const btTransform end(btQuaternion::getIdentity(), b);
    world_->convexSweepTest(&sphere, start, end, hit);
    return hit.hasHit() ? std::clamp(static_cast<float>(hit.m_closestHitFraction), 0.0f, 1.0f) : 1.0f;
}

void BulletPhysics::SyncColliders() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderEntry& e = *colliders_[i];
        if (e.collider->isTrigger != e.trigger) {
            // A box that turns into a trigger (or back) starts over, like a fresh one.
            Detach(e);
            ForgetPairs(e);
            Attach(e);
            continue;
        }
        const bool reshaped = e.box->size != e.size || e.box->center != e.center;
        if (e.member()) {
            // While a body carries its box, both versions grow alike and the difference holds: 12
            // - 7 before a move, 13 - 8 after it. A different value means that the box moved by
            // itself or changed parent.
            const std::uint64_t rel = e.box->transform().WorldVersion() - e.body->rb->transform().WorldVersion();
            if (!reshaped && rel == e.relVersion) continue;
            // Moved relative to its body: it may have been taken off it (or put on another).
            if (BodyOf(*e.collider) != e.body) {
                Detach(e);
                Attach(e);
            } else {
                // The rebuild is left to SyncBodies, so several boxes moved in one step cost a
                // single one.
                e.body->dirty = true;
            }
            continue;
        }
        const bool moved = e.box->transform().WorldVersion() != e.version;
        if (!moved && !reshaped) continue;
        if (moved && BodyOf(*e.collider) != e.body) {
            // Parented onto a body (a passenger boarding) or off one.
            Detach(e);
            // The serial stays and ForgetPairs is not called, so a contact that lasts through the
            // change of body is not reported as new.
            Attach(e);
            continue;
        }
        // A resize alone does not promote, and a trigger on a body is kinematic already. Place
        // then sets the new pose in either case.
        if (moved && !e.body && !e.moved) PromoteMoved(e);
        Place(e);
    }
}

void BulletPhysics::SyncBodies(float dt) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyEntry& b = *bodies_[i];
        // The mode goes first, since posing and settings below branch on `kinematic`.
        if (b.rb->isKinematic != b.kinematic) ApplyMode(b);
        const Transform& t = b.rb->transform();
        const bool moved = t.WorldVersion() != b.version;
        // A pose cannot carry scale, so a change of it means building new shapes.
        if (moved && t.lossyScale() != b.scale) b.dirty = true;
        if (b.dirty)
            Rebuild(b);
        else if (moved)
            PoseFromTransform(b);
        ApplySettings(b, dt);
        // Kept for CollectContacts: after the step the solver has already taken away the speed of
        // an impact.
        b.preVelocity = b.body->getLinearVelocity();
    }
}

void BulletPhysics::WriteBack() {
    for (auto& bp : bodies_) {
        BodyEntry& b = *bp;
        Rigidbody& rb = *b.rb;
        const btRigidBody& body = *b.body;
        if (!rb.velocityOverride_) rb.velocity_ = FromBt(body.getLinearVelocity());
        if (!rb.angularOverride_) rb.angularVelocity_ = FromBt(body.getAngularVelocity());
        // A kinematic body follows its transform, not the reverse, and a sleeping one has not
        // moved, so writing it would only mark its transform as changed.
        if (b.kinematic || !body.isActive()) continue;
        const btTransform& pose = body.getWorldTransform();
        const Quat rotation = FromBt(pose.getRotation());
        Transform& t = rb.transform();
        t.SetPosition(FromBt(pose.getOrigin()) - rotation * b.com);
        t.SetRotation(rotation);
        // Records our own write, so that SyncBodies does not take it for a move by code and wake
        // the body at every step.
        b.version = t.WorldVersion();
    }
}

void BulletPhysics::Settle() {
    // Puts new statics to sleep after their one awake step. A box that has since joined a body or
    // been moved stays awake.
    for (ColliderEntry* e : settling_)
        if (e->object && !e->body && !e->moved) e->object->forceActivationState(ISLAND_SLEEPING);
    settling_.clear();
}

BulletPhysics::ColliderEntry* BulletPhysics::Resolve(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderKind) return static_cast<ColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyKind) return nullptr;
    const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
    // Contacts on a compound carry the child's index, which is also the member's. An index outside
    // the list gives no collider, and the contact is dropped.
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->members.size() ? b->members[childIndex]
                                                                                       : nullptr;
}

void BulletPhysics::CollectContacts() {
    scratch_.clear();
    // Needs `touching_` sorted by key. It is, because it is the sorted list of the last step and
    // erasing from it keeps the order.
    const auto wasTouching = [this](std::uint64_t key) {
        return std::binary_search(touching_.begin(), touching_.end(), Contact{key},
                                  [](const Contact& x, const Contact& y) { return x.key < y.key; });
    };
    const auto dynamic = [](const ColliderEntry* e) { return e->body && !e->body->kinematic; };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderEntry* e0 = Resolve(m->getBody0(), p.m_index0);
            ColliderEntry* e1 = Resolve(m->getBody1(), p.m_index1);
            if (!e0 || !e1 || e0 == e1 || (e0->body && e0->body == e1->body)) continue;
            // Solid pairs count when at least one side is a dynamic body; pairs with a trigger
            // count regardless.
            if (!e0->trigger && !e1->trigger && !dynamic(e0) && !dynamic(e1)) continue;
            if (e0->serial > e1->serial) std::swap(e0, e1);
            // The lower serial takes the high half, so a pair has one key whichever way round
            // Bullet reports it: serials 3 and 7 give 3 * 2^32 + 7.
            const std::uint64_t key = (static_cast<std::uint64_t>(e0->serial) << 32) | e1->serial;
            const float d = p.getDistance();
            // A gap of 0.01 continues a contact but does not begin one; at 0.03 it is over either
            // way.
            if (d > kKeepDistance || (d > kTouchDistance && !wasTouching(key))) continue;
            scratch_.push_back(Contact{key, e0, e1, (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f});
        }
    }
    // Several contact points of a pair become one entry. The sort looks at the key alone, so which
    // of the points stays is not defined.
    std::sort(scratch_.begin(), scratch_.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   scratch_.end());

    events_.clear();
    const auto velocity = [](const ColliderEntry* e) { return e->body ? FromBt(e->body->preVelocity) : Vec3(0.0f); };
    const auto triggerEvent = [this](Event::Kind kind, const Contact& c) {
        // When both sides are triggers the one with the lower serial is taken; Dispatch tells both
        // sides anyway.
        ColliderEntry* trigger = c.a->trigger ? c.a : c.b;
        ColliderEntry* other = trigger == c.a ? c.b : c.a;
        events_.push_back(Event{kind, trigger->ref, other->ref, trigger->serial, other->serial});
    };
    // Walks the two sorted lists together. With 5 and 8 touching before and 8 and 9 now, 5 has
    // ended, 8 goes on without an event, and 9 is new.
    std::size_t i = 0, j = 0;
    while (i < scratch_.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < scratch_.size() && scratch_[i].key < touching_[j].key)) {
            const Contact& c = scratch_[i++];
            if (c.a->trigger || c.b->trigger)
                triggerEvent(Event::Kind::Enter, c);
            else
                events_.push_back(Event{Event::Kind::Collide, c.a->ref, c.b->ref, c.a->serial, c.b->serial,
                                        FromBt(c.point), velocity(c.a), velocity(c.b)});
        } else if (i == scratch_.size() || touching_[j].key < scratch_[i].key) {
            const Contact& c = touching_[j++];
            // The end of a solid contact raises no event; only triggers hear an exit.
            if (c.a->trigger || c.b->trigger) triggerEvent(Event::Kind::Exit, c);
        } else {
            ++i;
            ++j;
        }
    }
    // The new list is sorted and free of duplicates, as the next step's search and walk need.
    touching_.swap(scratch_);
}

bool BulletPhysics::Live(const Ref<Collider>& ref, std::uint32_t serial) const {
    const Collider* c = ref.get();
    // The Ref covers a destroyed collider, the handle one that is not registered, and the serial
    // below one registered anew since the event was recorded.
    if (!c || !c->isActiveAndEnabled() || !c->physicsHandle) return false;
    return static_cast<const ColliderEntry*>(c->physicsHandle)->serial == serial;
}

void BulletPhysics::Dispatch() {
    // Callbacks may disable, destroy or re-enable anything; each side is checked just before
    // it hears its event, and an enabled-again collider is a new registration.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& ev = events_[i];
        const auto live = [&] { return Live(ev.a, ev.serialA) && Live(ev.b, ev.serialB); };
        if (!live()) continue;
        switch (ev.kind) {
            case Event::Kind::Enter:
                engine_.DispatchTriggerEnter(*ev.a, *ev.b);
                if (live()) engine_.DispatchTriggerEnter(*ev.b, *ev.a);
                break;
            case Event::Kind::Exit:
                engine_.DispatchTriggerExit(*ev.a, *ev.b);
                if (live()) engine_.DispatchTriggerExit(*ev.b, *ev.a);
                break;
            case Event::Kind::Collide:
                // Each side hears the other's velocity relative to its own: if a moves at 10
                // toward a still b, a gets -10 and b gets 10.
                engine_.DispatchCollision(
                    *ev.a, Collision{ev.b.get(), &ev.b->gameObject(), ev.point, ev.velocityB - ev.velocityA});
                if (live())
                    engine_.DispatchCollision(
                        *ev.b, Collision{ev.a.get(), &ev.a->gameObject(), ev.point, ev.velocityA - ev.velocityB});
                break;
        }
    }
}

// ---------------------------------------------------------------- ignored pairs

void BulletPhysics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // A pair matches in either order, so asking twice stores it once. It is stored even if a
    // collider is not registered yet, and applied when Attach runs RefreshIgnores.
    const auto same = [&](const IgnoredPair& p) { return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a); };
    const auto it = std::find_if(ignored_.begin(), ignored_.end(), same);
    if (ignore && it == ignored_.end()) ignored_.push_back(IgnoredPair{Ref<Collider>(&a), Ref<Collider>(&b)});
    if (!ignore && it != ignored_.end()) ignored_.erase(it);
    // A pair touching now must not exit later: its contact ends silently.
    if (ignore) {
        auto* ea = static_cast<ColliderEntry*>(a.physicsHandle);
        auto* eb = static_cast<ColliderEntry*>(b.physicsHandle);
        if (ea && eb) {
            const std::uint32_t lo = std::min(ea->serial, eb->serial), hi = std::max(ea->serial, eb->serial);
            const std::uint64_t key = (static_cast<std::uint64_t>(lo) << 32) | hi;
            touching_.erase(
                std::remove_if(touching_.begin(), touching_.end(), [&](const Contact& c) { return c.key == key; }),
                touching_.end());
        }
    }
    RefreshIgnores();
}

btCollisionObject* BulletPhysics::ObjectOf(const ColliderEntry& e) const {
    if (e.object) return e.object.get();
    // A solid box on a body has no object of its own, so the body's stands for it.
    return e.body ? e.body->body.get() : nullptr;
}

void BulletPhysics::RefreshIgnores() {
    // Both must be empty to stop here: with no wishes left, pairs applied earlier still have to be
    // undone.
    if (ignored_.empty() && appliedIgnores_.empty()) return;
    ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(), [](const IgnoredPair& p) { return !p.a || !p.b; }),
                   ignored_.end());
    // Bullet ignores whole objects: two boxes of one body share theirs.
    wantedIgnores_.clear();
    for (const IgnoredPair& p : ignored_) {
        auto* ea = static_cast<ColliderEntry*>(p.a->physicsHandle);
        auto* eb = static_cast<ColliderEntry*>(p.b->physicsHandle);
        btCollisionObject* oa = ea ? ObjectOf(*ea) : nullptr;
        btCollisionObject* ob = eb ? ObjectOf(*eb) : nullptr;
        if (!oa || !ob || oa == ob) continue;
        // The smaller address goes first, so the same two objects form equal pairs whichever way
        // they were asked for.
        wantedIgnores_.emplace_back(std::min(oa, ob), std::max(oa, ob));
    }
    // Clearing a pair reorders Bullet's contact lists, so new pairs are cleared in the order they
    // were asked for, never in the order of their addresses, which differ from run to run.
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> asked = wantedIgnores_;
    std::sort(wantedIgnores_.begin(), wantedIgnores_.end());
    wantedIgnores_.erase(std::unique(wantedIgnores_.begin(), wantedIgnores_.end()), wantedIgnores_.end());
    // Applies just the difference between wanted and applied pairs, because setting a pair anew
    // would clear its contacts again. The pointers here must still be alive, which holds as
    // DropIgnoresOf runs before an object is freed.
    for (const auto& [x, y] : appliedIgnores_) {
        if (std::binary_search(wantedIgnores_.begin(), wantedIgnores_.end(), std::make_pair(x, y))) continue;
        x->setIgnoreCollisionCheck(y, false);
        y->setIgnoreCollisionCheck(x, false);
    }
    for (const auto& [x, y] : asked) {
        if (std::binary_search(appliedIgnores_.begin(), appliedIgnores_.end(), std::make_pair(x, y))) continue;
        if (!x->checkCollideWithOverride(y)) continue;  // a second box of a body already handled
        x->setIgnoreCollisionCheck(y, true);
        y->setIgnoreCollisionCheck(x, true);
        ClearPair(x, y);
    }
    // Swapped in sorted, ready for the binary search of the next call.
    appliedIgnores_.swap(wantedIgnores_);
}

void BulletPhysics::ClearPair(btCollisionObject* a, btCollisionObject* b) {
    // Bullet skips an ignored pair without clearing its old contacts; drop them here.
    btBroadphaseProxy* pa = a->getBroadphaseHandle();
    btBroadphaseProxy* pb = b->getBroadphaseHandle();
    // An object that is not in the world has no proxy, and so no contacts to drop.
    if (!pa || !pb) return;
    if (btBroadphasePair* pair = world_->getPairCache()->findPair(pa, pb))
        world_->getPairCache()->cleanOverlappingPair(*pair, dispatcher_.get());
}

void BulletPhysics::DropIgnoresOf(btCollisionObject* o) {
    // Call before `o` is freed. A later object at the same address would otherwise look as if its
    // pair were already applied. The wish itself stays in `ignored_`, so RefreshIgnores applies it
    // to the object that replaces this one.
    const auto involves = [o](const auto& p) { return p.first == o || p.second == o; };
    for (const auto& [x, y] : appliedIgnores_) {
        if (!involves(std::make_pair(x, y))) continue;
        x->setIgnoreCollisionCheck(y, false);
        y->setIgnoreCollisionCheck(x, false);
    }
    appliedIgnores_.erase(std::remove_if(appliedIgnores_.begin(), appliedIgnores_.end(), involves),
                          appliedIgnores_.end());
}

}  // namespace cl
