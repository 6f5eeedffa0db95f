// Costs of the log transport on the game's side: Send() of one log (queueing only, never disk
// or network) and a batch of 101 logs built and serialised.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/norvo/BenchHost.h"
#include "norvo/NorvoApp.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/transport/LogWrapper.h"
#include "norvo/transport/NorvoTransport.h"

namespace {

// The SDK with its transport attached but no frames, so nothing is ever posted: Send() only
// queues (and the limit drops the oldest).
struct Sdk {
  norvo_bench::BenchHost host{"norvo-transport-bench", Facts()};
  static norvo::NDeviceFacts Facts() {
    norvo::NDeviceFacts facts;
    facts.packageName = "com.vexa.bench";
    facts.deviceUniqueId = "bench-device";
    return facts;
  }
  Sdk() {
    norvo::NorvoApp::Attach(host);
    norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeSplash);
    norvo::NorvoTransport::Init();
  }
  ~Sdk() {
    norvo::NorvoTransport::Reset();
    norvo::NorvoApp::Shutdown();
  }
};

void BM_SendOneLog(benchmark::State& state) {
  Sdk sdk;
  const norvo::NEventLog log("bench", nlohmann::ordered_json{{"level", 3}});
  for (auto _ : state) {
    norvo::NEventLog copy = log;
    copy.Send();
  }
}
BENCHMARK(BM_SendOneLog);

void BM_BatchOf101BuiltAndSerialised(benchmark::State& state) {
  Sdk sdk;
  std::vector<norvo::NEventLog> logs;
  for (int i = 0; i < 101; ++i) logs.emplace_back("bench", nlohmann::ordered_json{{"i", i}});
  for (auto _ : state) {
    std::vector<norvo::DataWrapper> envelopes;
    envelopes.reserve(logs.size());
    for (const auto& log : logs) envelopes.emplace_back(log);
    norvo::BatchWrapper batch(envelopes);
    benchmark::DoNotOptimize(batch.data);
  }
}
BENCHMARK(BM_BatchOf101BuiltAndSerialised);

}  // namespace
