/*
 * Gives fuelbar a Describe that leaves its builder unchanged.
 */
#include "roadstops/fuelbar.hpp"

namespace coachline {

void fuelbar::Describe(cl::TypeBuilder<fuelbar>& t) {}

}  // namespace coachline
