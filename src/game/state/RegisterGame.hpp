#pragma once

namespace cl {
class Registry;
}

namespace coachline {

// Registers every engine type and game script with the component registry, once.
void RegisterAllTypes();

// Back to the initial values of every static value of the game (tests and scenario runs).
void ResetStatics();

}  // namespace coachline
