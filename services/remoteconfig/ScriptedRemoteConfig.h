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

#include "services/detail/HeldCompletions.h"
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
class ScriptedRemoteConfig : public StoredConfigService {
 public:
  void SetDefaultsAsync(std::vector<ConfigDefault> defaults, Done done) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, Done done) override;
  void ActivateAsync(ActivateDone done) override;

  void QueueFetch(ScriptedFetch outcome);
  /// While held, finished calls wait; Release hands them to the service's thread in order.
  void Hold(bool held) { completions.Hold(held); }
  void Release() { completions.Release(); }
  /// Returns once every completion handed to the service's thread so far has run.
  void WaitIdle() { completions.WaitIdle(); }

  /// "setDefaults N", "fetch S" (the cache expiration in seconds), "activate", in call order.
  std::vector<std::string> CallLog() const;
  int Fetches() const;
  std::vector<ConfigDefault> Defaults() const;

 private:
  // Guarded by lock.
  std::deque<ScriptedFetch> outcomes;
  std::vector<std::string> log;
  int fetches = 0;
  detail::HeldCompletions completions;
};

}  // namespace services
