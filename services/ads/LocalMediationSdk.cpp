// LocalMediationSdk: the start-up, each ad unit's loads and shows, the banner and the medium
// rectangle with their refreshes, and the reports they send through the stand-ins' runtime.
#include "services/ads/LocalMediationSdk.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "services/ServiceSlot.h"
#include "services/ads/AdScreen.h"
#include "services/ads/detail/SdkRuntime.h"

namespace services {
namespace {

// Imitates an ad-mediation SDK: loads, shows and banner calls are logged and checked, then their
// results go out later through the runtime to whichever listener is set when they fall due.
// Initialize comes first, as loads and banner creation are refused until its main-thread part has
// run. Full-screen units move from None to Loading to Ready and are used up by Show, while banners
// and medium rectangles load by themselves in a refresh chain started by Create. Unit states are
// guarded by stateLock, since loads may come from another thread; the views have no lock and
// belong to the main thread.
constexpr int kNoFill = -5001;
constexpr int kInternal = -1;
constexpr int kTimeout = -1001;
constexpr int kAlreadyShowing = -23;
constexpr int kNotReady = -24;
constexpr const char* kBannerStrip = "MediationBanner";
constexpr const char* kMRecStrip = "MediationMRec";

bool FullScreen(MediationFormat f) {
  return f == MediationFormat::Interstitial || f == MediationFormat::Rewarded || f == MediationFormat::AppOpen;
}

}  // namespace

std::string_view MediationFormatName(MediationFormat format) {
  switch (format) {
    case MediationFormat::Interstitial: return "interstitial";
    case MediationFormat::Rewarded: return "rewarded";
    case MediationFormat::AppOpen: return "app_open";
    case MediationFormat::Banner: return "banner";
    case MediationFormat::MRec: return "mrec";
  }
  return "unknown";
}

// Exactly 86 letters, digits, '-' or '_', so an empty key fails on its size. The cast matters
// because isalnum is undefined for a negative char.
bool IsWellFormedSdkKey(std::string_view key) {
  return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
         });
}

bool IsWellFormedAdUnitId(std::string_view id) {
  return id.size() == 16 &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class LocalMediationSdk::Impl {
 public:
  enum class State { None, Loading, Ready };
  struct Unit {
    State state = State::None;
    /// Bumped by each load, so a late answer to an older one is dropped.
    int token = 0;
  };
  /// The banner or the medium rectangle.
  struct View {
    int position = 7;
    bool shown = false;
    bool loaded = false;
    int token = 0;
    std::string placement;
  };

  Impl(engine::World& w) : world(w), runtime(detail::SdkRuntime::Of(w)), screen(AdScreen::Of(w)) {}

  void Log(std::string line) { callLog->Add(std::move(line)); }

  /// Sends one report to the listener of the moment, on the unit's lane, after `delay` seconds;
  /// `onMain` runs on the main thread when it falls due.
  void Report(double delay, const std::string& lane, std::function<void(MediationListener&)> send,
              std::function<void()> onMain = {}) {
    runtime.Schedule(delay, "mediation:" + lane,
                     [weak = self, send = std::move(send)] {
                       auto me = weak.lock();
                       if (!me) return;
                       std::shared_ptr<MediationListener> l;
                       {
                         // The lock covers the copy and not the call, so a listener may call
                         // SetListener from inside its report without a deadlock. The copied
                         // shared pointer keeps the listener alive if it is replaced meanwhile.
                         // With no listener set, the report is dropped.
                         std::lock_guard guard(me->listenerLock);
                         l = me->listener;
                       }
                       if (l) send(*l);
                     },
                     Guard(std::move(onMain)));
  }

  /// `work` for later, done only if this stand-in is still there then (the world's systems go in
  /// no set order).
  std::function<void()> Guard(std::function<void()> work) {
    // Empty work stays an empty function. Wrapped, it would look like real work and throw
    // std::bad_function_call when run.
    if (!work) return {};
    return [weak = self, work = std::move(work)] {
      if (auto me = weak.lock()) work();
    };
  }

  MediationAdInfo Info(MediationFormat format, const std::string& id, const std::string& placement = "",
                       double revenue = 0) const {
    MediationAdInfo info;
    info.adUnitId = id;
    info.format = format;
    info.networkName = kNetworkName;
    info.placement = placement;
    info.revenue = revenue;
    // Uses the cached flag and not ConsentGiven, because Load may call this on any thread while
    // the stored settings are read on the main thread.
    info.nonPersonalised = !consentGiven;
    return info;
  }

  /// Main thread only (the stored settings).
  bool ConsentGiven() const {
    // The setting holds the name of the stored key to read. If it is empty or missing, or the
    // stored value is not 1, consent counts as not given.
    const std::string key = engine::GameSettings::Global().GetString("ads.consentKey", "");
    return !key.empty() && engine::StoredSettings::Global().GetInt(key, 0) == 1;
  }

  void FailLoad(MediationFormat format, const std::string& id, int code, std::string message, double delay = 0) {
    Report(delay, id, [format, id, code, message](MediationListener& l) {
      l.OnAdLoadFailed(format, id, MediationError{code, message});
    });
  }

  // Refusals come before the lock, so a malformed id never gets an entry in units. An accepted
  // call then moves the unit to Loading under the lock and picks an outcome, whose main-thread
  // part settles the state. A call during Loading returns without a report of its own.
  void Load(MediationFormat format, const std::string& id) {
    Log(fmt::format("load {} {}", MediationFormatName(format), id));
    if (!initialized) return FailLoad(format, id, kInternal, "the SDK has not finished starting");
    if (!FullScreen(format)) return FailLoad(format, id, kInternal, "banners load when they are created");
    if (!IsWellFormedAdUnitId(id)) return FailLoad(format, id, kInternal, "no such ad unit");
    int token = 0;
    {
      std::lock_guard guard(stateLock);
      Unit& unit = units[{format, id}];
      if (unit.state == State::Loading) return;
      if (unit.state == State::None) {
        unit.state = State::Loading;
        token = ++unit.token;
      }
    }
    // Tokens handed out above start at 1, so 0 here means that the unit was Ready.
    if (token == 0) {
      // Already loaded: it says so again.
      Report(0, id, [info = Info(format, id)](MediationListener& l) { l.OnAdLoaded(info); });
      return;
    }
    const LocalAdSettings& s = runtime.settings;
    // Copies its values, since it runs when the answer falls due, after Load has returned; Report
    // guards it, so this still exists then. It changes the unit only if that is still waiting for
    // this very load: an answer for token 1 leaves a load with token 2 alone.
    const auto settle = [this, format, id, token](State to) {
      std::lock_guard guard(stateLock);
      auto it = units.find({format, id});
      if (it != units.end() && it->second.token == token && it->second.state == State::Loading) it->second.state = to;
    };
    switch (runtime.NextLoad()) {
      case LoadOutcome::Fill:
        Report(s.loadSeconds, id, [info = Info(format, id)](MediationListener& l) { l.OnAdLoaded(info); },
               [settle] { settle(State::Ready); });
        return;
      case LoadOutcome::Error:
        Report(s.loadSeconds, id,
               [format, id](MediationListener& l) { l.OnAdLoadFailed(format, id, {kNoFill, "no fill"}); },
               [settle] { settle(State::None); });
        return;
      case LoadOutcome::NoAnswer:
        // The unit stays Loading for the whole time-out, 10 seconds by default, and further loads
        // of it in that time return without a report.
        Report(s.timeoutSeconds, id,
               [format, id](MediationListener& l) { l.OnAdLoadFailed(format, id, {kTimeout, "no answer in time"}); },
               [settle] { settle(State::None); });
        return;
    }
  }

  bool Ready(MediationFormat format, const std::string& id) const {
    std::lock_guard guard(stateLock);
    auto it = units.find({format, id});
    return it != units.end() && it->second.state == State::Ready;
  }

  void Show(MediationFormat format, const std::string& id, const std::string& placement) {
    Log(fmt::format("show {} {} {}", MediationFormatName(format), id, placement));
    // Read afresh for each show, before Info copies the flag into nonPersonalised. The refreshed
    // cache also serves later loads and banner reports.
    consentGiven = ConsentGiven();
    const MediationAdInfo info = Info(format, id, placement);
    const auto fail = [&](int code, std::string message) {
      Report(0, id, [info, code, message](MediationListener& l) { l.OnAdDisplayFailed(info, {code, message}); });
    };
    if (!FullScreen(format)) return fail(kInternal, "not a full-screen format");
    // Checked before the unit is touched, so a show refused here leaves the loaded ad Ready for
    // another try.
    if (screen.FullScreenUp()) return fail(kAlreadyShowing, "another ad is showing");
    {
      std::lock_guard guard(stateLock);
      auto it = units.find({format, id});
      if (it == units.end() || it->second.state != State::Ready) return fail(kNotReady, "no ad is ready");
      // The loaded ad is used up by this show, whatever comes of it.
      it->second.state = State::None;
    }
    const LocalAdSettings& s = runtime.settings;
    double closesAt = s.seconds;
    if (format == MediationFormat::Rewarded) {
      const RewardedOutcome o = runtime.NextRewarded();
      if (o == RewardedOutcome::NoFill) return fail(kNoFill, "the ad could not be shown");
      // The player gives up half way.
      if (o == RewardedOutcome::Closed) closesAt = s.seconds * 0.5;
    } else if (format == MediationFormat::Interstitial && runtime.NextInterstitial() == InterstitialOutcome::NoFill) {
      return fail(kNoFill, "the ad could not be shown");
    }
    FullScreenShow show;
    show.format = std::string(MediationFormatName(format));
    show.network = kNetworkName;
    show.placement = placement;
    show.seconds = s.seconds;
    show.showsCountdown = format == MediationFormat::Rewarded;
    // Differs from show.seconds for a rewarded ad with the outcome Closed: with the default 5
    // seconds it is 2.5, while show.seconds stays 5.
    show.closesAt = closesAt;
    // Holds a weak pointer, since the ad can close after this object is gone. The reward report is
    // sent before the hidden one, and only for a rewarded ad that the screen says was watched.
    const bool opened = screen.Open(show, [weak = self, info, format, id](bool watched) {
      auto me = weak.lock();
      if (!me) return;
      if (watched && format == MediationFormat::Rewarded) {
        me->Report(0, id, [info](MediationListener& l) { l.OnUserRewarded(info); });
      }
      me->Report(0, id, [info](MediationListener& l) { l.OnAdHidden(info); });
    });
    if (!opened) return fail(kAlreadyShowing, "another ad is showing");
    // A copy, so that the revenue goes into the paid report alone and the displayed, rewarded and
    // hidden reports carry 0.
    MediationAdInfo paid = info;
    paid.revenue = s.revenue;
    Report(0, id, [info](MediationListener& l) { l.OnAdDisplayed(info); });
    Report(0, id, [paid](MediationListener& l) { l.OnAdRevenuePaid(paid); });
  }

  // Banner and medium rectangle.
  View* ViewOf(MediationFormat format, const std::string& id) {
    auto& views = format == MediationFormat::Banner ? banners : mrecs;
    auto it = views.find(id);
    return it == views.end() ? nullptr : &it->second;
  }

  void Create(MediationFormat format, const std::string& id, int position) {
    Log(fmt::format("create {} {} {}", MediationFormatName(format), id, position));
    if (!initialized) return FailLoad(format, id, kInternal, "the SDK has not finished starting");
    if (!IsWellFormedAdUnitId(id)) return FailLoad(format, id, kInternal, "no such ad unit");
    auto& views = format == MediationFormat::Banner ? banners : mrecs;
    View& v = views[id];
    v.position = position;
    v.loaded = false;
    // Ends the refresh chain of an earlier Create for this id: its next tick finds another token
    // and returns without scheduling again. shown and placement keep their values.
    const int token = ++v.token;
    ScheduleRefresh(format, id, token, runtime.settings.loadSeconds, true);
  }

  /// One load of the view, then the next refresh: each loaded ad is paid for while it shows.
  /// The first load takes a scripted outcome; refreshes go as the settings say.
  void ScheduleRefresh(MediationFormat format, const std::string& id, int token, double delay, bool first = false) {
    // The tick has no report of its own, hence the nullptr. Its work runs on the main thread,
    // which is why the views need no lock.
    runtime.Schedule(delay, "mediation:" + id, nullptr, Guard([this, format, id, token, first] {
      View* v = ViewOf(format, id);
      if (v == nullptr || v->token != token) return;
      const LoadOutcome outcome = first ? runtime.NextLoad() : runtime.settings.load;
      if (outcome == LoadOutcome::Fill) {
        v->loaded = true;
        Apply(format, id);
        const MediationAdInfo info = Info(format, id, v->placement);
        Report(0, id, [info](MediationListener& l) { l.OnAdLoaded(info); });
        // A hidden view keeps loading but is not paid for. By default the ticks come about 0.2,
        // 10.2 and 20.2 seconds after Create; shown throughout and filled each time, those three
        // pay 3 x 0.0001 = 0.0003 dollars.
        if (v->shown) {
          const MediationAdInfo paid = Info(format, id, v->placement, runtime.settings.bannerRevenue);
          Report(0, id, [paid](MediationListener& l) { l.OnAdRevenuePaid(paid); });
        }
      } else {
        // loaded is left alone, so a strip that already has an ad stays up after a failed refresh.
        FailLoad(format, id, outcome == LoadOutcome::Error ? kNoFill : kTimeout, "the refresh failed");
      }
      // Scheduled after a failure too, so the chain goes on until the token changes or the object
      // is gone.
      ScheduleRefresh(format, id, token, runtime.settings.refreshSeconds);
    }));
  }

  // Before Create there is no view, and the call is logged and forgotten. Showing a view pays
  // nothing by itself; payment comes with the next filled refresh.
  void SetShown(MediationFormat format, const std::string& id, bool shown) {
    Log(fmt::format("{} {} {}", shown ? "show" : "hide", MediationFormatName(format), id));
    View* v = ViewOf(format, id);
    if (v == nullptr) return;
    v->shown = shown;
    Apply(format, id);
  }

  /// The strip is on screen while the view is shown and has an ad.
  void Apply(MediationFormat format, const std::string& id) {
    View* v = ViewOf(format, id);
    const char* key = format == MediationFormat::Banner ? kBannerStrip : kMRecStrip;
    const bool want = v != nullptr && v->shown && v->loaded;
    if (want == screen.StripShown(key)) return;
    if (want) {
      screen.ShowStrip(key, v->position, format == MediationFormat::Banner ? "Banner" : "Medium rectangle",
                       format == MediationFormat::Banner ? AdScreen::Strip::Banner : AdScreen::Strip::MRec);
    } else {
      screen.HideStrip(key);
    }
  }

  std::weak_ptr<Impl> self;
  engine::World& world;
  detail::SdkRuntime& runtime;
  AdScreen& screen;
  // Set by the first accepted Initialize and never cleared, so later calls with a well-formed key
  // return true without a second start-up.
  bool starting = false;
  std::atomic<bool> initialized{false};
  std::atomic<bool> consentGiven{false};
  MediationConfiguration configuration;
  mutable std::mutex stateLock;  // guards units
  std::map<std::pair<MediationFormat, std::string>, Unit> units;
  std::map<std::string, View> banners;
  std::map<std::string, View> mrecs;
  mutable std::mutex listenerLock;  // guards listener (the callback threads read it)
  std::shared_ptr<MediationListener> listener;
  std::shared_ptr<detail::CallLog> callLog;
};

LocalMediationSdk::LocalMediationSdk(engine::World& world) : LocalAdScripting(world), impl(std::make_shared<Impl>(world)) {
  // Has to be set before the first Report, which would otherwise hold an expired pointer and drop
  // its work.
  impl->self = impl;
  impl->callLog = callLog;
}

LocalMediationSdk::~LocalMediationSdk() = default;

void LocalMediationSdk::SetListener(std::shared_ptr<MediationListener> listener) {
  std::lock_guard guard(impl->listenerLock);
  impl->listener = std::move(listener);
}

// True means that the key was accepted, not that the SDK is ready: IsInitialized turns true after
// startSeconds, 0.2 by default.
bool LocalMediationSdk::Initialize(const std::string& sdkKey) {
  if (!IsWellFormedSdkKey(sdkKey)) {
    impl->Log("initialize refused: malformed key");
    return false;
  }
  impl->Log("initialize");
  if (impl->starting) return true;
  impl->starting = true;
  Impl* i = impl.get();
  // The configuration is what the SDK reads when it is ready.
  auto config = std::make_shared<MediationConfiguration>();
  // The two lambdas share config because its values are not known until the start-up falls due:
  // the main-thread part fills it, and must do so before the listener's part reads it.
  impl->Report(
      impl->runtime.settings.startSeconds, "sdk", [config](MediationListener& l) { l.OnSdkInitialized(*config); },
      [i, config] {
        config->consentGiven = i->ConsentGiven();
        i->consentGiven = config->consentGiven;
        config->countryCode = "US";
        i->configuration = *config;
        // Set last, so a Load on another thread that sees true also finds the consent flag filled
        // in.
        i->initialized = true;
      });
  return true;
}

bool LocalMediationSdk::IsInitialized() const { return impl->initialized; }
MediationConfiguration LocalMediationSdk::Configuration() const { return impl->configuration; }

void LocalMediationSdk::LoadAd(MediationFormat format, const std::string& adUnitId) { impl->Load(format, adUnitId); }
bool LocalMediationSdk::IsAdReady(MediationFormat format, const std::string& adUnitId) const {
  return impl->Ready(format, adUnitId);
}
void LocalMediationSdk::ShowAd(MediationFormat format, const std::string& adUnitId, const std::string& placement) {
  impl->Show(format, adUnitId, placement);
}

void LocalMediationSdk::CreateBanner(const std::string& adUnitId, int position) {
  impl->Create(MediationFormat::Banner, adUnitId, position);
}
// The parameter has no effect on the strip beyond this log line. SetBannerBackgroundColor works
// the same way and logs the alpha alone.
void LocalMediationSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
  impl->Log(fmt::format("banner extra {} {}={}", adUnitId, key, value));
}
void LocalMediationSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  impl->Log(fmt::format("banner placement {} {}", adUnitId, placement));
  // Dropped before CreateBanner, as there is no view yet; otherwise used in reports from the next
  // refresh on.
  if (Impl::View* v = impl->ViewOf(MediationFormat::Banner, adUnitId)) v->placement = placement;
}
void LocalMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color colour) {
  impl->Log(fmt::format("banner background {} {}", adUnitId, colour.a));
}
void LocalMediationSdk::ShowBanner(const std::string& adUnitId) { impl->SetShown(MediationFormat::Banner, adUnitId, true); }
void LocalMediationSdk::HideBanner(const std::string& adUnitId) { impl->SetShown(MediationFormat::Banner, adUnitId, false); }
void LocalMediationSdk::CreateMRec(const std::string& adUnitId, int position) {
  impl->Create(MediationFormat::MRec, adUnitId, position);
}
void LocalMediationSdk::ShowMRec(const std::string& adUnitId) { impl->SetShown(MediationFormat::MRec, adUnitId, true); }
void LocalMediationSdk::HideMRec(const std::string& adUnitId) { impl->SetShown(MediationFormat::MRec, adUnitId, false); }



// Asks the screen and not the view's flags, so a banner set to shown that has no ad yet counts as
// not showing.
bool LocalMediationSdk::BannerShowing() const { return impl->screen.StripShown(kBannerStrip); }
bool LocalMediationSdk::MRecShowing() const { return impl->screen.StripShown(kMRecStrip); }

MediationSdk& MediationSdkOf(engine::World& world) {
  // An installed SDK takes precedence; the local one serves a world that has none.
  if (MediationSdk* installed = InstalledOf<MediationSdk>(world)) return *installed;
  return world.GetSystem<LocalMediationSdk>();
}

}  // namespace services
