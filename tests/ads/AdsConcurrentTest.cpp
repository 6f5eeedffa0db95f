// The ad controller's shared values written by network threads while the main thread reads
// them and steps the frame loop; run under the thread sanitizer.
#include <thread>

#include "ads/AdPlacement.h"
#include "engine/core/World.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Lumo::AdsController;
using services::AdFormat;

class AdsConcurrentTest : public ads_test::AdsFixture {};

TEST_F(AdsConcurrentTest, NetworkThreadsWriteTheShowingFlagsAndTheGapWhileTheMainThreadReads) {
  auto network = std::make_shared<ads_test::ScriptedNetwork>();
  AdsController::networkOverride = network;
  AdsController& ads = Make();
  const auto start = ads_test::FakeNow();
  std::atomic<bool> done{false};
  // The network threads start once the main thread reads, so the two overlap however the
  // machine schedules them.
  std::atomic<bool> reading{false};
  auto sdk = [l = network->listener, &reading](AdFormat format) {
    while (!reading) std::this_thread::yield();
    for (int i = 0; i < 500; ++i) {
      l->OnAdDisplayed(format, "id");
      if (format == AdFormat::Rewarded) l->OnUserRewarded("id");
      l->OnAdHidden(format, "id");
      ads_test::Advance(0.01);
    }
  };
  std::thread inter([&] { sdk(AdFormat::Interstitial); });
  std::thread rewarded([&] { sdk(AdFormat::Rewarded); });
  std::thread stopper([&] {
    inter.join();
    rewarded.join();
    done = true;
  });
  int seen = 0;
  reading = true;
  while (!done) {
    seen += AdsController::interAdShowing ? 1 : 0;
    seen += AdsController::rewardAdShowing ? 1 : 0;
    seen += ads.IsInterAdAvailable(Lumo::AdPlacement::LosePanel) ? 1 : 0;
    seen += AdsController::m_TimeShowInterstitial.load() > start ? 1 : 0;
    world.Step(1, 0.02);
  }
  stopper.join();
  Settle();
  // What the reads saw depends on the interleaving; the tsan build checks they were safe.
  static_cast<void>(seen);
  EXPECT_FALSE(AdsController::interAdShowing) << "each thread's last report was a close";
  EXPECT_FALSE(AdsController::rewardAdShowing);
  // The last interstitial close set the gap to its now plus ten seconds; a rewarded close never
  // shortens it.
  EXPECT_GE(AdsController::m_TimeShowInterstitial.load(), start + std::chrono::seconds(10));
  EXPECT_LE(AdsController::m_TimeShowInterstitial.load(), ads_test::FakeNow() + std::chrono::seconds(10));
}

TEST_F(AdsConcurrentTest, TheLocalNetworksWorkerHandsEveryOutcomeToTheMainThread) {
  AdsController& ads = Make();
  services::LocalAdSettings quick;
  quick.seconds = 0.1;
  Net().SetSettings(quick);
  int rewards = 0;
  for (int i = 0; i < 20; ++i) {
    Net().QueueRewarded(i % 2 == 0 ? services::RewardedOutcome::Reward : services::RewardedOutcome::NoFill);
    ads.ShowRewardedVideo([&rewards](bool) { ++rewards; }, {}, Lumo::AdPlacement::BuffNormal);
    // Read the shared values while the worker delivers.
    while (Net().PanelShowing() || Net().ReportsPending() > 0) {
      (void)AdsController::rewardAdShowing.load();
      (void)ads.IsRewardedVideoAvailable(Lumo::AdPlacement::BuffNormal);
      world.Step(1, 0.02);
    }
    Settle();
  }
  EXPECT_EQ(rewards, 10);
}

}  // namespace
