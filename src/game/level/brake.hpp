#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The brake control: more drag on the bus while it is held.
class brake : public cl::Component {
public:
    static constexpr const char* TypeName = "brake";
    static constexpr float kBrakingDrag = 1.0f;
    static constexpr float kReleasedDrag = 0.01f;

    cl::Ref<cl::GameObject> Car;  // the bus whose drag the brake raises

    void BrakeStart();
    void BrakeEnd();

    static void Describe(cl::TypeBuilder<brake>& t);

private:
    void SetDrag(float drag);
};

}  // namespace coachline
