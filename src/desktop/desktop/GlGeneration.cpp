/*
 * Counts GL contexts from one, so stamps reveal names from earlier ones.
 */
#include "desktop/GlGeneration.hpp"

namespace coachline {

namespace {

std::uint32_t generation = 1;

}  // namespace

std::uint32_t GlGeneration::Current() { return generation; }

void GlGeneration::Next() { ++generation; }

}  // namespace coachline
