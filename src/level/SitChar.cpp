/*
 * Describe adds nothing, so the type registers without fields or methods.
 */
#include "level/SitChar.hpp"

namespace coachline {

void SitChar::Describe(cl::TypeBuilder<SitChar>& t) {}

}  // namespace coachline
