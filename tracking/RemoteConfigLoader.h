// Hands the in-app defaults to the remote-configuration service, fetches (up to three attempts
// back to back), activates and copies the values into the game's fields, and hands over to the
// ad controller when the values are in, or when it stops trying.
#pragma once

#include <cstdint>
#include <memory>

namespace services {
class RemoteConfigService;
}

namespace Lumo {

/// Main thread only; the service's completions are handed to the main thread.
class RemoteConfigLoader {
 public:
  /// The one loader of the run.
  static RemoteConfigLoader& Instance();

  /// The service took the defaults.
  bool isServiceInitialized = false;
  /// Failed fetches of this run.
  static inline int32_t countFailedFetch = 0;
  static constexpr int32_t MAX_COUNT_FAIL_FETCH = 3;

  /// Gives the service the defaults of every key, then fetches. Called once, when analytics is up.
  void InitializeRemoteConfig(std::shared_ptr<services::RemoteConfigService> service);
  void FetchDataAsync();
  /// The fetch finished: activate and copy, count a failure, or (still pending) nothing.
  void FetchComplete();
  void FailedByFetch();
  /// Every key's value (its default where it cannot be read) into its field, then the hand-over.
  void ChangeConfigByFetch();

  /// Back to the state before start-up (a new run in tests); completions still on their way are dropped.
  void Reset();
  uint64_t CurrentRun() const { return run; }

 private:
  std::shared_ptr<services::RemoteConfigService> service;
  /// Completions of an earlier run (before Reset) carry an older number and are dropped.
  uint64_t run = 0;
};

}  // namespace Lumo
