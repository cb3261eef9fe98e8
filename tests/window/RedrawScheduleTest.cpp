/*
 * Feeds a redraw schedule one frame at a time and checks which frames it wants drawn. Each row
 * gets a schedule of its own, while the frames within a row run in order, because an answer
 * depends on what was drawn before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/RedrawSchedule.hpp"

namespace coachline {
namespace {

// One frame: the key, whether the picture changed, an invalidation before it, and whether it is
// to be drawn.
struct Frame {
    // A key that differs from the last one forces a draw, even with the picture unchanged or the
    // interval not yet over.
    std::uint64_t key;
    bool changed;
    bool invalidated;
    bool drawn;
};

struct Case {
    std::string name;
    // Frames from one draw to the next while the picture keeps changing: 3 draws frames 0 and 3.
    int interval;
    std::vector<Frame> frames;
};

TEST(RedrawSchedule, DrawsWhenDueAndNoMoreOften) {
    const std::vector<Case> cases{
        {"the first frame draws, even unchanged", 2, {{1, false, false, true}, {1, false, false, false}}},
        {"a moving bus: every other frame",
         2,
         {{1, true, false, true},
          {1, true, false, false},
          {1, true, false, true},
          {1, true, false, false},
          {1, true, false, true}}},
        {"standing still: never again", 2, {{1, true, false, true}, {1, false, false, false}, {1, false, false, false}}},
        {"a change after standing still draws at once",
         2,
         {{1, true, false, true}, {1, false, false, false}, {1, true, false, true}}},
        {"a new key (scene, size, sun) draws at once",
         2,
         {{1, true, false, true}, {2, true, false, true}, {2, true, false, false}, {3, false, false, true}}},
        {"invalidated (a frame without it) draws at once",
         2,
         {{1, true, false, true}, {1, true, true, true}, {1, false, true, true}}},
        {"the mini-map: every third frame",
         3,
         {{1, true, false, true},
          {1, true, false, false},
          {1, true, false, false},
          {1, true, false, true},
          {1, true, false, false}}},
        {"an interval of one or less draws every change",
         0,
         {{1, true, false, true}, {1, true, false, true}, {1, false, false, false}}},
    };
    for (const Case& c : cases) {
        RedrawSchedule schedule(c.interval);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            if (f.invalidated) schedule.Invalidate();
            // Asked exactly once per frame, since the call also moves the schedule on; a second
            // call would shift the later answers.
            EXPECT_EQ(schedule.Due(f.key, f.changed), f.drawn) << c.name << ", frame " << i;
        }
    }
}

}  // namespace
}  // namespace coachline
