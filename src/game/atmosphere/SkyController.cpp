#include "atmosphere/SkyController.hpp"

namespace coachline {

void SkyController::Describe(cl::TypeBuilder<SkyController>& t) {}

}  // namespace coachline
