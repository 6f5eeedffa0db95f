// Costs of the SDK's concurrent building blocks beside plain mutex-guarded versions, with the
// ratios printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "norvo/action/ChainAction.h"
#include "norvo/action/NAction.h"
#include "norvo/util/NConcurrentDict.h"
#include "norvo/util/NQueue.h"

namespace {

using namespace std::chrono_literals;

// Each thread mostly works on its own keys, as the SDK's callers do; every 16th call goes to
// one key that all threads share.
std::vector<std::string> KeysFor(int thread) {
  // Indexes 0, 16, 32 and 48 give the shared key, so 4 of the 64 are "hot". The others start at
  // thread * 64, which keeps the threads' ranges apart: thread 1 runs from key65 to key127.
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back(i % 16 == 0 ? "hot" : "key" + std::to_string(thread * 64 + i));
  return keys;
}

void BM_LockMapCompute(benchmark::State& state) {
  // Static, so that all threads of a run work on one map. Its entries also stay for the later runs
  // with more threads.
  static norvo::NConcurrentDict<std::string, int64_t> map;
  // Built before the loop so that making strings isn't timed.
  const auto keys = KeysFor(state.thread_index());
  size_t i = 0;
  for (auto _ : state) {
    // The callback's result becomes the key's new value, the counterpart of ++map in the mutex
    // version.
    map.Compute(keys[i++ % keys.size()], [](bool, int64_t old) -> std::optional<int64_t> { return old + 1; });
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall time is used because CPU time would hide threads waiting for a lock. It also puts
// "/real_time" into the benchmark's name, which main relies on.
BENCHMARK(BM_LockMapCompute)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

void BM_MutexMapCompute(benchmark::State& state) {
  static std::mutex mapLock;  // guards map
  static std::unordered_map<std::string, int64_t> map;
  const auto keys = KeysFor(state.thread_index());
  size_t i = 0;
  for (auto _ : state) {
    // One lock covers the whole map, so threads wait for each other even when their keys differ.
    std::lock_guard guard(mapLock);
    ++map[keys[i++ % keys.size()]];
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutexMapCompute)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();

// One scheduler pass with 1,000 actions waiting on a delay that never passes: each frame looks
// at the front one and puts it back.
void BM_SchedulerPassWith1000Waiting(benchmark::State& state) {
  // The queue is reached through a static call and shared between benchmarks. It is emptied first
  // so that only these 1000 actions are polled, and again afterwards so that they don't stay
  // behind.
  norvo::NAction::ActionQueue().Clear();
  for (int i = 0; i < 1000; ++i) std::make_shared<norvo::DelayAction<>>([] {}, 24h)->Schedule();
  for (auto _ : state) norvo::NAction::PollOnce();
  norvo::NAction::ActionQueue().Clear();
}
BENCHMARK(BM_SchedulerPassWith1000Waiting);

void BM_SchedulerPassEmpty(benchmark::State& state) {
  // An empty queue gives the baseline by which main divides the time of the pass above.
  norvo::NAction::ActionQueue().Clear();
  for (auto _ : state) norvo::NAction::PollOnce();
}
BENCHMARK(BM_SchedulerPassEmpty);

constexpr int kBatch = 1000;

void BM_NQueueEnqueueDrain(benchmark::State& state) {
  static norvo::NQueue<int> q;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) q.Enqueue(i);
    // Only thread 0 drains while the others keep adding, so with 4 threads the size of one drain
    // varies.
    if (state.thread_index() == 0) benchmark::DoNotOptimize(q.Clear());
  }
  // Takes out what was added after the last drain, so the static queue starts the next run empty.
  if (state.thread_index() == 0) q.Clear();
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_NQueueEnqueueDrain)->Threads(1)->Threads(4)->UseRealTime();

void BM_MutexDequeEnqueueDrain(benchmark::State& state) {
  static std::mutex queueLock;  // guards queue
  static std::deque<int> queue;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      // Locked once per item, not once per batch, to match one Enqueue() call per item.
      std::lock_guard guard(queueLock);
      queue.push_back(i);
    }
    if (state.thread_index() == 0) {
      std::lock_guard guard(queueLock);
      // The items are copied out before clearing so that this version hands over what it drained,
      // too.
      std::vector<int> out(queue.begin(), queue.end());
      queue.clear();
      benchmark::DoNotOptimize(out);
    }
  }
  // Needs no lock: the library lets no thread leave the timed loop until all have finished it.
  if (state.thread_index() == 0) queue.clear();
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MutexDequeEnqueueDrain)->Threads(1)->Threads(4)->UseRealTime();

/// Prints the usual table and remembers each run's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // The run type test leaves out summary rows such as means. If a benchmark is repeated, the last
  // run's time replaces the earlier ones under the same name.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration) nsPerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> nsPerIteration;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.nsPerIteration;
  auto ratio = [&](const std::string& ours, const std::string& plain, const char* what) {
    // A filter may leave either name out, and then no line is printed. count() is asked first
    // because t[...] would insert a missing name with 0. Times of 300 and 100 print as 3.00x.
    if (t.count(ours) && t.count(plain) && t[plain] > 0) fmt::print("ratio {:<44} {:6.2f}x the plain version\n", what, t[ours] / t[plain]);
  };
  for (int threads : {1, 4, 8}) {
    // Rebuilds the ending the library adds for UseRealTime and Threads, as in
    // "BM_LockMapCompute/real_time/threads:4". The thread counts must match those registered
    // above.
    const std::string suffix = fmt::format("/real_time/threads:{}", threads);
    ratio("BM_LockMapCompute" + suffix, "BM_MutexMapCompute" + suffix, fmt::format("LockMap compute, {} thread(s)", threads).c_str());
  }
  for (int threads : {1, 4}) {
    const std::string suffix = fmt::format("/real_time/threads:{}", threads);
    ratio("BM_NQueueEnqueueDrain" + suffix, "BM_MutexDequeEnqueueDrain" + suffix,
          fmt::format("NQueue enqueue+drain, {} thread(s)", threads).c_str());
  }
  // These two are registered without threads or real time, so their names have no ending.
  if (t.count("BM_SchedulerPassWith1000Waiting") && t.count("BM_SchedulerPassEmpty")) {
    fmt::print("scheduler pass with 1,000 waiting actions: {:.0f} ns ({:.1f}x an empty pass)\n",
               t["BM_SchedulerPassWith1000Waiting"], t["BM_SchedulerPassWith1000Waiting"] / t["BM_SchedulerPassEmpty"]);
  }
  benchmark::Shutdown();
  return 0;
}
