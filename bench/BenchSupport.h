#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Heap allocations made by the process so far (every benchmark program counts them; see
// support/CountingAllocator.cpp). CountAllocation adds one made through another allocator.
uint64_t AllocationCount();
void CountAllocation();
// Keeps the call sites of the allocations made while on, and prints the `top` most frequent,
// their counts divided by `per` (the frames recorded).
void RecordAllocationSites(bool record);
void PrintAllocationSites(size_t top, double per);

// Prints the usual console report and keeps each benchmark's time per iteration and counters, so
// a benchmark program can compare figures measured in the same run. With repetitions the median
// is kept (also under --benchmark_report_aggregates_only, when no single run is reported).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            if (!median && _fromMedian.count(name) != 0) {
                continue;
            }
            if (median) {
                _fromMedian.insert(name);
            }
            _nanoseconds[name] = run.GetAdjustedRealTime() * Multiplier(run.time_unit);
            for (const auto& [counter, value] : run.counters) {
                _counters[name + ":" + counter] = value.value;
            }
        }
    }

    // Nanoseconds per iteration of the named benchmark, or -1 when it did not run.
    double Nanoseconds(const std::string& name) const {
        const auto found = _nanoseconds.find(name);
        return found != _nanoseconds.end() ? found->second : -1.0;
    }
    bool Ran(const std::string& name) const { return _nanoseconds.count(name) != 0; }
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
    std::set<std::string> _fromMedian;
};

// Our engine's work against the same work done with the library alone, measured paired: blocks
// of each alternate in one process (engine first in even pairs, raw first in odd ones) and the
// ratio is the median of the pairs' ratios, so that the drift of a shared machine's speed, which
// swings ratios taken seconds apart by half, cancels out.
struct PairedResult {
    double ratio = 0.0;  // Median of engine block time / raw block time.
    double engineNanoseconds = 0.0;  // Median time of one engine iteration.
    double rawNanoseconds = 0.0;  // Median time of one raw iteration.
    int blocks = 0;
};

template <typename EngineWork, typename RawWork>
PairedResult MeasurePaired(int blocks, int iterationsPerBlock, EngineWork&& engineWork, RawWork&& rawWork) {
    using Clock = std::chrono::steady_clock;
    const auto timeBlock = [iterationsPerBlock](auto& work) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < iterationsPerBlock; ++i) {
            work();
        }
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    std::vector<double> ratios;
    std::vector<double> engineTimes;
    std::vector<double> rawTimes;
    for (int block = 0; block < blocks; ++block) {
        double engineTime = 0.0;
        double rawTime = 0.0;
        if (block % 2 == 0) {
            engineTime = timeBlock(engineWork);
            rawTime = timeBlock(rawWork);
        } else {
            rawTime = timeBlock(rawWork);
            engineTime = timeBlock(engineWork);
        }
        ratios.push_back(engineTime / rawTime);
        engineTimes.push_back(engineTime / iterationsPerBlock);
        rawTimes.push_back(rawTime / iterationsPerBlock);
    }
    const auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    };
    return PairedResult{median(ratios), median(engineTimes), median(rawTimes), blocks};
}

// Puts a paired result in a benchmark's counters (ratio, engine_us, raw_us), where the summary
// and the aggregates find them.
inline void ReportPaired(benchmark::State& state, const PairedResult& result) {
    state.counters["ratio"] = result.ratio;
    state.counters["engine_us"] = result.engineNanoseconds / 1e3;
    state.counters["raw_us"] = result.rawNanoseconds / 1e3;
    state.counters["blocks"] = result.blocks;
}

// Prints a paired comparison from its benchmark's counters, if it ran.
inline void PrintPaired(const RecordingReporter& results, const std::string& name, const char* what) {
    if (!results.Ran(name)) {
        return;
    }
    std::printf("%s: ours %.1f us, raw %.1f us; paired ratio %.2f (median of %.0f alternating blocks)\n", what,
                results.Counter(name, "engine_us"), results.Counter(name, "raw_us"), results.Counter(name, "ratio"),
                results.Counter(name, "blocks"));
}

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
