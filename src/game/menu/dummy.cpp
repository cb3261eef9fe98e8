/*
 * Registers nothing: the type has no fields or methods to expose.
 */
#include "menu/dummy.hpp"

namespace coachline {

void dummy::Describe(cl::TypeBuilder<dummy>& t) {}

}  // namespace coachline
