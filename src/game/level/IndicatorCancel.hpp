#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Sits on the bus and switches an indicator off once the bus has turned its way through a
// junction, as a real bus's stalk returns when the wheel comes back.
class IndicatorCancel : public cl::Component {
public:
    static constexpr const char* TypeName = "IndicatorCancel";

    float degrees = 60.0f;  // heading turned towards the indicated side before it cancels

    void Start() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<IndicatorCancel>& t);

private:
    float Yaw() const;

    float lastYaw_ = 0.0f;
    float leftTurned_ = 0.0f;   // degrees turned left since the left indicator came on
    float rightTurned_ = 0.0f;
};

}  // namespace coachline
