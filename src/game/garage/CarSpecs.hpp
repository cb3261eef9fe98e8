#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The garage's four performance bars, and the upgrade labels refreshed whenever it is shown.
class CarSpecs : public cl::Component {
public:
    static constexpr const char* TypeName = "CarSpecs";

    cl::Ref<cl::GameObject> top, handle, accel, grip;
    cl::Ref<cl::GameObject> upgradePannal;
    int carNumb = 0;
    float topValue = 0, handleValue = 0, accelValue = 0, gripValue = 0;

    void OnEnable() override;
    static void Describe(cl::TypeBuilder<CarSpecs>& t);
};

}  // namespace coachline
