#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/physics/Physics.hpp"

namespace coachline {

// Lets this object's collider pass through the listed colliders.
class IgnoreCollisions : public cl::Component {
public:
    static constexpr const char* TypeName = "IgnoreCollisions";

    std::vector<cl::Ref<cl::BoxCollider>> ignoreCollisionWith;  // the colliders this object passes through

    void Start() override;

    static void Describe(cl::TypeBuilder<IgnoreCollisions>& t);
};

}  // namespace coachline
