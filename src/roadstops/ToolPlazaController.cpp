/*
 * Supplies an empty Describe, which adds nothing to its builder.
 */
#include "roadstops/ToolPlazaController.hpp"

namespace coachline {

void ToolPlazaController::Describe(cl::TypeBuilder<ToolPlazaController>& t) {}

}  // namespace coachline
