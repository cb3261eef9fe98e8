/*
 * Awake publishes this drop-off point as Instance, replacing any earlier one.
 */
#include "level/dropCharPos.hpp"

namespace coachline {

void dropCharPos::Awake() { Instance = this; }

void dropCharPos::Describe(cl::TypeBuilder<dropCharPos>& t) {}

}  // namespace coachline
