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

/// Runs everything, then prints "numerator / denominator" for each pair found in the results.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratios (time of the first over the second):\n");
  for (const auto& [num, den] : pairs) {
    auto a = reporter.nanos.find(num);
    auto b = reporter.nanos.find(den);
    if (a == reporter.nanos.end() || b == reporter.nanos.end() || b->second <= 0) continue;
    std::printf("  %-40s / %-40s %8.2fx\n", num.c_str(), den.c_str(), a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
