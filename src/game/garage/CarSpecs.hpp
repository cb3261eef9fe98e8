#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The garage's four performance bars, grown by the saved upgrade levels, and the upgrade labels
// refreshed whenever it is shown.
class CarSpecs : public cl::Component {
public:
    static constexpr const char* TypeName = "CarSpecs";

    cl::Ref<cl::GameObject> top;            // the top-speed bar, scaled along x
    cl::Ref<cl::GameObject> handle;         // the handling bar
    cl::Ref<cl::GameObject> accel;          // the acceleration bar
    cl::Ref<cl::GameObject> grip;           // the grip bar
    cl::Ref<cl::GameObject> upgradePannal;  // the upgrade rows, each a level label and a price label
    int carNumb = 0;                        // the bus number ending the upgrade keys
    float topValue = 0;                     // the top-speed bar's length (x scale) at level 0
    float handleValue = 0;                  // the handling bar's length at level 0
    float accelValue = 0;                   // the acceleration bar's length at level 0
    float gripValue = 0;                    // the grip bar's length at level 0

    void OnEnable() override;
    void Update() override;
    static void Describe(cl::TypeBuilder<CarSpecs>& t);

private:
    void ShowBars();
};

}  // namespace coachline
