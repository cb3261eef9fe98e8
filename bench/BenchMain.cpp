// Runs the benchmarks, then prints each as a share of a 16.67 ms frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// Keeps the usual console output and collects one row per measured run as results come in, because
// the table of frame shares can only be printed once every benchmark has finished.
class FrameShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            // A failed run or one without iterations has no time per iteration to compare with a
            // frame.
            if (r.error_occurred || r.iterations == 0) continue;
            // The adjusted time is per iteration, in the unit the benchmark chose. For example,
            // 250 in microseconds becomes 0.25 ms, which Finalize prints as 1.5% of a frame.
            const double ms = r.GetAdjustedRealTime() * ToMs(r.time_unit);
            rows_.push_back({r.benchmark_name(), ms});
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-60s %12s %14s\n", "benchmark", "ms", "of a frame");
        for (const auto& row : rows_) std::printf("%-60s %12.5f %13.4f%%\n", row.name.c_str(), row.ms, 100.0 * row.ms / kFrameMs);
    }

private:
    static double ToMs(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1.0;
            default: return 1000.0;
        }
    }
    struct Row {
        std::string name;
        double ms;
    };
    std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the flags it knows out of argv, so whatever the next check finds is a
    // mistyped or unknown argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FrameShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
