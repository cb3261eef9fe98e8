/*
 * Checks the share of full braking, 0 to 1, that BrakeFor asks for, row by row against a band;
 * where both bounds are equal, that exact value is required.
 */
#include <gtest/gtest.h>

#include "level/StopAssist.hpp"

namespace {

using coachline::StopAssist;

constexpr float kBrakes = 5.0f;  // m/s² at full, the coach's

// At 4.17 m/s, stopping in 10 m takes 4.17² / 20 = 0.87 m/s², which is 0.17 of the 5 available.
// Over 25 m the same sum gives 0.07, yet the row demands 0.
TEST(StopAssistTest, BrakesOnlyWhatAGentleStopAtTheBaysPointNeeds) {
    const struct {
        const char* what;
        float speed, metres;
        float least, most;
    } rows[] = {
        {"standing: nothing to brake", 0.0f, 10.0f, 0.0f, 0.0f},
        {"rolling back: left to the player", -1.0f, 10.0f, 0.0f, 0.0f},
        {"slow and far: it rolls on", 2.0f, 20.0f, 0.0f, 0.0f},
        {"15 km/h at 25 m: a gentle slowing still ends there", 4.17f, 25.0f, 0.0f, 0.0f},
        {"15 km/h at 10 m: a light touch", 4.17f, 10.0f, 0.15f, 0.2f},
        {"15 km/h at 2 m: hard", 4.17f, 2.0f, 1.0f, 1.0f},
        {"at the point", 1.0f, 0.2f, 1.0f, 1.0f},
        {"past it", 0.5f, -1.0f, 1.0f, 1.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const float brake = StopAssist::BrakeFor(r.speed, r.metres, kBrakes);
        EXPECT_GE(brake, r.least);
        EXPECT_LE(brake, r.most);
    }
}

}  // namespace
