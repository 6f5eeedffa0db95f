// LocalSecondNetwork: start-up, loads into ad objects, the collapsible banner, the app-state
// notifier and the ad inspector, with their events sent through the stand-ins' runtime.
#include "services/ads/LocalSecondNetwork.h"

#include <atomic>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "services/ServiceSlot.h"
#include "services/ScriptedUser.h"
#include "services/ads/AdScreen.h"
#include "services/ads/detail/AdPanel.h"
#include "services/ads/detail/SdkRuntime.h"

namespace services {
namespace {

// Plays a second ad network locally: start-up, load and show calls take their outcomes from the
// scripted runtime and are answered by scheduled jobs. LocalSecondNetwork owns one Impl, while the
// ads and banner views it hands out hold it weakly, so they stop reporting once the network is
// gone. Work goes through Impl::Later, whose main-thread half changes state first and whose
// network-thread half then calls the game's handlers. Jobs of one ad unit share a lane, which
// keeps its events in order. Initialize has to finish before Load or LoadAd can succeed.
constexpr int kInternal = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNetworkError = 2;
constexpr int kNoFill = 3;
constexpr int kCannotShow = 4;
// One strip name serves all banner views, so a view must not hide the strip unless it is the one
// showing it.
constexpr const char* kBannerStrip = "SecondBanner";
constexpr int kBannerPosition = 7;
constexpr int kInspectorSortOrder = 1100;

}  // namespace

std::string_view SecondFormatName(SecondFormat format) {
  switch (format) {
    case SecondFormat::AppOpen: return "app_open";
    case SecondFormat::Interstitial: return "interstitial";
    case SecondFormat::Rewarded: return "rewarded";
  }
  // Reached only by a value outside the enum, since the switch covers the three formats.
  return "unknown";
}

// State shared by the network, its ads and its banner views. Queued jobs must not own it, or a
// long delay would keep it alive after the network is destroyed.
class LocalSecondNetwork::Impl {
 public:
  explicit Impl(engine::World& w) : world(w), runtime(detail::SdkRuntime::Of(w)), screen(AdScreen::Of(w)) {}

  void Log(std::string line) { callLog->Add(std::move(line)); }

  /// `work` for later on the main thread, done only if the stand-in is still there.
  std::function<void()> Guard(std::function<void()> work) {
    // An empty function stays empty: wrapping it would give a job that looks callable and throws
    // when run.
    if (!work) return {};
    return [weak = self, work = std::move(work)] {
      if (weak.lock()) work();
    };
  }
  /// `call` on the network's thread of `lane` after `delay`, `onMain` on the main thread just before.
  void Later(double delay, const std::string& lane, std::function<void()> call, std::function<void()> onMain = {}) {
    // The prefix keeps these lanes apart from lanes other users of the runtime name after the same
    // id: unit "abc" runs on "second:abc".
    runtime.Schedule(delay, "second:" + lane, Guard(std::move(call)), Guard(std::move(onMain)));
  }

  // Set by the network's constructor right after creation. Until then Guard captures an expired
  // pointer and its jobs do nothing.
  std::weak_ptr<Impl> self;
  engine::World& world;
  detail::SdkRuntime& runtime;
  AdScreen& screen;
  bool starting = false;
  // Atomic because Load may read it from any thread while the start-up job sets it on the main
  // thread.
  std::atomic<bool> initialized{false};
  std::vector<std::function<void()>> startWaiters;
  std::map<int, std::function<void(AppState)>> appState;
  int nextSubscription = 1;
  // Weak, so the list never keeps a view alive; the caller of CreateBanner owns it.
  std::vector<std::weak_ptr<BannerView>> banners;
  engine::Handle<engine::Node> inspector;
  std::function<void(std::optional<std::string>)> inspectorClosed;
  std::shared_ptr<detail::CallLog> callLog;
};

namespace {

/// One loaded full-screen ad.
class LocalAd : public FullScreenAd {
 public:
  LocalAd(std::shared_ptr<LocalSecondNetwork::Impl> net, SecondFormat format, std::string id)
      : net(net), format(format), id(std::move(id)) {}

  SecondFormat Format() const override { return format; }
  const std::string& AdUnitId() const override { return id; }
  void SetEvents(FullScreenAdEvents value) override {
    std::lock_guard guard(eventsLock);
    events = std::move(value);
  }
  bool CanShowAd() const override {
    auto n = net.lock();
    return n != nullptr && !used && !destroyed && !n->screen.FullScreenUp();
  }

  // Checks that the ad may show, takes the scripted outcome, then opens the screen. Success and
  // failure alike are reported through queued events, not by a return value. With the network gone
  // it returns without an event.
  void Show(std::function<void(const AdReward&)> onReward) override {
    auto n = net.lock();
    if (n == nullptr) return;
    n->Log(fmt::format("show {} {}", SecondFormatName(format), id));
    // Tested before `used` is set, because CanShowAd refuses a used ad. An ad refused here because
    // another is up stays unused and can be shown later.
    if (!CanShowAd()) return Fail(*n, "the ad cannot be shown now");
    // From here the ad is spent, even if the scripted outcome below is no fill. A second Show then
    // fails with kCannotShow.
    used = true;
    const LocalAdSettings& s = n->runtime.settings;
    double closesAt = s.seconds;
    if (format == SecondFormat::Rewarded) {
      // The outcome is taken only after the checks above, so a refused Show does not use up a
      // scripted one.
      const RewardedOutcome o = n->runtime.NextRewarded();
      if (o == RewardedOutcome::NoFill) return Fail(*n, "the ad could not be shown");
      // An early close is set at half the length: a 10 second ad closes at 5. The screen still
      // reports through `watched` whether the reward is due.
      if (o == RewardedOutcome::Closed) closesAt = s.seconds * 0.5;
    } else if (format == SecondFormat::Interstitial && n->runtime.NextInterstitial() == InterstitialOutcome::NoFill) {
      return Fail(*n, "the ad could not be shown");
    }
    FullScreenShow show;
    show.format = std::string(SecondFormatName(format));
    show.network = LocalSecondNetwork::kNetworkName;
    show.placement = id;
    show.seconds = s.seconds;
    show.showsCountdown = format == SecondFormat::Rewarded;
    show.closesAt = closesAt;
    // The screen's callback holds the ad weakly, so the caller has to keep the ad until it closes;
    // otherwise neither the reward nor onClosed is delivered.
    std::weak_ptr<LocalAd> me = std::static_pointer_cast<LocalAd>(shared_from_this_());
    const bool opened = n->screen.Open(show, [me, onReward = std::move(onReward)](bool watched) {
      auto ad = me.lock();
      auto network = ad ? ad->net.lock() : nullptr;
      if (network == nullptr) return;
      if (watched && ad->format == SecondFormat::Rewarded && onReward) {
        // Queued before onClosed on the same lane, which gives the order the interface promises:
        // reward first, then closed.
        network->Later(0, ad->id, [onReward] { onReward(AdReward{}); });
      }
      ad->Send(*network, [](const FullScreenAdEvents& e) {
        if (e.onClosed) e.onClosed();
      });
    });
    if (!opened) return Fail(*n, "another ad is showing");
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest millionth: 0.02 becomes
    // 20000.5 and then 20000, even if the product lands slightly below 20000.
    const int64_t micros = static_cast<int64_t>(s.revenue * 1'000'000 + 0.5);
    Send(*n, [](const FullScreenAdEvents& e) {
      if (e.onOpened) e.onOpened();
      if (e.onImpression) e.onImpression();
    });
    Send(*n, [micros](const FullScreenAdEvents& e) {
      if (e.onPaid) e.onPaid(AdValue{micros, "USD"});
    });
  }

  // Clearing the handlers also silences events already queued, because Send reads them when its
  // job runs and not when it is queued.
  void Destroy() override {
    destroyed = true;
    std::lock_guard guard(eventsLock);
    events = {};
  }

  // Must be set right after construction, as Load does. Send finds the ad through it, and without
  // it no event would arrive.
  std::weak_ptr<FullScreenAd> weakSelf;

 private:
  std::shared_ptr<FullScreenAd> shared_from_this_() { return weakSelf.lock(); }

  /// Calls the handlers of the moment on the network's thread for this ad.
  void Send(LocalSecondNetwork::Impl& n, std::function<void(const FullScreenAdEvents&)> call) {
    std::weak_ptr<FullScreenAd> me = weakSelf;
    n.Later(0, id, [me, call = std::move(call)] {
      auto ad = std::static_pointer_cast<LocalAd>(me.lock());
      if (ad == nullptr) return;
      FullScreenAdEvents copy;
      {
        std::lock_guard guard(ad->eventsLock);
        // Copied under the lock and called outside it, so a handler may itself call SetEvents or
        // Destroy without blocking on the same mutex.
        copy = ad->events;
      }
      call(copy);
    });
  }
  void Fail(LocalSecondNetwork::Impl& n, std::string why) {
    Send(n, [why](const FullScreenAdEvents& e) {
      if (e.onFailedToOpen) e.onFailedToOpen(SecondAdError{kCannotShow, why});
    });
  }

  std::weak_ptr<LocalSecondNetwork::Impl> net;
  const SecondFormat format;
  const std::string id;
  // This flag and `destroyed` are atomic because CanShowAd and Destroy may be called from any
  // thread, while Show sets `used` on the main thread.
  std::atomic<bool> used{false};
  std::atomic<bool> destroyed{false};
  mutable std::mutex eventsLock;  // guards events
  FullScreenAdEvents events;
};

/// The collapsible banner's view.
class LocalBanner : public BannerView {
 public:
  LocalBanner(std::shared_ptr<LocalSecondNetwork::Impl> net, std::string id) : net(net), id(std::move(id)) {}
  ~LocalBanner() override {
    // The last owner may let go on any thread: the strip comes down on the main thread, unless
    // another view of the network shows it by then.
    auto n = net.lock();
    if (n == nullptr || !onScreen) return;
    // A plain pointer, so the job does not own the Impl; Guard skips the job if the Impl is gone
    // by then.
    LocalSecondNetwork::Impl* i = n.get();
    n->Later(0, "banner", nullptr, [i] {
      // This view's own entry has already expired while its destructor runs, so the loop can only
      // find other views.
      for (const auto& weak : i->banners) {
        if (auto other = weak.lock(); other != nullptr && other->IsShown()) return;
      }
      i->screen.HideStrip(kBannerStrip);
    });
  }

  const std::string& AdUnitId() const override { return id; }
  void SetEvents(BannerEvents value) override {
    std::lock_guard guard(eventsLock);
    events = std::move(value);
  }

  // Logs the request, refuses it if the network or id is not ready, and otherwise lets the next
  // scripted outcome decide the answer and its delay.
  void LoadAd(const AdRequest& request) override {
    auto n = net.lock();
    if (n == nullptr || destroyed) return;
    std::string extras;
    bool collapsible = false;
    for (const auto& [k, v] : request.extras) {
      // The request id is logged as fixed text, so the line does not change with it: "
      // collapsible=bottom collapsible_request_id=<id>".
      extras += fmt::format(" {}={}", k, k == "collapsible_request_id" ? "<id>" : v);
      // Only the key's presence counts; its value is not looked at.
      if (k == "collapsible") collapsible = true;
    }
    n->Log(fmt::format("banner load {}{}", id, extras));
    // Numbers this load. A later LoadAd or Destroy raises `loads`, so the older fill and its
    // payments see a different number and stop.
    const int token = ++loads;
    if (!n->initialized) return LoadFailed(*n, 0, {kInternal, "the network has not started"});
    if (id.empty()) return LoadFailed(*n, 0, {kInvalidRequest, "no ad unit id"});
    const LocalAdSettings& s = n->runtime.settings;
    std::weak_ptr<BannerView> me = weakSelf;
    switch (n->runtime.NextLoad()) {
      case LoadOutcome::Fill:
        // The second function runs first, on the main thread, and puts the banner up if it is
        // wanted. By the time onLoaded is called, the view is already updated.
        n->Later(s.loadSeconds, id, [me] {
          auto b = std::static_pointer_cast<LocalBanner>(me.lock());
          if (b == nullptr) return;
          const BannerEvents e = b->Events();
          if (e.onLoaded) e.onLoaded();
        }, [me, token, collapsible] {
          auto b = std::static_pointer_cast<LocalBanner>(me.lock());
          if (b == nullptr || b->loads != token || b->destroyed) return;
          b->loaded = true;
          b->expanded = collapsible;
          b->Apply();
          b->SchedulePay(token);
        });
        return;
      case LoadOutcome::Error:
        return LoadFailed(*n, s.loadSeconds, {kNoFill, "no fill"});
      case LoadOutcome::NoAnswer:
        return LoadFailed(*n, s.timeoutSeconds, {kNetworkError, "no answer in time"});
    }
  }

  // May come before the ad has loaded: the wish is remembered, and Apply puts the strip up when
  // the fill arrives.
  void Show() override {
    Log("banner show");
    shown = true;
    Apply();
  }
  void Hide() override {
    Log("banner hide");
    shown = false;
    Apply();
  }
  void Destroy() override {
    Log("banner destroy");
    destroyed = true;
    // Makes the tokens of a pending fill and of the payment chain stale, so neither goes on after
    // destruction.
    ++loads;
    Apply();
    std::lock_guard guard(eventsLock);
    events = {};
  }
  bool IsShown() const override { return onScreen; }
  bool IsExpanded() const override { return onScreen && expanded; }
  void Collapse() override {
    // Repeated collapses end here without a log line or a redraw.
    if (!expanded) return;
    Log("banner collapse");
    expanded = false;
    Apply();
  }

  std::weak_ptr<BannerView> weakSelf;

 private:
  void Log(const std::string& what) {
    if (auto n = net.lock()) n->Log(fmt::format("{} {}", what, id));
  }
  BannerEvents Events() {
    std::lock_guard guard(eventsLock);
    return events;
  }
  // Reports after `delay`: 0 for a refused request, the load time for no fill, the time-out for no
  // answer.
  void LoadFailed(LocalSecondNetwork::Impl& n, double delay, SecondAdError error) {
    std::weak_ptr<BannerView> me = weakSelf;
    n.Later(delay, id, [me, error] {
      auto b = std::static_pointer_cast<LocalBanner>(me.lock());
      if (b == nullptr) return;
      const BannerEvents e = b->Events();
      if (e.onLoadFailed) e.onLoadFailed(error);
    });
  }
  /// A loaded banner pays once per refresh period while it is on screen, the first at once.
  void SchedulePay(int token, double delay = 0) {
    auto n = net.lock();
    if (n == nullptr) return;
    std::weak_ptr<BannerView> me = weakSelf;
    // The step runs on the main thread because it reads `loads` and `onScreen`, which belong
    // there; the handler is then called by a second job on the network's thread.
    n->Later(delay, id, nullptr, [me, token] {
      auto b = std::static_pointer_cast<LocalBanner>(me.lock());
      auto network = b ? b->net.lock() : nullptr;
      if (network == nullptr || b->loads != token) return;
      if (b->onScreen) {
        const int64_t micros = static_cast<int64_t>(network->runtime.settings.bannerRevenue * 1'000'000 + 0.5);
        network->Later(0, b->id, [me, micros] {
          auto banner = std::static_pointer_cast<LocalBanner>(me.lock());
          if (banner == nullptr) return;
          const BannerEvents e = banner->Events();
          if (e.onPaid) e.onPaid(AdValue{micros, "USD"});
        });
      }
      b->SchedulePay(token, network->runtime.settings.refreshSeconds);
    });
  }
  /// On screen while shown and loaded; rebuilt when it collapses.
  void Apply() {
    auto n = net.lock();
    if (n == nullptr) return;
    const bool want = shown && loaded && !destroyed;
    if (!want) {
      // Hidden only if this view put it up, since the strip may be showing another view's banner.
      if (onScreen) n->screen.HideStrip(kBannerStrip);
      onScreen = false;
      return;
    }
    // Skips a redraw when nothing visible changed. After a collapse `expanded` is false while
    // `drawnExpanded` is still true, so the strip is drawn again in its small form.
    if (onScreen && drawnExpanded == expanded) return;
    std::weak_ptr<BannerView> me = weakSelf;
    n->screen.ShowStrip(kBannerStrip, kBannerPosition, expanded ? "Banner (tap v to collapse)" : "Banner",
                        expanded ? AdScreen::Strip::Expanded : AdScreen::Strip::Banner, [me] {
                          if (auto b = me.lock()) b->Collapse();
                        });
    onScreen = true;
    drawnExpanded = expanded;
  }

  std::weak_ptr<LocalSecondNetwork::Impl> net;
  const std::string id;
  // Number of the newest load; see LoadAd for how older ones are dropped.
  int loads = 0;
  bool loaded = false;
  bool shown = false;
  bool expanded = false;
  bool destroyed = false;
  bool onScreen = false;
  bool drawnExpanded = false;
  mutable std::mutex eventsLock;  // guards events
  BannerEvents events;
};

}  // namespace

LocalSecondNetwork::LocalSecondNetwork(engine::World& world) : LocalAdScripting(world), impl(std::make_shared<Impl>(world)) {
  // Done here because an object cannot get a weak pointer to itself before the shared pointer that
  // owns it exists.
  impl->self = impl;
  impl->callLog = callLog;
}
LocalSecondNetwork::~LocalSecondNetwork() = default;

void LocalSecondNetwork::OnAppPause(engine::World&, bool paused) {
  const AppState state = paused ? AppState::Background : AppState::Foreground;
  for (const auto& [id, onChange] : impl->appState) {
    // The handler is copied into the job, so unsubscribing cannot invalidate it, but a change
    // already queued is still delivered. The shared lane keeps background and foreground in order.
    impl->Later(0, "appstate", [onChange = onChange, state] { onChange(state); });
  }
}

// Before start-up ends, each call adds its `done` to the waiters and only the first schedules the
// start. Two early calls thus give one start and two completions; a call after start-up only
// queues its `done`.
void LocalSecondNetwork::Initialize(std::function<void()> done) {
  impl->Log("initialize");
  if (impl->initialized) {
    if (done) impl->Later(0, "sdk", std::move(done));
    return;
  }
  if (done) impl->startWaiters.push_back(std::move(done));
  if (impl->starting) return;
  impl->starting = true;
  // Carries the waiters from the main-thread half to the network-thread half, so `startWaiters`
  // itself is touched on the main thread only.
  auto waiters = std::make_shared<std::vector<std::function<void()>>>();
  Impl* i = impl.get();
  impl->Later(
      impl->runtime.settings.startSeconds, "sdk",
      [waiters] {
        for (auto& w : *waiters) w();
      },
      [i, waiters] {
        // Set before the waiters run, so a `done` that calls Load at once is not refused. The flag
        // and the list change in one main-thread step, so no Initialize call can fall between them
        // and be lost.
        i->initialized = true;
        *waiters = std::move(i->startWaiters);
        // A moved-from vector is valid but its content is unspecified; clearing makes it surely
        // empty.
        i->startWaiters.clear();
      });
}

bool LocalSecondNetwork::IsInitialized() const { return impl->initialized; }

// The request's extras are not used for full-screen ads. Refusals and scripted failures reach
// `done` through queued jobs, with a null ad and an error.
void LocalSecondNetwork::Load(SecondFormat format, const std::string& adUnitId, const AdRequest&, SecondLoadDone done) {
  impl->Log(fmt::format("load {} {}", SecondFormatName(format), adUnitId));
  const auto fail = [&](double delay, SecondAdError error) {
    impl->Later(delay, adUnitId, [done, error] {
      if (done) done(nullptr, error);
    });
  };
  if (!impl->initialized) return fail(0, {kInternal, "the network has not started"});
  if (adUnitId.empty()) return fail(0, {kInvalidRequest, "no ad unit id"});
  const LocalAdSettings& s = impl->runtime.settings;
  // Asked only after the checks above, so a refused load leaves the scripted outcomes untouched.
  switch (impl->runtime.NextLoad()) {
    case LoadOutcome::Fill: {
      // A slot shared by both halves of the job: the main-thread half creates the ad in it, then
      // the other half hands it to `done`. The receiver has to keep the pointer, as the network
      // keeps none.
      auto ad = std::make_shared<std::shared_ptr<LocalAd>>();
      impl->Later(
          s.loadSeconds, adUnitId,
          [done, ad] {
            if (done) done(*ad, std::nullopt);
          },
          [ad, weak = std::weak_ptr<Impl>(impl), format, adUnitId] {
            if (auto n = weak.lock()) {
              *ad = std::make_shared<LocalAd>(n, format, adUnitId);
              (*ad)->weakSelf = *ad;
            }
          });
      return;
    }
    case LoadOutcome::Error:
      return fail(s.loadSeconds, {kNoFill, "no fill"});
    case LoadOutcome::NoAnswer:
      return fail(s.timeoutSeconds, {kNetworkError, "no answer in time"});
  }
}

std::shared_ptr<BannerView> LocalSecondNetwork::CreateBanner(const std::string& adUnitId) {
  impl->Log(fmt::format("banner create {}", adUnitId));
  auto banner = std::make_shared<LocalBanner>(impl, adUnitId);
  banner->weakSelf = banner;
  // Drops entries of destroyed views before adding one, so the list does not grow with every
  // banner ever created.
  std::erase_if(impl->banners, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
  impl->banners.push_back(banner);
  return banner;
}

int LocalSecondNetwork::SubscribeAppState(std::function<void(AppState)> onChange) {
  impl->Log("app state subscribe");
  // Ids count up from 1 and are not reused, so an old id cannot remove a newer subscription.
  const int id = impl->nextSubscription++;
  impl->appState[id] = std::move(onChange);
  return id;
}

void LocalSecondNetwork::UnsubscribeAppState(int id) {
  impl->Log("app state unsubscribe");
  // An unknown or already removed id changes nothing.
  impl->appState.erase(id);
}

void LocalSecondNetwork::OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) {
  impl->Log("ad inspector");
  if (impl->inspector.Get() != nullptr) {
    // A second opening leaves the open inspector and its callback alone; only the new caller gets
    // the error.
    impl->Later(0, "inspector", [closed] {
      if (closed) closed(std::string("the ad inspector is already open"));
    });
    return;
  }
  engine::World& world = impl->world;
  engine::Node* root = detail::CanvasRoot(world, "AdInspector", kInspectorSortOrder);
  engine::UiRect* back = detail::Rect(world, "AdInspectorBackground", root, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(0.0f));
  back->Stretch();
  back->GetNode().AddComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 0.95f};
  std::string text = fmt::format("Ad inspector - {}: {}", kNetworkName, impl->initialized ? "started" : "not started");
  detail::Label(detail::Rect(world, "txtAdInspector", &back->GetNode(), {0.5f, 0.5f}, {0, 0}, {1400, 400})->GetNode(), text, 48,
                {1, 1, 1, 1});
  engine::UiRect* close = detail::Rect(world, "btnAdInspectorClose", &back->GetNode(), {1, 1}, {-100, -100}, {120, 120});
  close->GetNode().AddComponent<engine::Image>()->color = detail::kAdCloseColour;
  auto* button = close->GetNode().AddComponent<engine::Button>();
  detail::Label(close->GetNode(), "X", 72, {1, 1, 1, 1});
  button->onClick.Add([this] { CloseInspector(); });
  impl->inspector = root;
  impl->inspectorClosed = std::move(closed);
  // Comes last, so that a dismissal finds the click handler, the node and the callback already in
  // place.
  ScriptedUser::Of(world).Dismiss(button);
}

bool LocalSecondNetwork::InspectorOpen() const { return impl->inspector.Get() != nullptr; }

// Does nothing when no inspector is open. Otherwise it forgets the node and callback before
// queueing `closed`, so the callback runs once and a new inspector can be opened.
void LocalSecondNetwork::CloseInspector() {
  engine::Node* root = impl->inspector.Get();
  if (root == nullptr) return;
  impl->world.Destroy(root);
  impl->inspector = nullptr;
  auto closed = std::move(impl->inspectorClosed);
  impl->inspectorClosed = nullptr;
  impl->Later(0, "inspector", [closed] {
    if (closed) closed(std::nullopt);
  });
}



// Asks the screen about the shared strip, so it does not tell which view is showing, whereas
// BannerExpanded asks the views themselves.
bool LocalSecondNetwork::BannerShowing() const { return impl->screen.StripShown(kBannerStrip); }
bool LocalSecondNetwork::BannerExpanded() const {
  for (const auto& weak : impl->banners) {
    if (auto b = weak.lock(); b != nullptr && b->IsExpanded()) return true;
  }
  return false;
}

SecondNetwork& SecondNetworkOf(engine::World& world) {
  // Looked up on every call and not cached, so an installed double takes precedence even if the
  // local network already exists.
  if (SecondNetwork* installed = InstalledOf<SecondNetwork>(world)) return *installed;
  return world.GetSystem<LocalSecondNetwork>();
}

}  // namespace services
