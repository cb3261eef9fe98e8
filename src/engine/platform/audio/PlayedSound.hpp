#pragma once
#include <string>

namespace cl {

// One sound an AudioSource started: what the engine's sound log keeps for scenarios and tests.
struct PlayedSound {
    double realTime;
    std::string object;  // path of the source's object
    std::string clip;
    bool oneShot;
    float heard = 1.0f;  // the volume it started at, as the player hears it
};

}  // namespace cl
