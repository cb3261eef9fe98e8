#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace coachline {

// The dashboard's speedometer: the bus's road speed in whole km/h, either way.
class Speedometer : public cl::Component {
public:
    static constexpr const char* TypeName = "Speedometer";

    cl::Ref<cl::VehicleController> vehicle;  // the bus's vehicle kit, whose road speed is read
    cl::Ref<cl::Text> label;                 // the dial's reading
    cl::Ref<cl::Text> gear;                  // "R" while the touch controls' reverse gear is in or the bus backs

    void Update() override;

    // What the dial reads at a signed speed: "0" at rest, "37" at -36.6 km/h reversing.
    static std::string Reading(float kmh);

    static void Describe(cl::TypeBuilder<Speedometer>& t);
};

}  // namespace coachline
