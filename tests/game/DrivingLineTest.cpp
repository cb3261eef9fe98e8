#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "level/DrivingLine.hpp"

namespace {

using coachline::DrivingLine;

// Distance on the level plane from `p` to the polyline `line`.
float DistanceTo(const std::vector<cl::Vec3>& line, cl::Vec3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const cl::Vec3 a = coachline::Flat(line[i]), d = coachline::Flat(line[i + 1] - line[i]);
        const float t = std::clamp(glm::dot(coachline::Flat(p) - a, d) / glm::dot(d, d), 0.0f, 1.0f);
        best = std::min(best, glm::length(coachline::Flat(p) - (a + d * t)));
    }
    return best;
}

// A square corner 100 m from the start, turning right or left; the bus stops 40 m in and
// 60 m after the corner.
TEST(DrivingLine, ASquareCornerBecomesASmoothLineThatStaysNearTheLane) {
    struct Case {
        const char* turn;
        float east;       // +1: a right turn (forward +z has its right at +x)
        float mostApart;  // m from the lane's centre line: the swing out or the cut inside
    };
    for (const Case& c : {Case{"right", 1.0f, 4.0f}, Case{"left", -1.0f, 5.0f}}) {
        SCOPED_TRACE(c.turn);
        std::vector<cl::Vec3> raw;
        for (float z = 0; z <= 100; z += 20) raw.push_back({0, 0, z});
        for (float x = 20; x <= 100; x += 20) raw.push_back({c.east * x, 0, 100});
        const DrivingLine line = DrivingLine::RoundCorners(raw, 2, 8);

        ASSERT_GT(line.points.size(), 50u);
        EXPECT_LT(glm::length(line.points.front() - raw.front()), 0.01f);
        EXPECT_LT(glm::length(line.points.back() - raw.back()), 0.01f);
        float widestGap = 0.0f, sharpestKink = 0.0f, farthest = 0.0f;
        for (std::size_t i = 0; i + 1 < line.points.size(); ++i)
            widestGap = std::max(widestGap, glm::length(line.points[i + 1] - line.points[i]));
        for (std::size_t i = 1; i + 1 < line.points.size(); ++i) {
            const cl::Vec3 a = glm::normalize(line.points[i] - line.points[i - 1]);
            const cl::Vec3 b = glm::normalize(line.points[i + 1] - line.points[i]);
            sharpestKink = std::max(sharpestKink, std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
        }
        for (const cl::Vec3& p : line.points) farthest = std::max(farthest, DistanceTo(raw, p));
        EXPECT_LE(widestGap, 5.0f) << "the pursuit needs points close together";
        EXPECT_LE(sharpestKink, glm::radians(12.0f)) << "the corner is an arc, not a kink";
        EXPECT_GT(farthest, 0.5f) << "the corner is rounded";
        EXPECT_LE(farthest, c.mostApart + 0.01f);
        EXPECT_NEAR(line.pickAt, 40.0f, 1.0f);
        EXPECT_GT(line.dropAt, line.pickAt + 100.0f);
    }
}

TEST(DrivingLine, ARouteOfOnePlaceHasNoLine) {
    const DrivingLine line = DrivingLine::RoundCorners({{5, 0, 5}, {5, 0, 5}}, 0, 1);
    EXPECT_TRUE(line.points.empty());
}

}  // namespace
