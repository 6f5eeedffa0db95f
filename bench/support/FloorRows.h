// Times a hot path beside its floor (the same work done plainly, same libraries, same flags) in
// alternating rounds in one process, so whatever else loads the machine falls on both alike, and
// prints "now / floor" per row with the row's target.
//
//   bench_support::FloorRow row{"event raise, 100 listeners", "ns per listener", 2.0, nowRound, floorRound};
//   return bench_support::RunWithFloorRows(argc, argv, {row});
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench_support {

/// One round of a measurement: returns the time of one operation in nanoseconds.
using Round = std::function<double()>;

struct FloorRow {
  std::string name;
  /// What one operation is, for the printed table ("µs per step").
  std::string unit;
  /// The ratio the landed path should stay within.
  double target = 1.0;
  Round now;
  Round floor;
  /// Printed times are divided by this (1000 for µs).
  double scale = 1.0;
};

/// Nanoseconds per operation of `ops` operations run by `body`.
template <class F>
double NanosPerOp(long ops, F&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / double(ops);
}

/// How many repetitions of `once` fill about `seconds`, measured on a few trial runs.
template <class F>
long RepeatsFor(double seconds, F&& once) {
  long reps = 1;
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < reps; ++i) once();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (took >= seconds / 4 || reps > (1L << 30)) return std::max(1L, long(double(reps) * seconds / std::max(took, 1e-9)));
    reps *= 4;
  }
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// Runs each row's two sides in alternating rounds (now first in even rounds, floor first in odd
/// ones) and prints the median time of each side and the median of the per-round ratios.
inline void RunFloorRows(const std::vector<FloorRow>& rows, int rounds) {
  std::printf("\n%-46s %14s %14s %10s %8s\n", "row", "now", "floor", "now/floor", "target");
  for (const FloorRow& row : rows) {
    row.now();  // warm both sides: caches, allocators, lazy set-up
    row.floor();
    std::vector<double> nows, floors, ratios;
    for (int r = 0; r < rounds; ++r) {
      double n, f;
      if (r % 2 == 0) {
        n = row.now();
        f = row.floor();
      } else {
        f = row.floor();
        n = row.now();
      }
      nows.push_back(n);
      floors.push_back(f);
      ratios.push_back(n / f);
    }
    const double ratio = Median(ratios);
    std::printf("%-46s %11.3f %-2s %11.3f %-2s %9.2fx %7.1fx%s\n", row.name.c_str(), Median(nows) / row.scale,
                row.unit.c_str(), Median(floors) / row.scale, row.unit.c_str(), ratio, row.target,
                ratio <= row.target ? "" : "  (over target)");
  }
}

/// Runs the registered Google benchmarks (as `--benchmark_filter` chooses; `--floors_only` skips
/// them), then the floor rows (`--floor_rounds=N`, 15 by default).
inline int RunWithFloorRows(int argc, char** argv, const std::vector<FloorRow>& rows) {
  int rounds = 15;
  bool floorsOnly = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--floor_rounds=", 15) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + 15));
    } else if (std::strcmp(argv[i], "--floors_only") == 0) {
      floorsOnly = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (!floorsOnly) benchmark::RunSpecifiedBenchmarks();
  RunFloorRows(rows, rounds);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
