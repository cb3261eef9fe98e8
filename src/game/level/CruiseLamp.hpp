#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace coachline {

// Shows whether cruise control holds the bus's speed: the cruise button lit with the speed held
// ("CRUISE 42"), and the same words in the speedometer's unit line, where the eye is.
class CruiseLamp : public cl::Component {
public:
    static constexpr const char* TypeName = "CruiseLamp";

    cl::Ref<cl::VehicleController> vehicle;  // whose cruise control is shown
    cl::Ref<cl::Image> face;                 // the cruise button's face
    cl::Ref<cl::Text> caption;               // the cruise button's words
    cl::Ref<cl::Text> unit;                  // the speedometer's unit line
    cl::Color32 litColor{30, 150, 70, 235};
    cl::Color32 unlitColor{40, 40, 40, 200};
    cl::Color32 unitLitColor{120, 255, 150, 255};
    cl::Color32 unitColor{200, 200, 200, 255};
    std::string offText = "CRUISE";  // the button's words while off; lit, the speed follows
    std::string unitText = "km/h";   // the unit line while off

    void Update() override;

    static void Describe(cl::TypeBuilder<CruiseLamp>& t);
};

}  // namespace coachline
