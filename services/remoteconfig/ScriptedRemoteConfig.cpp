// The scripted remote-configuration double.
#include "services/remoteconfig/ScriptedRemoteConfig.h"

#include <fmt/format.h>

namespace services {

// Status and reason keep their member defaults, Success and None, so the values are all there is
// to set.
ScriptedFetch ScriptedFetch::Succeeded(std::vector<std::pair<std::string, ConfigValue>> values) {
  ScriptedFetch f;
  f.values = std::move(values);
  return f;
}

ScriptedFetch ScriptedFetch::Failed() {
  ScriptedFetch f;
  f.status = FetchStatus::Failure;
  f.reason = FetchFailureReason::Error;
  return f;
}

ScriptedFetch ScriptedFetch::Throttled(std::chrono::system_clock::time_point until) {
  ScriptedFetch f;
  f.status = FetchStatus::Failure;
  f.reason = FetchFailureReason::Throttled;
  f.throttledUntil = until;
  return f;
}

// The fetch still completes and runs its `done`, but Info() goes on saying Pending and keeps the
// earlier fetch time.
ScriptedFetch ScriptedFetch::StillPending() {
  ScriptedFetch f;
  f.status = FetchStatus::Pending;
  return f;
}

void ScriptedRemoteConfig::SetDefaultsAsync(std::vector<ConfigDefault> defaults, Done done) {
  {
    std::lock_guard guard(lock);
    // Logged before the move below, which leaves the size of `defaults` unreliable.
    log.push_back(fmt::format("setDefaults {}", defaults.size()));
    values.SetDefaults(std::move(defaults));
  }
  // Handed over once the lock is released, so the mutex is not held while the completion is
  // queued. An empty `done` still goes through, keeping its place in the order.
  completions.Finish([done = std::move(done)] {
    if (done) done();
  });
}

void ScriptedRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, Done done) {
  {
    std::lock_guard guard(lock);
    log.push_back(fmt::format("fetch {}", cacheExpiration.count()));
    ++fetches;
    // The outcome when nothing is queued: a failure with reason Error, so a test has to queue each
    // success it wants.
    ScriptedFetch outcome = ScriptedFetch::Failed();
    if (!outcomes.empty()) {
      outcome = std::move(outcomes.front());
      outcomes.pop_front();
    }
    info.lastFetchStatus = outcome.status;
    // A reason left on a Success or Pending outcome is dropped, which keeps FetchInfo's rule that
    // the reason is None unless the status is Failure.
    info.failureReason = outcome.status == FetchStatus::Failure ? outcome.reason : FetchFailureReason::None;
    if (outcome.reason == FetchFailureReason::Throttled) info.throttledUntil = outcome.throttledUntil;
    // A Pending outcome has not finished, so the time of the fetch before it stays.
    if (outcome.status != FetchStatus::Pending) info.fetchTime = std::chrono::system_clock::now();
    if (outcome.status == FetchStatus::Success) values.SetFetched(std::move(outcome.values));
  }
  completions.Finish([done = std::move(done)] {
    if (done) done();
  });
}


// Activation happens inside the call and its result is captured by value. A completion held back
// until Release therefore reports what was true at the call, whatever has been fetched or
// activated since.
void ScriptedRemoteConfig::ActivateAsync(ActivateDone done) {
  bool activated = false;
  {
    std::lock_guard guard(lock);
    log.emplace_back("activate");
    activated = values.Activate();
  }
  completions.Finish([done = std::move(done), activated] {
    if (done) done(activated);
  });
}




void ScriptedRemoteConfig::QueueFetch(ScriptedFetch outcome) {
  std::lock_guard guard(lock);
  outcomes.push_back(std::move(outcome));
}


std::vector<std::string> ScriptedRemoteConfig::CallLog() const {
  std::lock_guard guard(lock);
  return log;
}

int ScriptedRemoteConfig::Fetches() const {
  std::lock_guard guard(lock);
  return fetches;
}

std::vector<ConfigDefault> ScriptedRemoteConfig::Defaults() const {
  std::lock_guard guard(lock);
  return values.Defaults();
}

}  // namespace services
