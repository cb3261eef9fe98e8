#pragma once
#include <array>
#include <vector>

#include "platform/Math.hpp"

namespace coachline {

// Where a camera's sky can show, worked out on the processor so the sky pass rasterises only
// that part of the screen: a software rasteriser pays its depth test on every pixel it covers,
// even where the ground has already been drawn.
class SkyClip {
public:
    // A convex piece of the screen in normalised device coordinates, counter-clockwise; no
    // corners when it is empty.
    struct Polygon {
        std::array<cl::Vec2, 5> corner{};
        int count = 0;
    };
    // An opaque box standing upright (turned only about y): its footprint, a parallelogram of
    // `centre` +- `halfX` +- `halfZ` on the ground, and the heights it fills.
    struct Slab {
        cl::Vec2 centre{0.0f}, halfX{0.0f}, halfZ{0.0f};
        float bottom = 0.0f, top = 0.0f;
    };

    // The part of the screen whose view ray points higher than `drop` below the horizon (the
    // unit ray's y above -drop), or somewhat more: the cut is a straight line, placed for the
    // longest ray on the screen. A drop of 1 or more keeps the whole screen.
    static Polygon Above(const cl::Mat4& viewProj, float drop);

    // How far below the horizon a view ray of the camera at `eye` may point and still miss
    // every slab nearer than `far`, with a margin for rounding: any ray pointing lower meets
    // one, and that pixel is the slab's. 1 or more when no slab is sure to.
    static float GroundDrop(const std::vector<Slab>& slabs, const cl::Mat4& viewProj, const cl::Vec3& eye, float far);
};

}  // namespace coachline
