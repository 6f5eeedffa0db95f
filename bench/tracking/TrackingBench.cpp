// The cost of one level-start report on the main thread: the segment counters (stored and
// flushed) and the two analytics events, once into the local service's JSON-lines file (its
// writer thread does the disk work) and once into the in-memory recording double.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/support/Ratios.h"
#include "engine/core/World.h"
#include "engine/settings/StoredSettings.h"
#include "services/ServiceSlot.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/analytics/RecordingServices.h"
#include "tracking/Config.h"
#include "tracking/TrackingManager.h"

namespace {

// Times repeated LogLevelStart calls against two analytics services and prints the ratio of their
// times. Each benchmark makes its own temporary folder, hands its service to a shared loop that
// sets up a world, a settings file and the tracker, and deletes the folder afterwards. The tracker
// and the settings override outlive a single run, so the loop resets both on its way out.
std::filesystem::path TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexa-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

void RunLevelStarts(benchmark::State& state, std::shared_ptr<services::AnalyticsService> analytics,
                    const std::filesystem::path& folder) {
  engine::World world;
  services::Install<services::AnalyticsService>(world, analytics);
  services::Install<services::AttributionService>(world, std::make_shared<services::RecordingAttribution>());
  engine::StoredSettings prefs(folder / "settings.json");
  Lumo::Config::prefsOverride = &prefs;
  Lumo::TrackingManager::ResetDetached();
  Lumo::TrackingManager& tracker = Lumo::TrackingManager::instance();
  tracker.analyticsInitialized = true;
  int level = 1;
  for (auto _ : state) {
    tracker.LogLevelStart(level);
    // Cycles through 1 to 9: level 8 gives 9, and 9 gives 9 % 9 + 1 = 1.
    level = level % 9 + 1;
  }
  Lumo::TrackingManager::ResetDetached();
  // The override points at the local `prefs`, so it must be cleared before this function returns
  // or it would dangle.
  Lumo::Config::prefsOverride = nullptr;
}

void BM_LogLevelStart_FileRecorder(benchmark::State& state) {
  const auto folder = TempFolder();
  {
    auto local = std::make_shared<services::LocalAnalytics>(folder / "analytics.jsonl", services::DependencyStatus::Available,
                                                            std::chrono::milliseconds(0));
    RunLevelStarts(state, local, folder);
    // Runs after the timed loop, so finishing the file is not measured, and before the folder is
    // removed.
    local->FinishAtQuit();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LogLevelStart_FileRecorder);

void BM_LogLevelStart_InMemory(benchmark::State& state) {
  const auto folder = TempFolder();
  RunLevelStarts(state, std::make_shared<services::RecordingAnalytics>(), folder);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LogLevelStart_InMemory);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunAndPrintRatios(argc, argv, {{"BM_LogLevelStart_FileRecorder", "BM_LogLevelStart_InMemory"}});
}
