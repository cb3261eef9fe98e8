#pragma once
#include "platform/Math.hpp"

namespace cl {

class GameObject;

// Local position, rotation and scale; world values are derived through the parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; ++version_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = q; ++version_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; ++version_; }
    void SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(QuatFromEuler(d)); }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    Mat4 LocalToWorld() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& d) { SetRotation(QuatFromEuler(d)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Changes whenever this transform or one of its parents' changes; physics uses it
    // to push only what code has moved.
    std::uint64_t WorldVersion() const;
    Transform* parent() const;
    GameObject& gameObject() const { return owner_; }

private:
    // The world values of this transform as last worked out, kept while neither it nor any
    // parent changed: the same products in the same order as working them out afresh, so they
    // are the same to the bit. Each working-out takes a stamp no other ever had, which is how a
    // child tells that what it built on is still what its parent holds.
    struct World {
        Mat4 matrix{1.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
        std::uint64_t stamp = 0;  // 0: never worked out
        std::uint64_t version = 0;
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
    };
    const World& Current() const;

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    std::uint64_t version_ = 0;
    mutable World world_;
};

}  // namespace cl
