/*
 * Checks SkyClip by brute force: sample points across the screen are turned back into world rays,
 * and each ray is compared with what SkyClip decided. Above turns a view and a drop into the
 * screen polygon to keep; GroundDrop works out a drop from ground slabs, the view, the eye and the
 * far distance. Both use the same measure: a unit ray with y below -drop points lower than the
 * drop. The two tests fit together, since rays that Above may cut are those that GroundDrop must
 * show meeting the ground before the far plane.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <vector>

#include "desktop/SkyClip.hpp"

namespace coachline {
namespace {

// Rows may leave out trailing fields: a pose given only eye, pitch and yaw keeps roll 0 and a far
// distance of 250.
struct Pose {
    cl::Vec3 eye{0.0f, 5.2f, 0.0f};
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;  // degrees; pitch down is positive, as the scenes have it
    float farClip = 250.0f;
};

// As the renderer builds it: the scene looks down +z, GL down -z; 16:9, 60 degrees.
cl::Mat4 ViewProj(const Pose& p) {
    const cl::Mat4 one(1.0f);
    // The rightmost turn acts first: roll, then pitch, then yaw. A yaw of 0 faces +z and 90 faces
    // +x.
    const cl::Mat4 turn = glm::rotate(one, glm::radians(p.yaw), cl::Vec3(0, 1, 0)) *
                          glm::rotate(one, glm::radians(p.pitch), cl::Vec3(1, 0, 0)) *
                          glm::rotate(one, glm::radians(p.roll), cl::Vec3(0, 0, 1));
    const cl::Mat4 view = glm::scale(one, cl::Vec3(1, 1, -1)) * glm::inverse(glm::translate(one, p.eye) * turn);
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, p.farClip) * view;
}

// The unit view ray through a point of the screen.
glm::dvec3 UnitRay(const cl::Mat4& viewProj, glm::dvec2 p) {
    // Unprojects two depths at the same screen point; each needs its own divide by w before
    // subtracting. Doubles keep rounding in the inverse small beside the thin margins tested.
    const glm::dmat4 inv = glm::inverse(glm::dmat4(viewProj));
    const glm::dvec4 a = inv * glm::dvec4(p, -1.0, 1.0), b = inv * glm::dvec4(p, 1.0, 1.0);
    return glm::normalize(glm::dvec3(b) / b.w - glm::dvec3(a) / a.w);
}

// Tests a convex polygon with counter-clockwise corners: the point must lie left of each edge, or
// within a tiny tolerance of it. Clockwise corners would make it reject points that are inside.
bool Inside(const SkyClip::Polygon& poly, glm::dvec2 p) {
    if (poly.count < 3) return false;
    for (int i = 0; i < poly.count; ++i) {
        const glm::dvec2 a(poly.corner[static_cast<std::size_t>(i)]);
        const glm::dvec2 b(poly.corner[static_cast<std::size_t>((i + 1) % poly.count)]);
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-6) return false;
    }
    return true;
}

// Pixel centres of a 1280 x 720 screen, every 8th.
template <typename F>
void EachSample(F&& f) {
    // Gives 160 x 90 = 14400 samples; the half pixel puts each at a centre, so x = 4 becomes 4.5 /
    // 640 - 1 = -0.993.
    for (int y = 4; y < 720; y += 8)
        for (int x = 4; x < 1280; x += 8) f(glm::dvec2((x + 0.5) / 640.0 - 1.0, (y + 0.5) / 360.0 - 1.0));
}

struct AboveCase {
    std::string name;
    Pose pose;
    float drop;
    int corners;                 // -1: any
    double shownLow, shownHigh;  // the share of the screen kept
};

TEST(SkyClip, KeepsEveryPixelWhoseRayPointsAboveTheDrop) {
    // The shares follow from the view angle. At 12 degrees down the horizon sits tan 12 / tan 30 =
    // 0.37 of the half height above the centre, leaving (1 - 0.37) / 2 = 0.32 of the screen above
    // it; the drop adds a little, hence 0.30 to 0.38.
    const std::vector<AboveCase> cases{
        // Looking 12 degrees down: the horizon a third of the way up from the centre.
        {"level-like, looking slightly down", {{0, 5.2f, 0}, 12.0f, 30.0f, 0.0f}, 0.03f, 4, 0.30, 0.38},
        {"rolled: the cut slants", {{0, 5.2f, 0}, 5.0f, 0.0f, 20.0f}, 0.03f, 4, 0.40, 0.52},
        {"rolled, a corner cut off: five corners", {{0, 5.2f, 0}, -20.0f, 0.0f, 40.0f}, 0.02f, 5, 0.70, 0.85},
        {"rolled, one corner kept: three corners", {{0, 5.2f, 0}, 25.0f, 0.0f, 25.0f}, 0.02f, 3, 0.10, 0.20},
        {"straight up: the whole screen", {{0, 5.2f, 0}, -90.0f, 0.0f, 0.0f}, 0.03f, 4, 1.0, 1.0},
        {"straight down: nothing", {{0, 5.2f, 0}, 90.0f, 0.0f, 0.0f}, 0.03f, 0, 0.0, 0.0},
        {"horizon on the top edge, no drop: nothing", {{0, 5.2f, 0}, 30.0f, 0.0f, 0.0f}, 0.0f, 0, 0.0, 0.0},
        {"horizon on the top edge, a drop: a band", {{0, 5.2f, 0}, 30.0f, 0.0f, 0.0f}, 0.05f, 4, 0.05, 0.10},
        {"horizon on the bottom edge: the whole screen", {{0, 5.2f, 0}, -30.0f, 0.0f, 0.0f}, 0.0f, -1, 0.999, 1.0},
        {"a drop of 1: the whole screen however it looks", {{0, 5.2f, 0}, 90.0f, 0.0f, 0.0f}, 1.0f, 4, 1.0, 1.0},
    };
    for (const AboveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const cl::Mat4 vp = ViewProj(c.pose);
        const SkyClip::Polygon poly = SkyClip::Above(vp, c.drop);
        if (c.corners >= 0) {
            EXPECT_EQ(poly.count, c.corners);
        }
        int kept = 0, all = 0, missed = 0;
        // Starts at the highest y a unit ray can have, so the first kept sample replaces it or
        // equals it.
        double lowestKept = 1.0;
        EachSample([&](glm::dvec2 p) {
            const double y = UnitRay(vp, p).y;
            const bool in = Inside(poly, p);
            ++all;
            if (in) {
                ++kept;
                lowestKept = std::min(lowestKept, y);
            } else if (y > -c.drop) {
                // Only this direction is an error: keeping a pixel below the drop is allowed,
                // cutting one above it is not.
                ++missed;
            }
        });
        EXPECT_EQ(missed, 0) << "pixels whose sky can show were cut";
        const double share = static_cast<double>(kept) / all;
        EXPECT_GE(share, c.shownLow - 1e-9);
        EXPECT_LE(share, c.shownHigh + 1e-9);
        // The straight cut keeps little more than asked: a ray kept points at most about
        // 1.6 times the drop down (the corner ray's length over the centre's, at 60 degrees and 16:9).
        if (c.drop < 1.0f && kept > 0 && kept < all) {
            // Bounds how much too much is kept: with a drop of 0.03 no kept ray may have y at or
            // below -0.061. Views kept whole or cut whole have no cut line to measure.
            EXPECT_GT(lowestKept, -1.7 * c.drop - 0.01);
        }
    }
}

// Inside depends on this winding, so a reversed polygon would upset the pixel test as well.
TEST(SkyClip, ThePolygonIsCounterClockwiseOnTheScreen) {
    const SkyClip::Polygon poly = SkyClip::Above(ViewProj({{0, 5.2f, 0}, 25.0f, 0.0f, 25.0f}), 0.02f);
    ASSERT_GE(poly.count, 3);
    double area = 0.0;
    for (int i = 0; i < poly.count; ++i) {
        const cl::Vec2 a = poly.corner[static_cast<std::size_t>(i)],
                       b = poly.corner[static_cast<std::size_t>((i + 1) % poly.count)];
        EXPECT_LE(std::abs(a.x), 1.0f);
        EXPECT_LE(std::abs(a.y), 1.0f);
        // Sums twice the signed area, which is positive for counter-clockwise corners with y
        // pointing up.
        area += a.x * b.y - a.y * b.x;
    }
    EXPECT_GT(area, 0.0);
}

// Where a ray from `eye` first goes into a slab, or infinity.
double FirstHit(const std::vector<SkyClip::Slab>& slabs, glm::dvec3 eye, glm::dvec3 dir) {
    // Stays infinite when no slab is hit, so a miss fails a comparison with the far distance.
    double best = std::numeric_limits<double>::infinity();
    for (const SkyClip::Slab& s : slabs) {
        const glm::dvec2 hx(s.halfX), hz(s.halfZ), c(s.centre);
        const double det = hx.x * hz.y - hx.y * hz.x;
        // Solves q = u * hx + v * hz for u and v, so that even a turned slab spans -1 to 1 on both
        // axes. The half vectors must not be zero or parallel, or det is 0.
        const auto local = [&](glm::dvec2 q) {
            return glm::dvec2((q.x * hz.y - q.y * hz.x) / det, (hx.x * q.y - hx.y * q.x) / det);
        };
        // The centre is subtracted from the eye only, as a direction has no position. The change
        // of axes leaves t alone, so t is still the distance along the unit ray.
        const glm::dvec2 o = local(glm::dvec2(eye.x, eye.z) - c), d = local(glm::dvec2(dir.x, dir.z));
        // Starting at 0 ignores whatever lies behind the eye; an eye inside a slab hits it at 0.
        double t0 = 0.0, t1 = std::numeric_limits<double>::infinity();
        const auto clip = [&](double start, double step, double lo, double hi) {
            if (std::abs(step) < 1e-15) {
                // A ray parallel to these faces and outside them can never enter; an end below t0
                // marks the miss.
                if (start < lo || start > hi) t1 = -1.0;
                return;
            }
            double a = (lo - start) / step, b = (hi - start) / step;
            // A negative step meets the high face first. From y = 5.2 with step -0.1, the faces -1
            // and 0 give 62 and 52, swapped to enter at 52 and leave at 62.
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        };
        clip(o.x, d.x, -1.0, 1.0);
        clip(o.y, d.y, -1.0, 1.0);
        clip(eye.y, dir.y, s.bottom, s.top);
        if (t0 <= t1) best = std::min(best, t0);
    }
    return best;
}

// Turns from x towards z, against the sense of a pose's yaw: a slab turned 30 degrees has its x
// axis along yaw 60.
cl::Vec2 Turned(cl::Vec2 v, float degrees) {
    const float a = glm::radians(degrees);
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

SkyClip::Slab Box(cl::Vec2 centre, cl::Vec2 size, float bottom, float top, float turn = 0.0f) {
    return {centre, Turned({size.x / 2, 0}, turn), Turned({0, size.y / 2}, turn), bottom, top};
}

// The level's ground: grass either side of a river, whose bed lies 4 m lower.
const std::vector<SkyClip::Slab> kLevel{Box({0, -102.5f}, {1400, 635}, -1, 0), Box({0, 372.5f}, {1400, 215}, -1, 0),
                                        Box({0, 240}, {1400, 50}, -5, -4)};

struct DropCase {
    std::string name;
    std::vector<SkyClip::Slab> slabs;
    Pose pose;
    float low, high;  // where the drop must lie
};

TEST(SkyClip, RaysBelowTheGroundDropMeetTheGround) {
    // The 5.7 is the eye's 5.2 plus 0.5 down to the middle of a slab from -1 to 0; the whole comes
    // to about 0.0265. With 140 in place of 250 it gives 0.0449, inside the range of the row
    // facing that edge.
    const float open = 5.7f / 250.0f * 1.03f + 0.003f;  // 5.2 m over the grass's middle, reaching the far plane
    const std::vector<DropCase> cases{
        {"the city: the ground reaches the far plane",
         kLevel,
         {{0, 5.2f, 0}, 12.0f, 180.0f},
         open - 1e-4f,
         open + 1e-4f},
        {"the track's end, facing the ground's edge 140 m on", kLevel, {{560, 5.2f, 0}, 12.0f, 90.0f}, 0.043f, 0.046f},
        {"the track's end, facing away", kLevel, {{560, 5.2f, 0}, 12.0f, -90.0f}, open - 1e-4f, open + 1e-4f},
        {"facing the river 65 m on", kLevel, {{0, 5.2f, 150}, 12.0f, 0.0f}, 0.09f, 0.1f},
        {"a hill: higher over the same ground", kLevel, {{0, 40.0f, 0}, 12.0f, 180.0f}, 0.168f, 0.17f},
        {"the city facing the river 215 m on", kLevel, {{0, 5.2f, 0}, 12.0f, 30.0f}, 0.030f, 0.031f},
        // Turned 30 degrees, its edge 100 m ahead along its own axis.
        {"a turned slab", {Box({0, 0}, {600, 600}, -1, 0, 30.0f)}, {{173.2f, 5.2f, 100}, 12.0f, 60.0f}, 0.060f, 0.063f},
        {"two overlapping slabs are one",
         {Box({-250, 0}, {520, 800}, -1, 0), Box({250, 0}, {520, 800}, -1, 0)},
         {{0, 5.2f, 0}, 12.0f, 90.0f},
         open - 1e-4f,
         open + 1e-4f},
        {"the menu's floor, walls ahead",
         {Box({0, 0}, {40, 40}, -0.1f, 0)},
         {{-7.97f, 2.83f, -15.3f}, 4.5f, 38.7f, 0.0f, 500.0f},
         0.09f,
         0.12f},
        {"outside every slab: no cut", kLevel, {{900, 5.2f, 0}, 12.0f, 0.0f}, 1.0f, 2.0f},
        {"below the ground's top: no cut", kLevel, {{0, -0.2f, 0}, 0.0f, 0.0f}, 1.0f, 2.0f},
        {"the near plane in the ground: no cut", kLevel, {{0, 0.1f, 0}, 30.0f, 0.0f}, 1.0f, 2.0f},
        {"no ground: no cut", {}, {{0, 5.2f, 0}, 12.0f, 0.0f}, 1.0f, 2.0f},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        const cl::Mat4 vp = ViewProj(c.pose);
        const float drop = SkyClip::GroundDrop(c.slabs, vp, c.pose.eye, c.pose.farClip);
        EXPECT_GE(drop, c.low);
        EXPECT_LE(drop, c.high);
        // A unit ray's y is never below -1, so a drop of 1 or more means no cut and leaves no rays
        // to check.
        if (drop >= 1.0f) continue;
        // Every ray of the screen pointing lower meets a slab nearer than the far plane.
        int checked = 0;
        EachSample([&](glm::dvec2 p) {
            const glm::dvec3 dir = UnitRay(vp, p);
            // Higher rays may pass the ground's edge or reach the far plane, so nothing is asked
            // of them.
            if (dir.y > -drop) return;
            ++checked;
            // This is distance along the ray, which is at least its depth, so passing here also
            // puts the hit in front of the far plane.
            EXPECT_LT(FirstHit(c.slabs, glm::dvec3(c.pose.eye), dir), c.pose.farClip)
                << "the ray through " << p.x << ", " << p.y << " misses the ground";
        });
        // Guards against a view in which no sample points low enough and the ray check passes
        // without testing anything.
        EXPECT_GT(checked, 0);
    }
}

}  // namespace
}  // namespace coachline
