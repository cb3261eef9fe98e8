/*
 * Awake publishes this conductor as Instance; a later one replaces it.
 */
#include "level/Conductor.hpp"

namespace coachline {

void Conductor::Awake() { Instance = this; }

void Conductor::Describe(cl::TypeBuilder<Conductor>& t) {}

}  // namespace coachline
