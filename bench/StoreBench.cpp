/*
 * Measures what saving and reading progress costs, both on average and in the slowest cases. The
 * write benchmarks use a store on disk, filled with 200 route records in a temporary folder of
 * their own, while the read benchmark uses one in memory. In the write benchmarks the folder and
 * the log are declared before the store, so the store is closed before its folder is deleted.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/store/ProgressStore.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;

struct TempDir {
    // The process id and a random number keep runs going on at the same time in separate folders.
    fs::path path = fs::temp_directory_path() /
                    ("coachline-bench-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    ~TempDir() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A save of a believable size, so writes land in a real B-tree rather than an empty table.
std::unique_ptr<cl::ProgressStore> OpenFilled(const fs::path& dir, cl::Log& log) {
    auto store = cl::ProgressStore::Open(dir, log);
    for (int i = 0; i < 200; ++i) store->SetInt("route." + std::to_string(i) + ".best", i * 37);
    store->SetString("bus", "city");
    // Folds the filling writes in now, so they are not left for the first checkpoint of the
    // benchmark.
    store->Checkpoint();
    return store;
}

void BM_StoreWrite(benchmark::State& state) {
    TempDir dir;
    cl::Log log;
    log.SetEcho(nullptr);
    auto store = OpenFilled(dir.path, log);
    int coins = 0;
    for (auto _ : state) {
        // The value changes each time, so no write repeats what is already stored.
        store->SetInt("coins", ++coins);
        // The engine checkpoints at scene loads; without it millions of iterations grow the WAL without bound.
        if (coins % 1000 == 0) {
            state.PauseTiming();
            store->Checkpoint();
            state.ResumeTiming();
        }
    }
    // The rate is simulated frame time per second of running, and kInvert turns it into the share
    // of a frame one write takes: 10 microseconds gives 0.0006.
    state.counters["frame_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreWrite)->UseRealTime();

// What the coin label does every frame.
void BM_StoreRead(benchmark::State& state) {
    cl::Log log;
    log.SetEcho(nullptr);
    auto store = cl::ProgressStore::OpenInMemory(log);
    for (int i = 0; i < 200; ++i) store->SetInt("route." + std::to_string(i) + ".best", i);
    store->SetInt("coins", 120);
    // DoNotOptimize keeps the compiler from dropping a read whose result is unused.
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("coins"));
}
BENCHMARK(BM_StoreRead);

// 10,000 writes, as at one per frame between two scene loads: the tail matters, not the mean.
void BM_StoreWriteFrameBudget(benchmark::State& state) {
    TempDir dir;
    cl::Log log;
    log.SetEcho(nullptr);
    auto store = OpenFilled(dir.path, log);
    std::vector<double> micros;
    // Room for every sample up front, so the vector never reallocates between writes.
    micros.reserve(10000);
    int coins = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            store->SetInt("coins", ++coins);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    // Needs the sorted samples. The index is rounded down: with 10,000 samples, 0.99 * 9999 =
    // 9899.01 picks index 9899.
    auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    // upper_bound finds the first sample above 1000 microseconds, so a write of exactly 1 ms is
    // not counted.
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
    state.counters["p99_frame_fraction"] = at(0.99) * 1e-6 / kFrameSeconds;
}
// One iteration already holds all 10,000 writes, and fixing it at one keeps the sample count the
// same on every run.
BENCHMARK(BM_StoreWriteFrameBudget)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
