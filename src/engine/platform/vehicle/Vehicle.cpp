/*
 * Adds the kit's component types to the given registry, so scenes can use them.
 */
#include "platform/vehicle/Vehicle.hpp"

#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace cl {

void RegisterVehicleTypes(Registry& r) {
    r.Register<VehicleController>();
    r.Register<OnScreenControls>();
}

}  // namespace cl
