// Where the stand-in SDKs' time and threads come from: a clock that the frame loop moves by each
// frame's real time (a test moves it by stepping the world), calls scheduled on that clock, and a
// few callback threads that run them, as a real SDK's reports come from threads of its own.
// Calls of one lane run on one thread in the order they fall due; lanes spread over the threads.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "services/ads/LocalAdSettings.h"
#include "services/ads/detail/CallbackThread.h"

namespace services::detail {

class SdkRuntime : public engine::System {
 public:
  /// Reads services.ads.*, starts services.threads callback threads and adds the console command
  /// `ads`.
  explicit SdkRuntime(engine::World& world);
  ~SdkRuntime() override;
  static SdkRuntime& Of(engine::World& world);

  /// Late in the frame, after the stand-ins and the game asked for things.
  int Order() const override { return 500; }
  /// Moves the clock by the frame's real time and runs what fell due; unless told not to, waits
  /// until those calls have finished, so a report is never a frame late.
  void OnFrame(engine::World& world) override;

  /// Any thread. Runs `call` on the callback thread of `lane` once `delaySeconds` more have
  /// passed on the clock (0: in this frame's run, or the next one when that has passed).
  /// `onMain`, when given, runs on the main thread just before, when the call falls due.
  void Schedule(double delaySeconds, const std::string& lane, std::function<void()> call,
                std::function<void()> onMain = {});
  /// Any thread. Calls scheduled or running and not finished.
  size_t Pending() const;
  /// Any thread. Real seconds on the clock.
  double Now() const;
  size_t Threads() const { return threads.size(); }

  // What the ads do, shared by both networks: the settings services.ads.* (set on the main thread
  // between runs of the callbacks), and queues that tests and the console command `ads` fill,
  // taken before the settings. The queue calls are for any thread.
  LocalAdSettings settings;
  void Queue(RewardedOutcome outcome);
  void Queue(InterstitialOutcome outcome);
  void Queue(LoadOutcome outcome);
  RewardedOutcome NextRewarded();
  InterstitialOutcome NextInterstitial();
  LoadOutcome NextLoad();
  void ClearQueues();
  bool QueuesEmpty() const;

  /// Tests that race the callbacks against the main thread turn the frame's wait off.
  void SetWaitEachFrame(bool value) { waitEachFrame = value; }
  /// Main thread. Returns once every call that has fallen due has finished.
  void WaitIdle();

 private:
  struct Due {
    std::string lane;
    std::function<void()> call;
    std::function<void()> onMain;
  };
  /// Runs what is due; true when anything was.
  bool RunDue();
  CallbackThread& ThreadOf(const std::string& lane);
  std::string ConsoleCommand(const std::vector<std::string>& args);

  mutable std::mutex queueLock;  // guards the three queues
  std::deque<RewardedOutcome> rewardedQueue;
  std::deque<InterstitialOutcome> interstitialQueue;
  std::deque<LoadOutcome> loadQueue;
  mutable std::mutex lock;  // guards now, due, sequence
  double now = 0;
  uint64_t sequence = 0;
  /// By due time, then by the order they were scheduled.
  std::map<std::pair<double, uint64_t>, Due> due;
  bool waitEachFrame = true;
  // Last, so they stop before the rest goes.
  std::vector<std::unique_ptr<CallbackThread>> threads;
};

}  // namespace services::detail
