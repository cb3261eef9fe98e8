#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "desktop/CloudNoise.hpp"

namespace coachline {
namespace {

constexpr int kSize = 128, kCells = 8;

// The sum is the same a whole period away along either axis and both, so the texture repeats.
TEST(CloudNoise, RepeatsEveryPeriod) {
    const float points[][2] = {{0.0f, 0.0f}, {0.3f, 5.7f}, {7.99f, 0.01f}, {-2.5f, 3.25f}, {4.5f, -6.125f}};
    for (const auto& p : points) {
        const float v = CloudNoise::At(p[0], p[1], kCells);
        EXPECT_NEAR(CloudNoise::At(p[0] + kCells, p[1], kCells), v, 1e-4f) << p[0] << ", " << p[1];
        EXPECT_NEAR(CloudNoise::At(p[0], p[1] + kCells, kCells), v, 1e-4f) << p[0] << ", " << p[1];
        EXPECT_NEAR(CloudNoise::At(p[0] - kCells, p[1] - kCells, kCells), v, 1e-4f) << p[0] << ", " << p[1];
    }
}

// Across the texture's edges the texels change no more than between neighbours inside it: no
// seam where copies meet. A noise that does not wrap jumps there by many steps.
TEST(CloudNoise, TextureJoinsWithoutSeam) {
    const std::vector<std::uint8_t> t = CloudNoise::Make(kSize, kCells);
    ASSERT_EQ(t.size(), static_cast<std::size_t>(kSize * kSize));
    const auto at = [&](int x, int y) { return static_cast<int>(t[static_cast<std::size_t>(y * kSize + x)]); };
    double inside = 0.0, seamX = 0.0, seamY = 0.0;
    int insideCount = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x + 1 < kSize; ++x, ++insideCount) inside += std::abs(at(x + 1, y) - at(x, y));
        seamX += std::abs(at(0, y) - at(kSize - 1, y));
        seamY += std::abs(at(y, 0) - at(y, kSize - 1));
    }
    inside /= insideCount;
    EXPECT_GT(inside, 0.5) << "the texture should vary";
    EXPECT_LT(seamX / kSize, inside * 2.0);
    EXPECT_LT(seamY / kSize, inside * 2.0);
}

// The clouds' thresholds were set for this sum: its range and middle stay where they were.
TEST(CloudNoise, SumKeepsItsRange) {
    const std::vector<std::uint8_t> t = CloudNoise::Make(kSize, kCells);
    double mean = 0.0;
    int lo = 255, hi = 0;
    for (std::uint8_t v : t) {
        mean += v;
        lo = std::min<int>(lo, v);
        hi = std::max<int>(hi, v);
    }
    mean /= static_cast<double>(t.size()) * 255.0;
    EXPECT_NEAR(mean, 0.4375, 0.05);
    EXPECT_LE(hi, static_cast<int>(std::lround(0.875 * 255)));
    EXPECT_GT(hi, static_cast<int>(0.765 * 255)) << "thick clouds should show somewhere";
    EXPECT_LT(lo, static_cast<int>(0.3 * 255));
}

TEST(CloudNoise, RefusesASizeThatCannotWrap) {
    EXPECT_TRUE(CloudNoise::Make(100, 8).empty());
    EXPECT_TRUE(CloudNoise::Make(0, 8).empty());
    EXPECT_TRUE(CloudNoise::Make(64, 0).empty());
}

}  // namespace
}  // namespace coachline
