// A headless world with the main-thread dispatcher and the ad controller over the SDK stand-ins
// (or doubles a test installs), a clock of the test's own for the gaps, a private preference
// store, and a way to let the SDKs' reports reach the game: step frames until the stand-ins'
// threads and the dispatcher are done.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsController.h"
#include "ads/ConfigIdsAds.h"
#include "ads/MediationAdsController.h"
#include "ads/appopen/AppOpenAdManager.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/MainThreadDispatcher.h"
#include "services/ServiceSlot.h"
#include "services/ScriptedUser.h"
#include "services/ads/LocalMediationSdk.h"
#include "services/ads/LocalSecondNetwork.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempFolder.h"
#include "tracking/Config.h"

namespace ads_test {

/// The ads' clock: moved only by the test.
inline std::atomic<int64_t> fakeMillis{1'000'000'000'000};
inline Lumo::AdsController::Clock::time_point FakeNow() {
  return Lumo::AdsController::Clock::time_point(std::chrono::milliseconds(fakeMillis.load()));
}
inline void Advance(double seconds) { fakeMillis += static_cast<int64_t>(seconds * 1000); }

/// Every ad value and switch of the run back to its start, with the preference store `prefs`.
inline void ResetAdState(engine::StoredSettings* prefs) {
  Lumo::AdsController::instance = nullptr;
  Lumo::AdsController::timeSource = &FakeNow;
  Lumo::AdsController::ResetSharedValues();
  Lumo::AppOpenAdManager::Reset();
  Lumo::Config::ResetToInitialValues();
  Lumo::Config::prefsOverride = prefs;
  Lumo::ConfigIdsAds::Load(engine::GameSettings::Global());
}

/// After a test: the clocks and the store back to the process's own.
inline void RestoreAdState() {
  Lumo::AppOpenAdManager::Reset();
  Lumo::AdsController::timeSource = &Lumo::AdsController::Clock::now;
  Lumo::Config::prefsOverride = nullptr;
  Lumo::Config::ResetToInitialValues();
}

/// Runs `n` frames of 0.02 s (each fixture has its own way).
using StepFrames = std::function<void(int n)>;

/// Steps half a second (the stand-ins answer a start or a load in 0.2 s of their clock, which
/// moves by the frames' real time), then until the dispatcher has handed everything over.
inline void SettleAds(const StepFrames& step) {
  step(25);
  for (int guard = 0; guard < 10000 && MainThreadDispatcher::Pending() > 0; ++guard) {
    step(1);
    std::this_thread::yield();
  }
  // A handed-over call runs two frames after the drain that takes it.
  step(3);
}

/// Lets the reports due by now reach the game: a few frames, then until the dispatcher is empty.
inline void DrainAds(const StepFrames& step) {
  step(2);
  for (int guard = 0; guard < 10000 && MainThreadDispatcher::Pending() > 0; ++guard) {
    step(1);
    std::this_thread::yield();
  }
  step(3);
}

/// The start-up as a run makes it, past the configuration hand-over, with the formats the game
/// asks for switched on and their first loads done. The controller must have been made.
inline void StartAds(const StepFrames& step) {
  step(1);  // the controller's start: the SDK starts
  SettleAds(step);
  // As in a game well past its start: the first-open app-open chance is over.
  Lumo::AppOpenAdManager::Instance().showFirstOpen = true;
  Lumo::AdsController::ActiveFetchConfigDone();
  Lumo::Config::isActiveInter = true;
  Lumo::Config::isActiveVideoReward = true;
  Lumo::Config::isActiveBanner = true;
  Lumo::AdsController::CheckActiveChangeTypeUser();
  // The second network starts, then its waiting loads run; a collapsible banner that loads
  // before it was first shown shows for a second.
  SettleAds(step);
  SettleAds(step);
  step(60);
  SettleAds(step);
}

inline StepFrames Stepper(testing_support::HeadlessWorld& world) {
  return [&world](int n) { world.Step(n, 0.02); };
}

/// A mediation SDK whose reports the test plays itself, from whatever thread it likes, through
/// the adapter's listener. Ready means: loaded and not shown since.
class ScriptedMediation : public services::MediationSdk {
 public:
  void SetListener(std::shared_ptr<services::MediationListener> l) override { listener = std::move(l); }
  bool Initialize(const std::string&) override {
    Log("initialize");
    return true;
  }
  bool IsInitialized() const override { return true; }
  services::MediationConfiguration Configuration() const override { return {}; }
  void LoadAd(services::MediationFormat format, const std::string& id) override {
    Log(std::string("load ") + std::string(services::MediationFormatName(format)) + " " + id);
  }
  bool IsAdReady(services::MediationFormat format, const std::string&) const override {
    std::lock_guard guard(lock);
    return ready.count(format) > 0;
  }
  void ShowAd(services::MediationFormat format, const std::string&, const std::string& placement) override {
    Log(std::string("show ") + std::string(services::MediationFormatName(format)) + " " + placement);
    std::lock_guard guard(lock);
    ready.erase(format);
  }
  void CreateBanner(const std::string& id, int) override { Log("banner create " + id); }
  void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void SetBannerPlacement(const std::string&, const std::string&) override {}
  void SetBannerBackgroundColor(const std::string&, engine::Color) override {}
  void ShowBanner(const std::string&) override { Log("banner show"); }
  void HideBanner(const std::string&) override { Log("banner hide"); }
  void CreateMRec(const std::string&, int) override {}
  void ShowMRec(const std::string&) override {}
  void HideMRec(const std::string&) override {}

  /// The SDK holds an ad of `format` (as after a loaded report).
  void SetReady(services::MediationFormat format) {
    std::lock_guard guard(lock);
    ready.insert(format);
  }
  std::vector<std::string> Calls() const {
    std::lock_guard guard(lock);
    return calls;
  }
  size_t Count(const std::string& call) const {
    std::lock_guard guard(lock);
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
  void ClearCalls() {
    std::lock_guard guard(lock);
    calls.clear();
  }
  /// The adapter's listener, once it has set one.
  std::shared_ptr<services::MediationListener> listener;

 private:
  void Log(std::string call) {
    std::lock_guard guard(lock);
    calls.push_back(std::move(call));
  }
  mutable std::mutex lock;  // guards ready and calls
  std::set<services::MediationFormat> ready;
  std::vector<std::string> calls;
};

/// An ad record of `format` for the scripted reports.
inline services::MediationAdInfo Ad(services::MediationFormat format, double revenue = 0) {
  services::MediationAdInfo ad;
  ad.format = format;
  ad.adUnitId = "id";
  ad.networkName = "Scripted";
  ad.revenue = revenue;
  return ad;
}

class AdsFixture : public testing::Test {
 protected:
  void SetUp() override {
    prefs = std::make_unique<engine::StoredSettings>(folder / "prefs.json");
    ResetAdState(prefs.get());
    engine::UiSystem::Of(*world).SetScreenSize(1920, 1080);
    world->CreateNode("Dispatcher")->AddComponent<MainThreadDispatcher>();
    // A headless run's person: watches each ad to its end and closes it.
    services::ScriptedUser::Of(*world).SetEnabled(true);
  }
  void TearDown() override {
    if (controller != nullptr) world->Destroy(&controller->GetNode());
    world.Step(1, 0.02);
    RestoreAdState();
  }
  /// The controller as the boot scene makes it (no notice), with the shipped settings (or
  /// `settings`), started as far as `StartAds` takes it unless `start` is false.
  Lumo::AdsController& Make(const engine::GameSettings* settings = nullptr, bool start = true) {
    controller = world->CreateNode("Ads")->AddComponent<Lumo::AdsController>();
    if (settings != nullptr) Lumo::ConfigIdsAds::Load(*settings);
    if (start) {
      StartAds(Stepper(world));
    } else {
      world.Step(1, 0.02);
    }
    return *controller;
  }
  /// The controller over a mediation SDK whose reports the test plays (started and, with
  /// `ready`, told the SDK is ready).
  Lumo::AdsController& MakeScripted(bool ready = true) {
    scripted = std::make_shared<ScriptedMediation>();
    services::Install<services::MediationSdk>(*world, scripted);
    Lumo::AdsController& ads = Make(nullptr, ready);
    if (ready) {
      scripted->listener->OnSdkInitialized({});
      Settle();
    }
    return ads;
  }
  services::LocalMediationSdk& Net() { return world->GetSystem<services::LocalMediationSdk>(); }
  services::LocalSecondNetwork& Second() { return world->GetSystem<services::LocalSecondNetwork>(); }
  Lumo::MediationAdsController& Adapter() { return *controller->adapter; }
  void Settle() { SettleAds(Stepper(world)); }
  /// Frames of 0.02 s for `seconds` of real (and game) time.
  void Seconds(double seconds) { world.Step(static_cast<int>(seconds * 50 + 0.5), 0.02); }

  testing_support::TempFolder folder;
  std::unique_ptr<engine::StoredSettings> prefs;
  testing_support::HeadlessWorld world;
  Lumo::AdsController* controller = nullptr;
  std::shared_ptr<ScriptedMediation> scripted;
};

}  // namespace ads_test
