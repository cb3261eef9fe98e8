#include "desktop/SkyClip.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace coachline {

namespace {

using glm::dmat4;
using glm::dvec2;
using glm::dvec3;
using glm::dvec4;

// The ground's far edge keeps clear of the far plane, where its depth would round to the
// sky's; the pad, about a third of a degree, covers the rasteriser's rounding along the cut.
constexpr double kDropScale = 1.03;
constexpr double kDropPad = 0.003;
// A footprint counts as covering only this many metres inside its edges, so two that merely
// touch leave their seam as an edge: a ray could slip between them.
constexpr double kInside = 1e-3;

// Counter-clockwise, as the polygon's corners go.
constexpr std::array<dvec2, 4> kScreen{dvec2(-1, -1), dvec2(1, -1), dvec2(1, 1), dvec2(-1, 1)};

struct Unproject {
    dmat4 inv;
    dvec3 At(dvec2 p, double z) const {
        const dvec4 v = inv * dvec4(p, z, 1.0);
        return dvec3(v) / v.w;
    }
    // From the near to the far plane, as the sky's vertex shader has it: affine in p.
    dvec3 Ray(dvec2 p) const { return At(p, 1.0) - At(p, -1.0); }
};

double Cross(dvec2 a, dvec2 b) { return a.x * b.y - a.y * b.x; }

// The horizontal directions the view's rays take: every one, or those from `lo`
// counter-clockwise to `hi`, less than a half turn apart.
struct Wedge {
    bool all = true;
    dvec2 lo{0.0}, hi{0.0};
};

// The rays through the screen are the cone the corner rays span, and so are their shadows
// on the ground: the wedge is the corners' directions, closed over the widest gap.
Wedge Spread(const std::array<dvec3, 4>& rays) {
    double longest = 0.0;
    for (const dvec3& r : rays) longest = std::max(longest, glm::length(r));
    std::array<double, 4> angles{};
    int n = 0;
    for (const dvec3& r : rays)
        if (glm::length(dvec2(r.x, r.z)) > 1e-9 * longest) angles[static_cast<std::size_t>(n++)] = std::atan2(r.z, r.x);
    if (n == 0) return {};
    // Four at most: an insertion sort.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && angles[static_cast<std::size_t>(j)] < angles[static_cast<std::size_t>(j - 1)]; --j)
            std::swap(angles[static_cast<std::size_t>(j)], angles[static_cast<std::size_t>(j - 1)]);
    double widest = -1.0;
    int after = 0;
    for (int i = 0; i < n; ++i) {
        const double next = i + 1 < n ? angles[static_cast<std::size_t>(i + 1)] : angles[0] + 2.0 * std::numbers::pi;
        if (next - angles[static_cast<std::size_t>(i)] > widest) {
            widest = next - angles[static_cast<std::size_t>(i)];
            after = i;
        }
    }
    if (widest <= std::numbers::pi + 1e-9) return {};
    const double lo = angles[static_cast<std::size_t>((after + 1) % n)], hi = angles[static_cast<std::size_t>(after)];
    return {false, dvec2(std::cos(lo), std::sin(lo)), dvec2(std::cos(hi), std::sin(hi))};
}

// The slice [t0, t1] of a + t (b - a) where the linear f(t) = f0 + t (f1 - f0) is at least 0.
void KeepNonNegative(double f0, double f1, double& t0, double& t1) {
    if (f0 >= 0.0 && f1 >= 0.0) return;
    if (f0 < 0.0 && f1 < 0.0) {
        t1 = t0 - 1.0;
        return;
    }
    const double t = f0 / (f0 - f1);
    if (f0 < 0.0)
        t0 = std::max(t0, t);
    else
        t1 = std::min(t1, t);
}

struct Footprint {
    dvec2 centre, halfX, halfZ;
    double det;
    // A point's coordinates across the parallelogram, -1 to 1 inside, and the margin kInside
    // in those units.
    dvec2 Local(dvec2 q) const { return {Cross(q - centre, halfZ) / det, Cross(halfX, q - centre) / det}; }
    dvec2 Margin() const { return dvec2(glm::length(halfZ), glm::length(halfX)) * (kInside / std::abs(det)); }
    bool Holds(dvec2 q) const {
        const dvec2 l = glm::abs(Local(q)), m = Margin();
        return l.x < 1.0 - m.x && l.y < 1.0 - m.y;
    }
    // The slice of segment a..b (as t from 0 to 1) inside, by the margin; empty when t0 > t1.
    void Inside(dvec2 a, dvec2 b, double& t0, double& t1) const {
        const dvec2 la = Local(a), lb = Local(b), m = Margin();
        t0 = 0.0;
        t1 = 1.0;
        for (int axis = 0; axis < 2; ++axis) {
            const double limit = 1.0 - m[axis];
            KeepNonNegative(limit - la[axis], limit - lb[axis], t0, t1);
            KeepNonNegative(limit + la[axis], limit + lb[axis], t0, t1);
        }
    }
};

// How far the eye's ground point can go, along any direction of the wedge, before it leaves
// the footprints' union: the nearest point of the union's outline in the wedge. 0 when the
// eye stands outside.
double Reach(const std::vector<Footprint>& cover, dvec2 eye, const Wedge& wedge) {
    if (std::none_of(cover.begin(), cover.end(), [&](const Footprint& f) { return f.Holds(eye); })) return 0.0;
    double nearest = std::numeric_limits<double>::infinity();
    for (const Footprint& f : cover) {
        const std::array<dvec2, 4> corner{f.centre - f.halfX - f.halfZ, f.centre + f.halfX - f.halfZ,
                                          f.centre + f.halfX + f.halfZ, f.centre - f.halfX + f.halfZ};
        for (std::size_t e = 0; e < 4; ++e) {
            const dvec2 a = corner[e], b = corner[(e + 1) % 4];
            // The edge's pieces outside every other footprint are the union's outline.
            std::vector<std::pair<double, double>> pieces{{0.0, 1.0}};
            for (const Footprint& other : cover) {
                if (&other == &f) continue;
                double c0 = 0.0, c1 = 0.0;
                other.Inside(a, b, c0, c1);
                if (c0 >= c1) continue;
                std::vector<std::pair<double, double>> left;
                for (const auto& [p0, p1] : pieces) {
                    if (c0 > p0) left.emplace_back(p0, std::min(p1, c0));
                    if (c1 < p1) left.emplace_back(std::max(p0, c1), p1);
                }
                std::erase_if(left, [](const auto& p) { return p.first > p.second; });
                pieces = std::move(left);
            }
            for (const auto& [p0, p1] : pieces) {
                const dvec2 u = a + (b - a) * p0 - eye, v = a + (b - a) * p1 - eye;
                double s0 = 0.0, s1 = 1.0;
                if (!wedge.all) {
                    KeepNonNegative(Cross(wedge.lo, u), Cross(wedge.lo, v), s0, s1);
                    KeepNonNegative(Cross(u, wedge.hi), Cross(v, wedge.hi), s0, s1);
                    if (s0 > s1) continue;
                }
                const dvec2 s = u + (v - u) * s0, d = (v - u) * (s1 - s0);
                const double len2 = glm::dot(d, d);
                const double t = len2 > 0.0 ? std::clamp(-glm::dot(s, d) / len2, 0.0, 1.0) : 0.0;
                nearest = std::min(nearest, glm::length(s + d * t));
            }
        }
    }
    return nearest;
}

}  // namespace

SkyClip::Polygon SkyClip::Above(const cl::Mat4& viewProj, float drop) {
    Polygon out;
    if (drop >= 1.0f) {
        for (std::size_t i = 0; i < 4; ++i) out.corner[i] = cl::Vec2(kScreen[i]);
        out.count = 4;
        return out;
    }
    const Unproject u{glm::inverse(dmat4(viewProj))};
    std::array<dvec3, 4> rays;
    double longest = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        rays[i] = u.Ray(kScreen[i]);
        longest = std::max(longest, glm::length(rays[i]));
    }
    // The ray's y is affine on the screen and its length is largest in a corner, so where
    // y is below -drop times the longest, the unit ray is below -drop.
    std::array<double, 4> f{};
    for (std::size_t i = 0; i < 4; ++i) f[i] = rays[i].y + static_cast<double>(drop) * longest;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        if (f[i] > 0.0) out.corner[static_cast<std::size_t>(out.count++)] = cl::Vec2(kScreen[i]);
        if ((f[i] > 0.0) != (f[j] > 0.0))
            out.corner[static_cast<std::size_t>(out.count++)] =
                cl::Vec2(kScreen[i] + (kScreen[j] - kScreen[i]) * (f[i] / (f[i] - f[j])));
    }
    double area = 0.0;
    for (int i = 0; i < out.count; ++i)
        area += Cross(dvec2(out.corner[static_cast<std::size_t>(i)]),
                      dvec2(out.corner[static_cast<std::size_t>((i + 1) % out.count)]));
    if (out.count < 3 || area < 1e-9) out.count = 0;
    return out;
}

float SkyClip::GroundDrop(const std::vector<Slab>& slabs, const cl::Mat4& viewProj, const cl::Vec3& eye, float far) {
    const Unproject u{glm::inverse(dmat4(viewProj))};
    std::array<dvec3, 4> rays;
    // The lowest point of the view's near end: a slab reaching it would be cut by the near plane.
    double low = eye.y;
    for (std::size_t i = 0; i < 4; ++i) {
        rays[i] = u.Ray(kScreen[i]);
        low = std::min(low, u.At(kScreen[i], -1.0).y);
    }
    const Wedge wedge = Spread(rays);
    double best = 1.0;
    std::vector<Footprint> cover;
    // A ray that gets down to height g over a slab spanning g has gone into that box, through
    // one of its faces. Each slab's middle is a height to try.
    for (const Slab& s : slabs) {
        const double g = 0.5 * (static_cast<double>(s.bottom) + s.top);
        cover.clear();
        double top = -std::numeric_limits<double>::infinity();
        for (const Slab& t : slabs) {
            const double det = Cross(dvec2(t.halfX), dvec2(t.halfZ));
            if (!(t.bottom < g && g < t.top) || std::abs(det) < 1e-9) continue;
            cover.push_back({dvec2(t.centre), dvec2(t.halfX), dvec2(t.halfZ), det});
            top = std::max(top, static_cast<double>(t.top));
        }
        if (cover.empty() || low <= top) continue;
        const double reach = std::min(Reach(cover, dvec2(eye.x, eye.z), wedge), static_cast<double>(far));
        if (reach <= 0.0) continue;
        best = std::min(best, (eye.y - g) / reach * kDropScale + kDropPad);
    }
    return static_cast<float>(best);
}

}  // namespace coachline
