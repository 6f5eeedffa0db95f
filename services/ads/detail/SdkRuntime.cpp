// SdkRuntime: the clock's queue of due calls and the threads that run them.
#include "services/ads/detail/SdkRuntime.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "services/ads/LocalAdSettings.h"

namespace services::detail {

namespace {

// Keeps a clock that advances with each frame and a map of calls ordered by due time, and hands
// the calls that fall due to a few callback threads. Schedule adds to the map; OnFrame moves the
// clock and lets RunDue take due calls out, run their main-thread part and post the rest to their
// lane's thread. Apart from that, it holds queues of ad outcomes, filled by Queue or the console
// command, which the Next methods use up before falling back to the settings. Clock and outcome
// queues have a mutex each.
template <class T>
std::string QueueText(const std::deque<T>& queue) {
  std::string out;
  for (T o : queue) {
    if (!out.empty()) out += ", ";
    out += OutcomeName(o);
  }
  return out.empty() ? "none" : out;
}

// The caller holds queueLock, so the emptiness test and the pop are one step. The fallback is
// never used up: with one noFill queued and reward in the settings, three calls give noFill,
// reward, reward.
template <class T>
T Take(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  const T o = queue.front();
  queue.pop_front();
  return o;
}

constexpr const char* kUsage =
    "usage: ads | ads rewarded reward|closed|noFill ... | ads interstitial shown|noFill ... | ads load fill|error|noAnswer "
    "... | ads clear";

}  // namespace

SdkRuntime::SdkRuntime(engine::World& world) : settings(LocalAdSettings::Read(engine::GameSettings::Global())) {
  world.Console().AddCommand("ads", "ads: the stand-ins' next ad outcomes; ads rewarded|interstitial|load <outcome>...: queue them",
                             [this](const std::vector<std::string>& args) { return ConsoleCommand(args); });
  const int count = LocalAdSettings::ReadThreads(engine::GameSettings::Global());
  for (int i = 0; i < count; ++i) threads.push_back(std::make_unique<CallbackThread>());
}

SdkRuntime::~SdkRuntime() {
  {
    std::lock_guard guard(lock);
    due.clear();
  }
  // Joins the threads while the clock, the queues and both mutexes still exist, because a call
  // under way may use them. Whatever it schedules now never runs.
  threads.clear();
}

SdkRuntime& SdkRuntime::Of(engine::World& world) { return world.GetSystem<SdkRuntime>(); }

void SdkRuntime::Schedule(double delaySeconds, const std::string& lane, std::function<void()> call,
                          std::function<void()> onMain) {
  std::lock_guard guard(lock);
  // A negative delay counts as 0. At clock 5, a delay of 1.5 falls due at 6.5; of two calls due at
  // 6.5, the lower sequence number runs first.
  const double at = now + (delaySeconds > 0 ? delaySeconds : 0);
  due.emplace(std::make_pair(at, sequence++), Due{lane, std::move(call), std::move(onMain)});
}

size_t SdkRuntime::Pending() const {
  size_t running = 0;
  for (const auto& t : threads) running += t->Pending();
  std::lock_guard guard(lock);
  return due.size() + running;
}

double SdkRuntime::Now() const {
  std::lock_guard guard(lock);
  return now;
}

// One lane name gives one hash, so a lane stays on one thread and its calls keep their order; two
// lanes may share a thread. Needs at least one thread, or the remainder divides by zero.
CallbackThread& SdkRuntime::ThreadOf(const std::string& lane) {
  return *threads[std::hash<std::string>{}(lane) % threads.size()];
}

bool SdkRuntime::RunDue() {
  std::vector<Due> ready;
  {
    std::lock_guard guard(lock);
    // The small margin absorbs rounding in the summed frame times: ten additions of 0.1 give
    // 0.9999999999999999, which still releases a call due at 1.
    while (!due.empty() && due.begin()->first.first <= now + 1e-9) {
      ready.push_back(std::move(due.begin()->second));
      due.erase(due.begin());
    }
  }
  // Runs with the lock released, because onMain may call Schedule, which takes it. Running onMain
  // before the post lets the worker's call rely on what it did.
  for (Due& d : ready) {
    if (d.onMain) d.onMain();
    if (d.call) ThreadOf(d.lane).Post(std::move(d.call));
  }
  return !ready.empty();
}

void SdkRuntime::Queue(RewardedOutcome outcome) {
  std::lock_guard guard(queueLock);
  rewardedQueue.push_back(outcome);
}
void SdkRuntime::Queue(InterstitialOutcome outcome) {
  std::lock_guard guard(queueLock);
  interstitialQueue.push_back(outcome);
}
void SdkRuntime::Queue(LoadOutcome outcome) {
  std::lock_guard guard(queueLock);
  loadQueue.push_back(outcome);
}
RewardedOutcome SdkRuntime::NextRewarded() {
  std::lock_guard guard(queueLock);
  return Take(rewardedQueue, settings.rewarded);
}
InterstitialOutcome SdkRuntime::NextInterstitial() {
  std::lock_guard guard(queueLock);
  return Take(interstitialQueue, settings.interstitial);
}
LoadOutcome SdkRuntime::NextLoad() {
  std::lock_guard guard(queueLock);
  return Take(loadQueue, settings.load);
}

bool SdkRuntime::QueuesEmpty() const {
  std::lock_guard guard(queueLock);
  return rewardedQueue.empty() && interstitialQueue.empty() && loadQueue.empty();
}

void SdkRuntime::ClearQueues() {
  std::lock_guard guard(queueLock);
  rewardedQueue.clear();
  interstitialQueue.clear();
  loadQueue.clear();
}

std::string SdkRuntime::ConsoleCommand(const std::vector<std::string>& args) {
  // Handled before the lock below, since ClearQueues takes the same mutex and it cannot be locked
  // twice by one thread.
  if (args.size() == 1 && args[0] == "clear") {
    ClearQueues();
    return "queues cleared";
  }
  std::lock_guard guard(queueLock);
  if (args.empty()) {
    return fmt::format("rewarded: queued {}, then {}; interstitial: queued {}, then {}; load: queued {}, then {}",
                       QueueText(rewardedQueue), OutcomeName(settings.rewarded), QueueText(interstitialQueue),
                       OutcomeName(settings.interstitial), QueueText(loadQueue), OutcomeName(settings.load));
  }
  const std::string& kind = args[0];
  if (args.size() < 2 || (kind != "rewarded" && kind != "interstitial" && kind != "load")) return kUsage;
  // All or nothing: one unknown word queues none of them.
  for (size_t i = 1; i < args.size(); ++i) {
    const bool known = kind == "rewarded"       ? RewardedOutcomeFromName(args[i]).has_value()
                       : kind == "interstitial" ? InterstitialOutcomeFromName(args[i]).has_value()
                                                : LoadOutcomeFromName(args[i]).has_value();
    if (!known) return fmt::format("unknown {} outcome '{}'; {}", kind, args[i], kUsage);
  }
  // Each name was parsed once above, so every optional here holds a value.
  for (size_t i = 1; i < args.size(); ++i) {
    if (kind == "rewarded") {
      rewardedQueue.push_back(*RewardedOutcomeFromName(args[i]));
    } else if (kind == "interstitial") {
      interstitialQueue.push_back(*InterstitialOutcomeFromName(args[i]));
    } else {
      loadQueue.push_back(*LoadOutcomeFromName(args[i]));
    }
  }
  // Lists the whole queue, earlier entries included: with noFill waiting, "ads rewarded closed"
  // answers "rewarded queued: noFill, closed".
  const std::string queued = kind == "rewarded"       ? QueueText(rewardedQueue)
                             : kind == "interstitial" ? QueueText(interstitialQueue)
                                                      : QueueText(loadQueue);
  return fmt::format("{} queued: {}", kind, queued);
}

void SdkRuntime::WaitIdle() {
  // Calls still waiting for their time are left out: the clock moves in OnFrame, so waiting for
  // them here would block the very thing that releases them.
  for (const auto& t : threads) t->WaitIdle();
}

void SdkRuntime::OnFrame(engine::World& world) {
  {
    std::lock_guard guard(lock);
    now += world.Time().unscaledDeltaTime;
  }
  // A call may schedule the next one at once (a reload after a failure): run those in this frame
  // too, up to a bound so that a loop of zero delays cannot hold the frame.
  for (int round = 0; round < 16; ++round) {
    if (!RunDue()) break;
    // Without the wait, calls may still be running, so whatever they schedule is left for a later
    // frame.
    if (!waitEachFrame) break;
    // Lets the next round see what these calls scheduled. The main thread is held here, so a call
    // must not wait for it. Work scheduled by the 16th round stays for the next frame.
    WaitIdle();
  }
}

}  // namespace services::detail
