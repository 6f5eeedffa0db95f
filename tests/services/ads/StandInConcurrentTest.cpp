// The stand-ins' callbacks on four threads against a main thread that keeps asking: a thousand
// rewarded and interstitial cycles, each reload made from inside a callback, each reward once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "services/ads/LocalMediationSdk.h"
#include "services/ads/LocalSecondNetwork.h"
#include "services/ads/detail/SdkRuntime.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using services::MediationFormat;

constexpr const char* kKey = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrstuv";
// Even places are loaded as rewarded and odd ones as interstitial. A thousand cycles over eight
// units show each unit 125 times, which makes 500 rewarded shows.
const std::vector<std::string> kUnits = {"00000000000000a1", "00000000000000b2", "00000000000000c3", "00000000000000d4",
                                         "00000000000000e5", "00000000000000f6", "0000000000000017", "0000000000000028"};

/// Counts what came, reloading from inside the callbacks as an adapter does.
class Reloader : public services::MediationListener {
 public:
  explicit Reloader(services::MediationSdk& sdk) : sdk(sdk) {}
  void OnAdRevenuePaid(const services::MediationAdInfo&) override { Seen(); }
  void OnUserRewarded(const services::MediationAdInfo&) override {
    Seen();
    ++rewards;
  }
  void OnAdHidden(const services::MediationAdInfo& ad) override {
    Seen();
    // Loads before counting: the main thread waits for the count, so once it moves on the reload
    // has already been asked for.
    sdk.LoadAd(ad.format, ad.adUnitId);
    ++hidden;
  }
  void OnAdDisplayFailed(const services::MediationAdInfo& ad, const services::MediationError&) override {
    Seen();
    sdk.LoadAd(ad.format, ad.adUnitId);
    ++failed;
  }
  // Raised on the callback threads and read on the main thread without the mutex, hence atomic.
  std::atomic<int> rewards{0};
  std::atomic<int> hidden{0};
  std::atomic<int> failed{0};
  size_t Threads() {
    std::lock_guard guard(lock);
    return threads.size();
  }
  bool SawMain(std::thread::id main) {
    std::lock_guard guard(lock);
    return threads.count(main) > 0;
  }

 private:
  // The mutex is released on return, so the SDK calls that follow in the callbacks are made
  // without holding it.
  void Seen() {
    std::lock_guard guard(lock);
    threads.insert(std::this_thread::get_id());
  }
  services::MediationSdk& sdk;
  std::mutex lock;  // guards threads
  std::set<std::thread::id> threads;
};

class StandInConcurrency : public testing::Test {
 protected:
  void SetUp() override {
    // The variable must be set and the global settings dropped before the world is made, or the
    // runtime would start with another number of threads.
    setenv("VEXA_SERVICES_THREADS", "4", 1);
    engine::GameSettings::ResetGlobal();
    world = std::make_unique<testing_support::HeadlessWorld>();
    auto& runtime = services::detail::SdkRuntime::Of(**world);
    ASSERT_EQ(runtime.Threads(), 4u);
    runtime.SetWaitEachFrame(false);
    services::LocalAdSettings s;
    // Short cycles keep a thousand of them quick: 0.1 s is five frames of 0.02 s, and loading and
    // starting take no time.
    s.seconds = 0.1;
    s.loadSeconds = 0;
    s.startSeconds = 0;
    runtime.settings = s;
  }
  // The world goes first, while its settings still stand. Then the variable and the global
  // settings are cleared so that later tests do not inherit four threads.
  void TearDown() override {
    world.reset();
    unsetenv("VEXA_SERVICES_THREADS");
    engine::GameSettings::ResetGlobal();
  }
  /// Steps frames until `done` holds; false after a bound far beyond what a cycle takes.
  template <class F>
  bool StepUntil(F done) {
    // The condition is tried before each step, so one that already holds costs no frame. The bound
    // is 100000 frames, or 2000 s of game time.
    for (int i = 0; i < 100000; ++i) {
      if (done()) return true;
      (*world).Step(1, 0.02);
      std::this_thread::yield();
    }
    return done();
  }
  std::unique_ptr<testing_support::HeadlessWorld> world;
};

TEST_F(StandInConcurrency, AThousandCyclesOnFourThreadsRewardEachWatchedAdOnce) {
  auto& sdk = (*world)->GetSystem<services::LocalMediationSdk>();
  auto listener = std::make_shared<Reloader>(sdk);
  sdk.SetListener(listener);
  ASSERT_TRUE(sdk.Initialize(kKey));
  ASSERT_TRUE(StepUntil([&] { return sdk.IsInitialized(); }));
  for (size_t i = 0; i < kUnits.size(); ++i) {
    sdk.LoadAd(i % 2 == 0 ? MediationFormat::Rewarded : MediationFormat::Interstitial, kUnits[i]);
  }
  int rewardedShows = 0;
  for (int cycle = 0; cycle < 1000; ++cycle) {
    const size_t u = static_cast<size_t>(cycle) % kUnits.size();
    const MediationFormat format = u % 2 == 0 ? MediationFormat::Rewarded : MediationFormat::Interstitial;
    ASSERT_TRUE(StepUntil([&] { return sdk.IsAdReady(format, kUnits[u]); })) << "cycle " << cycle;
    // Read before ShowAd, because the close may be counted on another thread as soon as the ad is
    // up.
    const int hiddenBefore = listener->hidden;
    sdk.ShowAd(format, kUnits[u], "Shield_PopUp");
    if (format == MediationFormat::Rewarded) ++rewardedShows;
    // The main thread keeps asking while the callbacks run.
    ASSERT_TRUE(StepUntil([&] {
      (void)sdk.IsAdReady(format, kUnits[u]);
      (void)sdk.SecondsLeft();
      return listener->hidden > hiddenBefore;
    })) << "cycle " << cycle;
  }
  // The last close may be seen while other reports are still on their way, and those belong in the
  // totals.
  ASSERT_TRUE(StepUntil([&] { return sdk.ReportsPending() == 0; }));
  EXPECT_EQ(listener->rewards, rewardedShows);
  EXPECT_EQ(listener->hidden, 1000);
  EXPECT_EQ(listener->failed, 0);
  EXPECT_GT(listener->Threads(), 1u);
  EXPECT_FALSE(listener->SawMain(std::this_thread::get_id()));
}

TEST_F(StandInConcurrency, TheSecondNetworksAdsReloadFromTheirEventsAndRewardOnce) {
  auto& net = (*world)->GetSystem<services::LocalSecondNetwork>();
  std::atomic<bool> started{false};
  net.Initialize([&] { started = true; });
  ASSERT_TRUE(StepUntil([&] { return started.load(); }));
  std::mutex lock;  // guards current
  std::shared_ptr<services::FullScreenAd> current;
  std::atomic<int> rewards{0};
  std::atomic<int> closed{0};
  std::function<void()> load;
  // Captured by reference so that onClosed can call it again. The callbacks use this test's
  // locals, which therefore have to outlive the last report.
  load = [&] {
    net.Load(services::SecondFormat::Rewarded, kUnits[0], {}, [&](std::shared_ptr<services::FullScreenAd> ad, auto) {
      if (ad == nullptr) return;
      services::FullScreenAdEvents e;
      e.onClosed = [&] {
        ++closed;
        load();  // from the network's thread
      };
      // The handlers go on before the ad is put in current, where the main thread can find and
      // show it.
      ad->SetEvents(e);
      std::lock_guard guard(lock);
      current = ad;
    });
  };
  load();
  for (int cycle = 0; cycle < 300; ++cycle) {
    std::shared_ptr<services::FullScreenAd> ad;
    ASSERT_TRUE(StepUntil([&] {
      std::lock_guard guard(lock);
      ad = current;
      // Right after a close, current may still be the ad just shown. That one can no longer show,
      // so the wait goes on until the reload has replaced it.
      return ad != nullptr && ad->CanShowAd();
    })) << "cycle " << cycle;
    ad->Show([&](const services::AdReward&) { ++rewards; });
    // Equality, not "at least": an ad that closed twice would push the count past the cycle's
    // number and fail the test.
    ASSERT_TRUE(StepUntil([&] { return closed == cycle + 1; })) << "cycle " << cycle;
  }
  ASSERT_TRUE(StepUntil([&] { return net.ReportsPending() == 0; }));
  EXPECT_EQ(rewards, 300);
  {
    std::lock_guard guard(lock);
    current.reset();
  }
}

}  // namespace
