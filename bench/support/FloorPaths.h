// Runs a path beside its floor (the same work done plainly) in alternating rounds in one
// process, so that a loaded machine slows both alike, and prints "now / floor" per row with the
// path's own time budget. Either side can also be run alone, untimed, for instruction counts.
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

struct FloorPath {
  std::string name;
  double targetMicros = 0;  // the path's own budget per iteration; 0 for none
  int iterations = 100;     // per round and side
  std::function<void()> landed;
  std::function<void()> floor;
};

namespace detail {

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

inline double MicrosPerIteration(const std::function<void()>& f, int iterations) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) f();
  benchmark::ClobberMemory();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / iterations;
}

}  // namespace detail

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
    // One untimed round warms caches and the allocator.
    detail::MicrosPerIteration(row.landed, row.iterations);
    detail::MicrosPerIteration(row.floor, row.iterations);
    std::vector<double> now, floor, ratio;
    for (int r = 0; r < rounds; ++r) {
      double a = 0, b = 0;
      if (r % 2 == 0) {
        a = detail::MicrosPerIteration(row.landed, row.iterations);
        b = detail::MicrosPerIteration(row.floor, row.iterations);
      } else {
        b = detail::MicrosPerIteration(row.floor, row.iterations);
        a = detail::MicrosPerIteration(row.landed, row.iterations);
      }
      now.push_back(a);
      floor.push_back(b);
      ratio.push_back(b > 0 ? a / b : 0);
    }
    const double medianNow = detail::Median(now);
    char target[32] = "-";
    if (row.targetMicros > 0) {
      std::snprintf(target, sizeof target, "%s %.1f us", medianNow <= row.targetMicros ? "met" : "MISSED", row.targetMicros);
    }
    std::printf("%-42s %12.3f %12.3f %9.2fx %10s\n", row.name.c_str(), medianNow, detail::Median(floor),
                detail::Median(ratio), target);
  }
  return 0;
}

}  // namespace bench_support
