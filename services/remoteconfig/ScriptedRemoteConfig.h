// A test double of the remote-configuration service: each fetch takes the next outcome from a
// queue (an empty queue fails), completions run on a thread of its own or wait for Release
// while held, and every call is written to a log.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/detail/CallbackThread.h"
#include "services/remoteconfig/ConfigValues.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace services {

/// How one fetch ends.
struct ScriptedFetch {
  FetchStatus status = FetchStatus::Success;
  FetchFailureReason reason = FetchFailureReason::None;
  std::chrono::system_clock::time_point throttledUntil{};
  /// The server's values (a Success only); a key it lacks reads as its default.
  std::vector<std::pair<std::string, ConfigValue>> values;

  static ScriptedFetch Succeeded(std::vector<std::pair<std::string, ConfigValue>> values = {});
  static ScriptedFetch Failed();
  static ScriptedFetch Throttled(std::chrono::system_clock::time_point until);
  static ScriptedFetch StillPending();
};

/// Any thread.
class ScriptedRemoteConfig : public RemoteConfigService {
 public:
  void SetDefaultsAsync(std::vector<ConfigDefault> defaults, Done done) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, Done done) override;
  FetchInfo Info() const override;
  void ActivateAsync(ActivateDone done) override;
  std::optional<int64_t> GetInteger(std::string_view key) const override;
  std::optional<double> GetDouble(std::string_view key) const override;
  std::optional<bool> GetBool(std::string_view key) const override;

  void QueueFetch(ScriptedFetch outcome);
  /// While held, finished calls wait; Release hands them to the service's thread in order.
  void Hold(bool held);
  void Release();
  /// Returns once every completion handed to the service's thread so far has run.
  void WaitIdle();

  /// "setDefaults N", "fetch S" (the cache expiration in seconds), "activate", in call order.
  std::vector<std::string> CallLog() const;
  int Fetches() const;
  std::vector<ConfigDefault> Defaults() const;

 private:
  void Finish(std::function<void()> completion);

  mutable std::mutex lock;  // guards everything below but thread
  ConfigValues values;
  std::deque<ScriptedFetch> outcomes;
  FetchInfo info;
  std::vector<std::string> log;
  int fetches = 0;
  bool held = false;
  std::vector<std::function<void()>> waiting;
  detail::CallbackThread thread;
};

}  // namespace services
