#include "garage/VehicleSelection.hpp"

namespace coachline {

void VehicleSelection::Describe(cl::TypeBuilder<VehicleSelection>& t) {}

}  // namespace coachline
