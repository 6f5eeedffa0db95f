// Runs the registered benchmarks and prints chosen ratios between their times afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

/// Console output as usual, plus the real time per iteration of every run, by name.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.iterations > 0) nanos[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanos;
};

/// Runs the benchmarks the command line selects, printing as usual; returns the real time per
/// iteration of every run, in nanoseconds, by name.
inline std::map<std::string, double> RunRecorded(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return std::move(reporter.nanos);
}

/// Runs everything, then prints "numerator / denominator" for each pair found in the results.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::map<std::string, double> nanos = RunRecorded(argc, argv);
  std::printf("\nratios (time of the first over the second):\n");
  for (const auto& [num, den] : pairs) {
    auto a = nanos.find(num);
    auto b = nanos.find(den);
    if (a == nanos.end() || b == nanos.end() || b->second <= 0) continue;
    std::printf("  %-40s / %-40s %8.2fx\n", num.c_str(), den.c_str(), a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
