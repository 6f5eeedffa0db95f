// Start-up to the splash's first frame: the boot scene read, built and ticked once, beside the
// same scene without the ad controller (and with it the consent notice and the SDK stand-ins)
// and the connection check.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "ads/appopen/AppOpenAdManager.h"
#include "app/RegisterAppComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiSystem.h"

namespace {

/// The boot scene without the nodes named in `drop` (children of the surviving group).
std::filesystem::path BootWithout(const std::vector<std::string>& drop) {
  std::ifstream in(engine::ResolveScenePath("Boot"));
  nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
  for (auto& node : scene["nodes"]) {
    if (node["name"] != "Managers") continue;
    auto& children = node["children"];
    for (auto it = children.begin(); it != children.end();) {
      it = std::find(drop.begin(), drop.end(), (*it)["name"].get<std::string>()) != drop.end() ? children.erase(it) : it + 1;
    }
  }
  const auto file = std::filesystem::temp_directory_path() / "vexa-bench-boot-plain.json";
  std::ofstream(file) << scene.dump();
  return file;
}

void StartOnce(benchmark::State& state, const std::filesystem::path& file) {
  for (auto _ : state) {
    engine::World world;
    engine::UiSystem::Of(world).SetScreenSize(1280, 720);
    std::string error;
    auto scene = engine::LoadSceneFile(world, file, error);
    if (scene == nullptr) {
      state.SkipWithError(error.c_str());
      return;
    }
    world.ReplaceActiveScene(std::move(scene));
    world.Tick(1.0 / 90);
    state.PauseTiming();
    Lumo::AdsController::instance = nullptr;
    state.ResumeTiming();
  }
}

void BM_BootSplashFirstFrame(benchmark::State& state) { StartOnce(state, engine::ResolveScenePath("Boot")); }
BENCHMARK(BM_BootSplashFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BootWithoutAdsFirstFrame(benchmark::State& state) { StartOnce(state, BootWithout({"Ads", "Network"})); }
BENCHMARK(BM_BootWithoutAdsFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetLevel(engine::log::Level::Warn);
  const auto data = std::filesystem::temp_directory_path() / "vexa-bench-startup";
  std::filesystem::create_directories(data);
  engine::SetDataFolder(data.string());
  engine::Device::SetHeadless(true);
  vexa::RegisterAppComponents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
