#pragma once
#include <cstdint>

namespace coachline {

// Repeatable pseudo-random numbers for things placed by hand-free rules (rain streaks, cloud
// lattices): the bits of a mixed seed spread by an avalanche finaliser.
struct BitHash {
    // A value in [0, 1) from a seed the caller has already mixed from its coordinates.
    static float Unit(std::uint32_t h) {
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
    }
};

}  // namespace coachline
