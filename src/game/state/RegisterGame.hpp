#pragma once

namespace cl {
class Registry;
}

namespace coachline {

// Registers every engine type and game script with the component registry, once.
void RegisterAllTypes();

}  // namespace coachline
