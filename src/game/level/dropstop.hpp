#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"
#include "platform/physics/Physics.hpp"

namespace coachline {

// An alighting figure that vanishes when it reaches the drop-off marker (a collider tagged "dropstop").
class dropstop : public cl::Component {
public:
    static constexpr const char* TypeName = "dropstop";

    void OnTriggerEnter(cl::Collider& other) override;

    static void Describe(cl::TypeBuilder<dropstop>& t);
};

}  // namespace coachline
