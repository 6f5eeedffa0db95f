// The cost of building and writing analytics logs: one log of each kind built and turned into
// its record text, and a full queue of 101 records written.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/norvo/BenchHost.h"
#include "norvo/NorvoApp.h"
#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/analytics/NFunnelLog.h"
#include "norvo/analytics/NInAppLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "norvo/analytics/NPropertyLog.h"
#include "norvo/analytics/NResourceLog.h"
#include "norvo/analytics/NRetentionLog.h"
#include "norvo/analytics/NSessionLog.h"

namespace {

using namespace norvo;
using namespace std::chrono_literals;

// Times how long each log type takes to construct and to turn into its record text. Sdk is created
// before each timed loop and torn down after it, so attach and shutdown stay out of the figures
// while the logs still run against an attached SDK. Each single-log benchmark hands BuildAndWrite
// a lambda, so construction and RecordJson() are timed together. The batch benchmark builds its
// logs first and times only the writing.
struct Sdk {
  Sdk() { NorvoApp::Attach(host); }
  ~Sdk() { NorvoApp::Shutdown(); }
  // Initialised before the constructor body and destroyed after the destructor body, so the host
  // exists from before Attach until after Shutdown.
  norvo_bench::BenchHost host{"vexa-log-bench"};
};

template <class Build>
void BuildAndWrite(benchmark::State& state, Build build) {
  Sdk sdk;
  for (auto _ : state) {
    // A new log on every pass: reusing one would drop the cost of construction from the figure.
    auto log = build();
    benchmark::DoNotOptimize(log.RecordJson());
  }
}

void BM_AdLog(benchmark::State& s) { BuildAndWrite(s, [] { return NAdLog(AdType::Reward, "Button_Jetpack", 12); }); }
void BM_AdLogRevenue(benchmark::State& s) {
  BuildAndWrite(s, [] { return NAdLog(AdType::Interstitial, "Lose", "exact", "VN", 0.0125, "net", "med", 3, 0.5); });
}
void BM_EventLog(benchmark::State& s) {
  BuildAndWrite(s, [] { return NEventLog("open_map", nlohmann::ordered_json{{"from", "hud"}}, 7); });
}
void BM_FunnelLog(benchmark::State& s) { BuildAndWrite(s, [] { return NFunnelLog("tutorial", "go", 0); }); }
void BM_FilteredFunnelLog(benchmark::State& s) { BuildAndWrite(s, [] { return NFilteredFunnelLog("shop", "open", 0); }); }
void BM_InAppLog(benchmark::State& s) {
  // Parse runs inside the lambda, so turning the text into a Decimal is timed too; the result is
  // dereferenced, so the text must be a valid number.
  BuildAndWrite(s, [] { return NInAppLog("gems", *Decimal::Parse("1.99"), "EUR", "shop", "tx", "tok", 3, "card"); });
}
void BM_LevelLog(benchmark::State& s) { BuildAndWrite(s, [] { return NLevelLog(5, "default", LevelStatus::Start, 12s, 2); }); }
void BM_PropertyLog(benchmark::State& s) { BuildAndWrite(s, [] { return NPropertyLog("skin", "ninja", 1); }); }
void BM_ResourceLog(benchmark::State& s) {
  BuildAndWrite(s, [] { return NResourceLog(FlowType::Sink, "currency", "coin", "key", 30); });
}
void BM_RetentionLog(benchmark::State& s) { BuildAndWrite(s, [] { return NRetentionLog(NDateTime::Utc(1773100800000)); }); }
void BM_SessionLog(benchmark::State& s) { BuildAndWrite(s, [] { return NSessionLog("USER_TOTAL_TIME", 40s); }); }

void BM_Write101Records(benchmark::State& state) {
  Sdk sdk;
  std::vector<std::unique_ptr<BaseNorvoLog>> logs;
  for (int i = 0; i < 101; ++i) logs.push_back(std::make_unique<NLevelLog>(i, "default", LevelStatus::Start, 30s));
  for (auto _ : state) {
    // Adding up the sizes uses every string with one DoNotOptimize per pass. The time reported is
    // for all 101 records, not for one.
    size_t bytes = 0;
    for (const auto& log : logs) bytes += log->RecordJson().size();
    benchmark::DoNotOptimize(bytes);
  }
}

}  // namespace

BENCHMARK(BM_AdLog);
BENCHMARK(BM_AdLogRevenue);
BENCHMARK(BM_EventLog);
BENCHMARK(BM_FunnelLog);
BENCHMARK(BM_FilteredFunnelLog);
BENCHMARK(BM_InAppLog);
BENCHMARK(BM_LevelLog);
BENCHMARK(BM_PropertyLog);
BENCHMARK(BM_ResourceLog);
BENCHMARK(BM_RetentionLog);
BENCHMARK(BM_SessionLog);
BENCHMARK(BM_Write101Records);
