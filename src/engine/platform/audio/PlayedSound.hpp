#pragma once
#include <string>

namespace cl {

// One sound an AudioSource started: what the engine's sound log keeps for scenarios and tests.
struct PlayedSound {
    double realTime;
    std::string object;  // path of the source's object
    std::string clip;
    bool oneShot;
};

}  // namespace cl
