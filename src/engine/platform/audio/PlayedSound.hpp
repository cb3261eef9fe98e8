#pragma once
#include <string>
#include <vector>

namespace cl {

class Engine;

// One sound an AudioSource started: what the engine's sound log keeps for scenarios and tests.
struct PlayedSound {
    double realTime;
    std::string object;  // path of the source's object
    std::string clip;
    bool oneShot;
    float heard = 1.0f;  // the volume it started at, as the player hears it
};

// What played in this run, for scenarios and tests: a service every engine starts with, empty.
struct SoundLog {
    std::vector<PlayedSound> played;
};
std::vector<PlayedSound>& SoundLogOf(Engine& engine);
const std::vector<PlayedSound>& SoundLogOf(const Engine& engine);

}  // namespace cl
