#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Blinks a lamp: hidden and shown in turns of 0.2 seconds for as long as its carrier is shown.
class Lights : public cl::Component {
public:
    static constexpr const char* TypeName = "Lights";
    static constexpr float kHalfPeriod = 0.2f;

    cl::Ref<cl::GameObject> light;  // the lamp that blinks

    void OnEnable() override;
    void OnDisable() override;
    void BlinkOn();
    void BlinkOff();

    static void Describe(cl::TypeBuilder<Lights>& t);
};

}  // namespace coachline
