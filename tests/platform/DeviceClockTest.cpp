/*
 * Pins down how local date-times are written and read as text, and how two clocks that tests can
 * steer behave. The text tests go through both the formatter and the parser, with expected times
 * built by Local from calendar fields. The clock tests start at 1000 seconds and check Now after
 * each move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/services/DeviceClock.hpp"
#include "LocalTime.hpp"

namespace {

using testing_time::Local;

TEST(DeviceClockTest, LocalDateTimeIsWrittenInOneFixedFormAndReadBack) {
    const std::time_t t = Local(2026, 1, 6, 10, 0, 0);
    EXPECT_EQ(cl::FormatLocalDateTime(t), "2026-01-06T10:00:00");
    EXPECT_EQ(cl::ParseLocalDateTime("2026-01-06T10:00:00"), t);
    const std::time_t late = Local(2026, 12, 31, 23, 59, 59);
    EXPECT_EQ(cl::ParseLocalDateTime(cl::FormatLocalDateTime(late)), late);
}

TEST(DeviceClockTest, OlderMonthFirstFormsStillRead) {
    struct Case {
        const char* text;
        std::time_t expected;
    };
    // The 12-hour rows cover the turn at twelve: 12:30:05 AM is hour 0 and 12:30:05 PM is hour 12.
    // The row without AM or PM is read on the 24-hour clock.
    const Case cases[] = {
        {"1/6/2026 10:00:00 AM", Local(2026, 1, 6, 10, 0, 0)},
        {"1/6/2026 12:30:05 AM", Local(2026, 1, 6, 0, 30, 5)},
        {"1/6/2026 12:30:05 PM", Local(2026, 1, 6, 12, 30, 5)},
        {"11/26/2026 9:05:09 PM", Local(2026, 11, 26, 21, 5, 9)},
        {"01/06/2026 22:00:00", Local(2026, 1, 6, 22, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(cl::ParseLocalDateTime(c.text), c.expected) << c.text;
}

TEST(DeviceClockTest, TextThatIsNoDateReadsAsNone) {
    for (const char* text : {"", "tomorrow", "2026-01-06", "2026-01-06T10:00", "2026-01-06T10:00:00Z",
                             "2026-13-06T10:00:00", "2026-04-31T10:00:00", "2026-01-06T24:00:00",
                             "13/26/2026 10:00:00", "1/6/2026 13:00:00 PM", "1/6/2026 0:00:00 AM",
                             "26.01.2026 10:00:00", "2026-01-06T10:00:00 ", "99999-01-06T10:00:00"})
        EXPECT_EQ(cl::ParseLocalDateTime(text), std::nullopt) << text;
}

TEST(DeviceClockTest, FixedClockMovesOnlyWhenTold) {
    cl::FixedClock clock(1000);
    EXPECT_EQ(clock.Now(), 1000);
    // Advance counts in minutes while Now counts in seconds, so 1.5 adds 90.
    clock.Advance(1.5);
    EXPECT_EQ(clock.Now(), 1090);
    clock.Advance(-3);
    EXPECT_EQ(clock.Now(), 910);
    // Each move is kept to the nearest second, so many small moves add up exactly.
    for (int i = 0; i < 60; ++i) clock.Advance(1 / 60.0);
    EXPECT_EQ(clock.Now(), 970);
    // This is 86398.999998 seconds; cutting off the fraction would give 86398, so the test holds
    // Advance to rounding.
    clock.Advance(1439.9833333);
    EXPECT_EQ(clock.Now(), 970 + 86399);
}

TEST(DeviceClockTest, SimulatedClockRunsWithTheTimeItIsGivenAndWhenTold) {
    cl::SimulatedClock clock(1000);
    EXPECT_EQ(clock.Now(), 1000);
    // Frames of a sixtieth: whole seconds show once they have passed, with no drift over an hour.
    for (int i = 0; i < 59; ++i) clock.Pass(1 / 60.0);
    EXPECT_EQ(clock.Now(), 1000);
    clock.Pass(1 / 60.0);
    EXPECT_EQ(clock.Now(), 1001);
    // With the 60 frames above, these 215940 make 216000, exactly 3600 seconds. A small error in
    // each frame would add up here to a lost or extra second.
    for (int i = 0; i < 60 * 3599; ++i) clock.Pass(1 / 60.0);
    EXPECT_EQ(clock.Now(), 1000 + 3600);
    clock.Advance(-1);  // a minute back
    EXPECT_EQ(clock.Now(), 1000 + 3540);
    for (const double bad : {-5.0, std::nan(""), HUGE_VAL}) clock.Pass(bad);
    EXPECT_EQ(clock.Now(), 1000 + 3540) << "no time runs backwards or to infinity";
}

}  // namespace
