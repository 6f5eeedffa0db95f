// Times a hot path beside its floor (the same work done plainly, same libraries, same flags) in
// alternating rounds in one process, so whatever else loads the machine falls on both alike, and
// prints "now / floor" per row. Two kinds of rows share the rounds: a FloorRow has a target
// ratio and runs after the program's Google benchmarks; a FloorPath has a time budget of its own
// and can run one side alone, untimed, for instruction counts.
//
//   bench_support::FloorRow row{"event raise, 100 listeners", "ns per listener", 2.0, nowRound, floorRound};
//   return bench_support::RunWithFloorRows(argc, argv, {row});
//
//   bench_support::FloorPath path{"one log written", 3.0 /* us */, 2000 /* iterations */, landed, plain};
//   return bench_support::RunFloorPaths({path}, argc, argv);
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
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// The medians of one row's alternating rounds.
struct RoundMedians {
  double now = 0;
  double floor = 0;
  /// The median of the per-round ratios, not the quotient of the two medians.
  double ratio = 0;
};

/// Warms both sides once, then runs them in alternating rounds (now first in even rounds, floor
/// first in odd ones).
inline RoundMedians RunAlternating(const Round& now, const Round& floor, int rounds) {
  now();  // caches, allocators, lazy set-up
  floor();
  std::vector<double> nows, floors, ratios;
  for (int r = 0; r < rounds; ++r) {
    double n, f;
    if (r % 2 == 0) {
      n = now();
      f = floor();
    } else {
      f = floor();
      n = now();
    }
    nows.push_back(n);
    floors.push_back(f);
    ratios.push_back(f > 0 ? n / f : 0);
  }
  return {Median(nows), Median(floors), Median(ratios)};
}

/// Prints the median time of each side and the median of the per-round ratios, per row.
inline void RunFloorRows(const std::vector<FloorRow>& rows, int rounds) {
  std::printf("\n%-46s %14s %14s %10s %8s\n", "row", "now", "floor", "now/floor", "target");
  for (const FloorRow& row : rows) {
    const RoundMedians m = RunAlternating(row.now, row.floor, rounds);
    std::printf("%-46s %11.3f %-2s %11.3f %-2s %9.2fx %7.1fx%s\n", row.name.c_str(), m.now / row.scale,
                row.unit.c_str(), m.floor / row.scale, row.unit.c_str(), m.ratio, row.target,
                m.ratio <= row.target ? "" : "  (over target)");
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

struct FloorPath {
  std::string name;
  double targetMicros = 0;  // the path's own budget per iteration; 0 for none
  int iterations = 100;     // per round and side
  std::function<void()> landed;
  std::function<void()> floor;
};

/// Options: --rounds N (default 21). For instruction counts under callgrind:
/// --only ROW_INDEX --side landed|floor --iterations N runs that one side N times, untimed.
inline int RunFloorPaths(const std::vector<FloorPath>& rows, int argc, char** argv) {
  int rounds = 21;
  int only = -1;
  int iterations = -1;
  std::string side = "landed";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--only")) only = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--side")) side = argv[i + 1];
    else if (!std::strcmp(argv[i], "--iterations")) iterations = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (only >= 0) {
    if (only >= static_cast<int>(rows.size())) return 2;
    const FloorPath& row = rows[static_cast<size_t>(only)];
    const auto& f = side == "floor" ? row.floor : row.landed;
    for (int i = 0; i < (iterations >= 0 ? iterations : row.iterations); ++i) f();
    return 0;
  }
  std::printf("%-42s %12s %12s %10s %10s\n", "path", "now (us)", "floor (us)", "now/floor", "target");
  for (const FloorPath& row : rows) {
    // Microseconds per iteration of one side.
    const auto round = [&row](const std::function<void()>& side) -> Round {
      return [&row, &side] {
        return NanosPerOp(row.iterations, [&] {
                 for (int i = 0; i < row.iterations; ++i) side();
                 benchmark::ClobberMemory();
               }) /
               1000.0;
      };
    };
    const RoundMedians m = RunAlternating(round(row.landed), round(row.floor), rounds);
    char target[32] = "-";
    if (row.targetMicros > 0) {
      std::snprintf(target, sizeof target, "%s %.1f us", m.now <= row.targetMicros ? "met" : "MISSED", row.targetMicros);
    }
    std::printf("%-42s %12.3f %12.3f %9.2fx %10s\n", row.name.c_str(), m.now, m.floor, m.ratio, target);
  }
  return 0;
}

}  // namespace bench_support
