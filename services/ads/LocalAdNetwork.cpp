// LocalAdNetwork: outcomes, the panel's life and the reports it posts.
#include "services/ads/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace services {
namespace {

// Plays an ad network's part on the main thread. Show takes an outcome from a queue or the
// settings, then either reports a failure or has Open put up a panel and freeze the game; OnFrame
// runs the countdown and Close undoes what Open did. `showing` is the state they share: set in
// Open, emptied in Close. Reports leave through Report, which takes one of these functions as a
// pointer and runs it on the worker.
void SendDisplayed(AdNetworkListener& l, AdFormat f, const std::string& id) { l.OnAdDisplayed(f, id); }
void SendDisplayFailed(AdNetworkListener& l, AdFormat f, const std::string& id) { l.OnAdDisplayFailed(f, id); }
void SendHidden(AdNetworkListener& l, AdFormat f, const std::string& id) { l.OnAdHidden(f, id); }
// Drops the format so that it fits the pointer type Report takes.
void SendRewarded(AdNetworkListener& l, AdFormat, const std::string& id) { l.OnUserRewarded(id); }

// Joins the outcomes front first, so the next one to be used is read first; the queue itself is
// left as it was.
template <class T>
std::string QueueText(const std::deque<T>& queue) {
  std::string out;
  for (T o : queue) {
    if (!out.empty()) out += ", ";
    out += OutcomeName(o);
  }
  return out.empty() ? "none" : out;
}

constexpr const char* kUsage =
    "usage: ads | ads rewarded reward|closed|noFill ... | ads interstitial shown|noFill ... | ads clear";

}  // namespace

LocalAdNetwork::LocalAdNetwork(engine::World& w) : world(w), settings(LocalAdSettings::Read(engine::GameSettings::Global())) {
  world.Console().AddCommand("ads", "ads: the stand-in's next ad outcomes; ads rewarded|interstitial <outcome>...: queue them",
                             [this](const std::vector<std::string>& args) { return ConsoleCommand(args); });
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(const std::string& /*sdkKey*/, std::shared_ptr<AdNetworkListener> l) {
  // The worker copies `listener` under the same lock, so it sees the old or the new pointer, never
  // one half written.
  std::lock_guard guard(listenerLock);
  listener = std::move(l);
}

bool LocalAdNetwork::IsReady(AdFormat /*format*/, const std::string& adUnitId) const {
  // Every unit has an ad loaded; whether it fills is the outcome's business.
  return !adUnitId.empty() && !showing;
}

void LocalAdNetwork::QueueRewarded(RewardedOutcome outcome) { rewardedQueue.push_back(outcome); }
void LocalAdNetwork::QueueInterstitial(InterstitialOutcome outcome) { interstitialQueue.push_back(outcome); }

void LocalAdNetwork::ClearQueue() {
  rewardedQueue.clear();
  interstitialQueue.clear();
}

// A queued outcome is used up, the setting is not: with NoFill and Closed queued and Reward set,
// the requests get NoFill, Closed, then Reward each time.
RewardedOutcome LocalAdNetwork::NextRewarded() {
  if (rewardedQueue.empty()) return settings.rewarded;
  const RewardedOutcome o = rewardedQueue.front();
  rewardedQueue.pop_front();
  return o;
}

InterstitialOutcome LocalAdNetwork::NextInterstitial() {
  if (interstitialQueue.empty()) return settings.interstitial;
  const InterstitialOutcome o = interstitialQueue.front();
  interstitialQueue.pop_front();
  return o;
}

void LocalAdNetwork::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  // Checked before an outcome is drawn, so a refused request leaves the queues as they were.
  if (adUnitId.empty() || showing) {
    Report(&SendDisplayFailed, format, adUnitId);
    return;
  }
  if (format == AdFormat::Rewarded) {
    switch (NextRewarded()) {
      case RewardedOutcome::Reward:
        Open(format, adUnitId, placement, true, settings.seconds);
        return;
      case RewardedOutcome::Closed:
        // The player gives up half way.
        Open(format, adUnitId, placement, false, settings.seconds * 0.5);
        return;
      case RewardedOutcome::NoFill:
        // Leaves only the switch and goes on to the failure report at the end, as an unfilled
        // interstitial does.
        break;
    }
  } else if (NextInterstitial() == InterstitialOutcome::Shown) {
    Open(format, adUnitId, placement, false, settings.seconds);
    return;
  }
  Report(&SendDisplayFailed, format, adUnitId);
}

void LocalAdNetwork::Open(AdFormat format, const std::string& adUnitId, const std::string& placement, bool rewards,
                          double closesAt) {
  Showing s;
  s.format = format;
  s.adUnitId = adUnitId;
  s.rewards = rewards;
  s.closesAt = closesAt;
  // Must be read before the scale is set to 0 below, or Close would put back 0 and the game would
  // stay frozen.
  s.timeScaleFound = world.TimeScale();
  s.panel = detail::BuildAdPanel(world, AdFormatName(format), placement);
  if (engine::Button* close = s.panel.close.Get()) close->onClick.Add([this] { ClosePanel(); });
  // Set before ShowCountdown, which writes nothing while `showing` is empty.
  showing = std::move(s);
  world.SetTimeScale(0);
  world.InjectPause(true);
  ShowCountdown();
  Report(&SendDisplayed, format, adUnitId);
}

// Counts from the full length, not from closesAt: with 5 seconds set, an ad given up at 2.5 still
// shows 3 when it leaves.
double LocalAdNetwork::SecondsLeft() const { return showing ? std::max(0.0, settings.seconds - showing->elapsed) : 0.0; }

void LocalAdNetwork::ShowCountdown() {
  if (engine::Text* t = showing ? showing->panel.countdown.Get() : nullptr) {
    // Rounds up, so 4.2 shows 5 and 0 comes only at the end; the small subtraction keeps a
    // rounding error such as 3.0000000001 from showing 4.
    t->text = fmt::format("{}", static_cast<int>(std::ceil(SecondsLeft() - 1e-9)));
  }
}

void LocalAdNetwork::OnFrame(engine::World& w) {
  // Reports run on the worker, alongside the frame; each has arrived by the end of the frame it
  // was sent in, so a run that never waits (headless) cannot outpace them.
  reports.WaitIdle();
  if (!showing) return;
  // Unscaled time, because the time scale is 0 while the ad is up and scaled time would never
  // reach closesAt.
  showing->elapsed += w.Time().unscaledDeltaTime;
  // A panel taken down from outside (the world tearing down) ends the ad as a close.
  if (showing->panel.root.Get() == nullptr) {
    Close(false);
    return;
  }
  // The margin lets a sum of frame times that falls a hair short of closesAt count as reaching it,
  // rather than waiting one more frame.
  if (showing->elapsed + 1e-9 >= showing->closesAt) {
    Close(showing->rewards);
    return;
  }
  ShowCountdown();
}

void LocalAdNetwork::ClosePanel() {
  if (showing) Close(false);
}

// Needs an ad in `showing`; its callers check that first.
void LocalAdNetwork::Close(bool rewarded) {
  Showing s = std::move(*showing);
  // Emptied before the world is touched, so whatever runs from here on finds no ad up; `s` keeps
  // what the reports need.
  showing.reset();
  if (engine::Node* root = s.panel.root.Get()) world.Destroy(root);
  world.SetTimeScale(s.timeScaleFound);
  world.InjectPause(false);
  // Posted ahead of the hidden report, the order AdNetworkListener promises.
  if (rewarded) Report(&SendRewarded, s.format, s.adUnitId);
  Report(&SendHidden, s.format, s.adUnitId);
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId, int position) {
  if (adUnitId.empty()) {
    HideBanner();
    return;
  }
  // A banner already up is kept, so repeated calls don't stack a second one.
  if (banner.Get() == nullptr) banner = detail::BuildBanner(world, position);
}

void LocalAdNetwork::HideBanner() {
  if (engine::Node* b = banner.Get()) world.Destroy(b);
  // Destroy acts at the end of the frame; clearing the handle now lets ShowBanner build a new
  // banner before that.
  banner = nullptr;
}

bool LocalAdNetwork::BannerShowing() const { return banner.Get() != nullptr; }

void LocalAdNetwork::Report(void (*send)(AdNetworkListener&, AdFormat, const std::string&), AdFormat format,
                            const std::string& adUnitId) {
  // Captures the id by value, since the caller's string may be gone when the worker runs this.
  reports.Post([this, send, format, adUnitId] {
    std::shared_ptr<AdNetworkListener> l;
    {
      std::lock_guard guard(listenerLock);
      // The copy keeps the listener alive through the call, which runs outside the lock so that
      // Initialize need not wait for it. Without a listener the report is dropped.
      l = listener;
    }
    if (l) send(*l, format, adUnitId);
  });
}

std::string LocalAdNetwork::ConsoleCommand(const std::vector<std::string>& args) {
  if (args.empty()) {
    return fmt::format("rewarded: queued {}, then {}; interstitial: queued {}, then {}", QueueText(rewardedQueue),
                       OutcomeName(settings.rewarded), QueueText(interstitialQueue), OutcomeName(settings.interstitial));
  }
  // Tested before the length check below, which would answer a lone word with the usage text.
  if (args.size() == 1 && args[0] == "clear") {
    ClearQueue();
    return "queues cleared";
  }
  if (args.size() < 2 || (args[0] != "rewarded" && args[0] != "interstitial")) return kUsage;
  const bool rewarded = args[0] == "rewarded";
  // All or nothing: one unknown word queues none of them.
  for (size_t i = 1; i < args.size(); ++i) {
    const bool known = rewarded ? RewardedOutcomeFromName(args[i]).has_value() : InterstitialOutcomeFromName(args[i]).has_value();
    if (!known) return fmt::format("unknown {} outcome '{}'; {}", args[0], args[i], kUsage);
  }
  for (size_t i = 1; i < args.size(); ++i) {
    if (rewarded) {
      // The loop above has checked every name, so the optional holds a value here.
      QueueRewarded(*RewardedOutcomeFromName(args[i]));
    } else {
      QueueInterstitial(*InterstitialOutcomeFromName(args[i]));
    }
  }
  return fmt::format("{} queued: {}", args[0], rewarded ? QueueText(rewardedQueue) : QueueText(interstitialQueue));
}

}  // namespace services
