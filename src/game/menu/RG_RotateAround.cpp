#include "menu/RG_RotateAround.hpp"

namespace coachline {

void RG_RotateAround::Describe(cl::TypeBuilder<RG_RotateAround>& t) {}

}  // namespace coachline
