/*
 * Pins each llvmpipe worker of this process to a core of its own, through Linux's /proc and
 * affinity calls. KeepOnCores takes a snapshot of the threads and the allowed cores, lets Plan
 * pair them without touching the system, then applies each pair. Workers started after the call
 * are not placed by it.
 */
#include "desktop/RasterThreads.hpp"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace coachline::RasterThreads {

namespace {

constexpr std::string_view kWorker = "llvmpipe-";

// The worker's number from its name, or -1 for any other thread.
int WorkerIndex(const std::string& name) {
    if (name.size() <= kWorker.size() || name.compare(0, kWorker.size(), kWorker) != 0) return -1;
    int index = -1;
    const char* first = name.data() + kWorker.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, index);
    // Digits must run to the end of the name: "llvmpipe-3" gives 3, "llvmpipe-3x" gives -1.
    return ec == std::errc() && end == last ? index : -1;
}

std::vector<Thread> ThisProcessThreads() {
    std::vector<Thread> threads;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const std::string id = entry.path().filename().string();
        Thread t;
        if (std::from_chars(id.data(), id.data() + id.size(), t.id).ec != std::errc()) continue;
        std::ifstream comm(entry.path() / "comm");
        // A thread may end after it was listed; its name then cannot be read and it is left out.
        if (std::getline(comm, t.name)) threads.push_back(std::move(t));
    }
    return threads;
}

std::vector<int> UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    // On failure the list is empty, so Plan places nothing.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cores.push_back(c);
    return cores;
}

}  // namespace

std::vector<Placement> Plan(const std::vector<Thread>& threads, const std::vector<int>& cores) {
    std::vector<std::pair<int, int>> workers;  // (index, thread id)
    for (const Thread& t : threads)
        if (const int index = WorkerIndex(t.name); index >= 0) workers.emplace_back(index, t.id);
    std::vector<Placement> plan;
    if (workers.empty() || workers.size() > cores.size()) return plan;
    // Orders by number, so worker 10 follows worker 2 whatever the listing order. With cores 2 and
    // 5, worker 0 gets core 2 and worker 1 core 5.
    std::sort(workers.begin(), workers.end());
    for (std::size_t i = 0; i < workers.size(); ++i) plan.push_back({workers[i].second, cores[i]});
    return plan;
}

std::string KeepOnCores() {
    const std::vector<Placement> plan = Plan(ThisProcessThreads(), UsableCores());
    std::string placed;
    for (const Placement& p : plan) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(p.core, &one);
        // A refused thread is skipped and left out of the line; the others are still tried.
        if (sched_setaffinity(p.thread, sizeof one, &one) != 0) continue;
        placed += (placed.empty() ? "" : ", ") + std::to_string(p.core);
    }
    return placed.empty() ? std::string() : "desktop: the software rasteriser's threads each keep a core: " + placed;
}

}  // namespace coachline::RasterThreads
