// A headless world with the main-thread dispatcher and the ad controller over the local ad
// network (or a scripted one), a clock of the test's own for the gaps, and a way to let the
// network's reports reach the game: step frames until the worker and the dispatcher are done.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ads/AdsController.h"
#include "ads/ConfigIdsAds.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/MainThreadDispatcher.h"
#include "services/ads/LocalAdNetwork.h"
#include "tests/support/HeadlessWorld.h"

namespace ads_test {

/// The ads' date-time: moved only by the test.
inline std::atomic<int64_t> fakeMillis{1'000'000'000'000};
inline Lumo::AdsController::Clock::time_point FakeNow() {
  return Lumo::AdsController::Clock::time_point(std::chrono::milliseconds(fakeMillis.load()));
}
inline void Advance(double seconds) { fakeMillis += static_cast<int64_t>(seconds * 1000); }

/// A network whose reports the test sends itself, from whatever thread it likes.
class ScriptedNetwork : public services::AdNetwork {
 public:
  void Initialize(const std::string&, std::shared_ptr<services::AdNetworkListener> l) override { listener = std::move(l); }
  bool IsReady(services::AdFormat, const std::string& id) const override { return !id.empty(); }
  void Show(services::AdFormat format, const std::string&, const std::string& placement) override {
    std::lock_guard guard(lock);
    shown.push_back({format, placement});
  }
  void ShowBanner(const std::string&, int) override {}
  void HideBanner() override {}
  size_t Shown() const {
    std::lock_guard guard(lock);
    return shown.size();
  }
  std::shared_ptr<services::AdNetworkListener> listener;

 private:
  mutable std::mutex lock;  // guards shown
  std::vector<std::pair<services::AdFormat, std::string>> shown;
};

class AdsFixture : public testing::Test {
 protected:
  void SetUp() override {
    Lumo::AdsController::instance = nullptr;
    Lumo::AdsController::timeSource = &FakeNow;
    Lumo::AdsController::ResetSharedValues();
    engine::UiSystem::Of(*world).SetScreenSize(1920, 1080);
    world->CreateNode("Dispatcher")->AddComponent<MainThreadDispatcher>();
  }
  void TearDown() override {
    Lumo::AdsController::networkOverride.reset();
    Lumo::AdsController::timeSource = &Lumo::AdsController::Clock::now;
  }
  /// The controller as the boot scene makes it, with the shipped settings (or `settings`).
  Lumo::AdsController& Make(const engine::GameSettings* settings = nullptr) {
    controller = world->CreateNode("Ads")->AddComponent<Lumo::AdsController>();
    if (settings != nullptr) Lumo::ConfigIdsAds::Load(*settings);
    world.Step(1, 0.02);
    return *controller;
  }
  services::LocalAdNetwork& Net() { return world->GetSystem<services::LocalAdNetwork>(); }
  /// Every report sent so far has gone through the dispatcher into the game.
  void Settle() {
    services::LocalAdNetwork* net = world->FindSystem<services::LocalAdNetwork>();
    while ((net != nullptr && net->ReportsPending() > 0) || MainThreadDispatcher::Pending() > 0) {
      world.Step(1, 0.02);
      std::this_thread::yield();
    }
    // A handed-over call runs two frames after the drain that takes it.
    world.Step(3, 0.02);
  }
  /// Frames of 0.02 s for `seconds` of real time.
  void Seconds(double seconds) { world.Step(static_cast<int>(seconds * 50 + 0.5), 0.02); }

  testing_support::HeadlessWorld world;
  Lumo::AdsController* controller = nullptr;
};

}  // namespace ads_test
