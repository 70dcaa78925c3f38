#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Heap allocations made by the process so far (every benchmark program counts them; see
// support/CountingAllocator.cpp). CountAllocation adds one made through another allocator.
uint64_t AllocationCount();
void CountAllocation();

// Prints the usual console report and keeps each benchmark's time per iteration, so a benchmark
// program can compare figures measured in the same run (our engine against a baseline).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                _nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * Multiplier(run.time_unit);
                for (const auto& [name, counter] : run.counters) {
                    _counters[run.benchmark_name() + ":" + name] = counter.value;
                }
            }
        }
    }

    // Nanoseconds per iteration of the named benchmark, or -1 when it did not run.
    double Nanoseconds(const std::string& name) const {
        const auto found = _nanoseconds.find(name);
        return found != _nanoseconds.end() ? found->second : -1.0;
    }
    double Counter(const std::string& name, const std::string& counter) const {
        const auto found = _counters.find(name + ":" + counter);
        return found != _counters.end() ? found->second : -1.0;
    }

private:
    static double Multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                return 1.0;
        }
    }

    std::map<std::string, double> _nanoseconds;
    std::map<std::string, double> _counters;
};

// Runs the registered benchmarks and hands the results to `summarise`.
template <typename Summarise>
int RunAndSummarise(int argc, char** argv, Summarise&& summarise) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nSummary\n");
    summarise(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
