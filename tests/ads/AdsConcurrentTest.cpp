// The ad controller under SDK reports from several threads while the main thread asks for ads,
// reads the gap and steps the frame loop; run under the thread sanitizer.
#include <condition_variable>
#include <deque>
#include <thread>

#include "ads/AdPlacement.h"
#include "engine/core/World.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Lumo::AdsController;
using services::MediationFormat;

class AdsConcurrentTest : public ads_test::AdsFixture {};

/// Four SDK threads that play whole show cycles handed to them, whichever thread is free.
class SdkThreads {
 public:
  // The threads start in the body, after every member has been initialised, so Run may use the
  // lock, queue and counters at once.
  explicit SdkThreads(std::shared_ptr<services::MediationListener> listener) : listener(std::move(listener)) {
    for (int i = 0; i < 4; ++i) threads.emplace_back([this] { Run(); });
  }
  // `stop` is set under the lock so that a thread between testing the condition and going to sleep
  // cannot miss the wake-up. Jobs still queued are played before the joins return.
  ~SdkThreads() {
    {
      std::lock_guard guard(lock);
      stop = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }
  /// Cycles played to their end.
  int Done() const { return done; }
  void Play(MediationFormat format) {
    {
      std::lock_guard guard(lock);
      jobs.push_back(format);
    }
    wake.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      MediationFormat format;
      {
        std::unique_lock guard(lock);
        wake.wait(guard, [this] { return stop || !jobs.empty(); });
        // Tests the queue rather than `stop`: after a stop, threads keep taking jobs until none is
        // left.
        if (jobs.empty()) return;
        format = jobs.front();
        jobs.pop_front();
      }
      // From here on the lock is free, so up to four cycles report to the listener at the same
      // time.
      const auto ad = ads_test::Ad(format, 0.001);
      listener->OnAdDisplayed(ad);
      listener->OnAdRevenuePaid(ad);
      if (format == MediationFormat::Rewarded) listener->OnUserRewarded(ad);
      listener->OnAdHidden(ad);
      // Raised last, so a cycle counted by Done() has returned from all its reports.
      ++done;
    }
  }
  std::shared_ptr<services::MediationListener> listener;
  std::mutex lock;  // guards jobs and stop
  std::condition_variable wake;
  std::deque<MediationFormat> jobs;
  bool stop = false;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
};

TEST_F(AdsConcurrentTest, AThousandCyclesOnFourSdkThreadsPayEachRewardOnce) {
  AdsController& ads = MakeScripted();
  constexpr int kCycles = 1000;
  int rewards = 0;
  int inters = 0;
  int seen = 0;
  {
    // Lives in an inner scope so that its destructor joins the SDK threads before the final Settle
    // and checks, and also when an ASSERT leaves the test early.
    SdkThreads sdk(scripted->listener);
    for (int i = 0; i < kCycles; ++i) {
      // Moves the clock well past the gap that the previous cycle's ads left, which would
      // otherwise block this interstitial.
      ads_test::Advance(60);
      Lumo::Config::isActiveInter = true;  // each reward moves the fresh player's segment
      scripted->SetReady(MediationFormat::Rewarded);
      scripted->SetReady(MediationFormat::Interstitial);
      // Encodes the calls in one number: 1 means a single true, 2 a reward paid twice, 100 or more
      // a false. It is a plain int, so the callback has to run on this thread.
      int got = 0;
      ads.ShowRewardedVideo([&](bool v) { got += v ? 1 : 100; }, {}, Lumo::AdPlacement::ShieldPopUp);
      ads.ShowInterAd([&](bool v) { inters += v ? 1 : 0; }, Lumo::AdPlacement::LosePanel, false);
      sdk.Play(MediationFormat::Rewarded);
      sdk.Play(MediationFormat::Interstitial);
      // The main thread reads what the SDK threads write while it waits for the reward.
      for (int guard = 0; (got == 0 || sdk.Done() < 2 * (i + 1)) && guard < 10000000; ++guard) {
        // The wait ends when the reward has come and both cycles of every round so far are played
        // (2 after the first round, 2000 after the last). The iteration cap turns a lost reward
        // into a failed assertion instead of a hang.
        seen += AdsController::rewardAdShowing ? 1 : 0;
        seen += ads.IsInterAdAvailable(Lumo::AdPlacement::LosePanel) ? 1 : 0;
        seen += AdsController::m_TimeShowInterstitial.load() > ads_test::FakeNow() ? 1 : 0;
        world.Step(1, 0.02);
        std::this_thread::yield();
      }
      ASSERT_EQ(got, 1) << "cycle " << i << " done " << sdk.Done() << " pending " << MainThreadDispatcher::Pending()
                        << " shows " << scripted->Count("show rewarded Shield_PopUp");
      rewards += got;
    }
  }
  Settle();
  // What was seen depends on timing, so no value is expected; the sum exists to make the reads
  // happen.
  static_cast<void>(seen);
  EXPECT_EQ(rewards, kCycles);
  EXPECT_EQ(inters, kCycles);
  EXPECT_FALSE(AdsController::rewardAdShowing);
  EXPECT_FALSE(AdsController::interAdShowing);
}

TEST_F(AdsConcurrentTest, TheReadyReportRacingTheFirstLoadsLoadsEachFormatOnce) {
  MakeScripted();
  const std::string rewardedLoad = "load rewarded " + Lumo::ConfigIdsAds::RewardedAdUnitId;
  const std::string interLoad = "load interstitial " + Lumo::ConfigIdsAds::InterstitialAdUnitId;
  for (int i = 0; i < 1000; ++i) {
    // A fresh adapter each round, so that anything it remembers about having loaded starts over
    // and the race is run again.
    controller->adapter = std::make_unique<Lumo::MediationAdsController>(*world);
    Lumo::MediationAdsController& adapter = *controller->adapter;
    adapter.Setup();
    // Cleared after Setup, so the counts below cover just the two racing calls.
    scripted->ClearCalls();
    // Holds the new thread at the starting line until the main thread is about to make its own
    // call, which brings the two close together.
    std::atomic<bool> go{false};
    std::thread sdk([&] {
      while (!go) std::this_thread::yield();
      scripted->listener->OnSdkInitialized({});
    });
    go = true;
    adapter.ActiveCheckFirst_LoadAD();
    // Joined before Settle, so the report has been made in full by the time its effects are
    // settled and counted.
    sdk.join();
    Settle();
    // Two loads would mean that both sides loaded, none that each left it to the other.
    ASSERT_EQ(scripted->Count(rewardedLoad), 1u) << "round " << i << testing::PrintToString(scripted->Calls());
    ASSERT_EQ(scripted->Count(interLoad), 1u) << "round " << i;
  }
}

}  // namespace
