#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The bus's marker on the mini-map: it follows the bus at the map's height, turning
// with its yaw only so the marker never tilts.
class TractorPoint : public cl::Component {
public:
    static constexpr const char* TypeName = "TractorPoint";
    static constexpr float kRoadHeight = 3831.5f;
    static constexpr float kOffroadHeight = 3848.5f;

    cl::Ref<cl::GameObject> Bus;  // the bus; carries the rigid body that the vehicle kit drives

    void Update() override;

    static void Describe(cl::TypeBuilder<TractorPoint>& t);
};

}  // namespace coachline
