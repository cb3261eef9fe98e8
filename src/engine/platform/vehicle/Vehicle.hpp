#pragma once
#include "platform/Registry.hpp"

namespace cl {

// The vehicle kit's scene types: VehicleController and OnScreenControls.
void RegisterVehicleTypes(Registry& r);

}  // namespace cl
