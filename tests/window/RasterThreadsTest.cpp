/*
 * Checks how RasterThreads::Plan pairs threads with cores, one table row at a time: a row's
 * threads and usable cores go in, and the placements that come out are compared, in order, with
 * the row's expected list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desktop/RasterThreads.hpp"

namespace coachline {
namespace {

using RasterThreads::Placement;
using RasterThreads::Thread;

struct Case {
    const char* name;
    std::vector<Thread> threads;
    std::vector<int> cores;
    // Empty when no thread is to be placed; otherwise the order counts, as the check goes position
    // by position.
    std::vector<Placement> want;
};

// In the first row thread 11 is listed after thread 12, yet it takes core 0 because its name ends
// in the lower number.
TEST(RasterThreads, EachWorkerTakesItsOwnCoreInOrder) {
    const std::vector<Case> cases{
        {"two workers, two cores; the game's own threads stay free",
         {{10, "coachline"}, {12, "llvmpipe-1"}, {11, "llvmpipe-0"}, {13, "SDLAudioP2"}},
         {0, 1},
         {{11, 0}, {12, 1}}},
        {"cores need not start at 0 or be next to each other", {{5, "llvmpipe-0"}, {6, "llvmpipe-1"}}, {4, 9, 12},
         {{5, 4}, {6, 9}}},
        {"workers sort by number, not by name", {{7, "llvmpipe-10"}, {8, "llvmpipe-2"}},
         {0, 1}, {{8, 0}, {7, 1}}},
        {"more workers than cores: left to the scheduler",
         {{1, "llvmpipe-0"}, {2, "llvmpipe-1"}, {3, "llvmpipe-2"}}, {0, 1}, {}},
        {"no workers: a GPU driver", {{1, "coachline"}, {2, "gdrv0"}}, {0, 1}, {}},
        {"names that only look alike", {{1, "llvmpipe-"}, {2, "llvmpipe-x"}, {3, "llvmpipe-1a"}, {4, "llvmpipe"}},
         {0, 1, 2, 3}, {}},
        {"no usable core known", {{1, "llvmpipe-0"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Placement> got = RasterThreads::Plan(c.threads, c.cores);
        // Ends the test on a length mismatch, since the loop below indexes want with got's
        // positions.
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].thread, c.want[i].thread);
            EXPECT_EQ(got[i].core, c.want[i].core);
        }
    }
}

}  // namespace
}  // namespace coachline
