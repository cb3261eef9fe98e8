#pragma once
#include <string>
#include <vector>

namespace coachline {

// Keeps a software rasteriser's worker threads (Mesa llvmpipe's "llvmpipe-N") on a core each.
// When there are no more of them than cores the process may use, as on a two-core machine,
// the scheduler left alone often wakes both on one core while the other idles: a third of a
// level's frame time was one worker drawing and the other waiting its turn beside it.
namespace RasterThreads {

struct Thread {
    int id = 0;        // the kernel's thread id
    std::string name;  // as /proc/self/task/<id>/comm gives it
};

struct Placement {
    int thread = 0;
    int core = 0;
};

// Worker N goes to the N-th usable core, in order. Nothing when there are no workers, or more
// workers than cores (they cannot each have one, so the scheduler keeps them).
std::vector<Placement> Plan(const std::vector<Thread>& threads, const std::vector<int>& cores);

// Places this process's workers by Plan; a line for the log saying what was done, empty when
// nothing was.
std::string KeepOnCores();

}  // namespace RasterThreads

}  // namespace coachline
