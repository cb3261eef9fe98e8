#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Keeps an object at the world orientation it had when created, whatever its parent does.
class LockRotation : public cl::Component {
public:
    static constexpr const char* TypeName = "LockRotation";

    cl::Vec3 rotation{0.0f};  // Euler degrees of the kept orientation

    void Awake() override;
    void LateUpdate() override;

    static void Describe(cl::TypeBuilder<LockRotation>& t);

private:
    // Euler angles would lose precision near the poles; the quaternion is what is kept.
    cl::Quat locked_{1, 0, 0, 0};
};

}  // namespace coachline
