// LocalAdScripting: the shared queues and settings, the call log and the ad on screen.
#include "services/ads/LocalAdScripting.h"

#include "services/ads/AdScreen.h"
#include "services/ads/detail/SdkRuntime.h"

namespace services {

namespace detail {

// Keeps a locked log of calls, and gives scripts one handle on state that lives elsewhere:
// outcomes, settings and pending reports go to the world's SdkRuntime, the ad on screen to its
// AdScreen. Only the log belongs to each LocalAdScripting object.
void CallLog::Add(std::string line) {
  std::lock_guard guard(lock);
  lines.push_back(std::move(line));
}

std::vector<std::string> CallLog::Lines() const {
  std::lock_guard guard(lock);
  // Returns a copy made under the lock, so the caller can walk it while other threads add lines.
  return lines;
}

void CallLog::Clear() {
  std::lock_guard guard(lock);
  lines.clear();
}

}  // namespace detail

LocalAdScripting::LocalAdScripting(engine::World& world)
    : runtime(detail::SdkRuntime::Of(world)), screen(AdScreen::Of(world)) {}

void LocalAdScripting::QueueRewarded(RewardedOutcome outcome) { runtime.Queue(outcome); }
void LocalAdScripting::QueueInterstitial(InterstitialOutcome outcome) { runtime.Queue(outcome); }
void LocalAdScripting::QueueLoad(LoadOutcome outcome) { runtime.Queue(outcome); }
void LocalAdScripting::ClearQueue() { runtime.ClearQueues(); }
const LocalAdSettings& LocalAdScripting::Settings() const { return runtime.settings; }
void LocalAdScripting::SetSettings(const LocalAdSettings& value) { runtime.settings = value; }
bool LocalAdScripting::PanelShowing() const { return screen.FullScreenUp(); }
double LocalAdScripting::SecondsLeft() const { return screen.SecondsLeft(); }
// Does nothing without an ad; once the countdown is over, AdScreen counts this as watched to the
// end.
void LocalAdScripting::ClosePanel() { screen.Close(); }
size_t LocalAdScripting::ReportsPending() const { return runtime.Pending(); }

}  // namespace services
