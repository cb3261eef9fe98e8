#pragma once
#include <vector>

#include "platform/Math.hpp"

namespace coachline {

// On the level plane: `v` without its height.
inline cl::Vec3 Flat(cl::Vec3 v) { return {v.x, 0.0f, v.z}; }
// The right of a level direction in the engine's frame: forward +z has its right at +x.
inline cl::Vec3 RightOf(cl::Vec3 d) { return {d.z, 0.0f, -d.x}; }

// A level's route as the built-in driver takes it: legs sampled every few metres, each sharp
// corner an arc, right turns taken from further out.
struct DrivingLine {
    std::vector<cl::Vec3> points;
    float pickAt = 0.0f;  // path length to the pick-up point
    float dropAt = 0.0f;  // ... and to the drop-off point

    // `raw` are the route's points; `pick` and `drop` index the two stops among them.
    static DrivingLine RoundCorners(std::vector<cl::Vec3> raw, int pick, int drop);
};

}  // namespace coachline
