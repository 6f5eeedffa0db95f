// The local stand-in for the remote-configuration service. The server's values are the JSON
// object at an address: an https address fetched through the engine's web requests, or a file
// path read on the service's thread. Its members map keys to a string, a number or a bool.
// Completions run on a worker thread of its own, as a real SDK's do.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/ServiceSlot.h"
#include "services/ads/detail/CallbackThread.h"
#include "services/remoteconfig/ConfigValues.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace engine {
class World;
}

namespace services {

/// The server's values in a fetched body, or nothing when it is not a JSON object whose members
/// are all strings, numbers or bools. A whole number beyond 64 bits is kept as a double.
std::optional<std::vector<std::pair<std::string, ConfigValue>>> ParseServerValues(const std::string& body);

/// When a 429 answer lets the next fetch go: its Retry-After header as seconds or as an HTTP
/// date; `now` without one (or with one it cannot read).
std::chrono::system_clock::time_point RetryAfter(const std::string& header, std::chrono::system_clock::time_point now);

/// FetchAsync from the main thread for an https address (the world's web requests answer
/// there); everything else from any thread. Lives no longer than its world.
class LocalRemoteConfig : public StoredConfigService,
                          public FollowsAppClock,
                          public std::enable_shared_from_this<LocalRemoteConfig> {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// `address` as the setting `remoteConfig.address` gives it.
  LocalRemoteConfig(engine::World& world, std::string address, Clock clock = &std::chrono::system_clock::now);

  void SetDefaultsAsync(std::vector<ConfigDefault> defaults, Done done) override;
  /// A fetch while throttled fails at once as Throttled, without asking the server.
  void FetchAsync(std::chrono::seconds cacheExpiration, Done done) override;
  void ActivateAsync(ActivateDone done) override;

  /// Any thread. Returns once every completion handed to the service's thread so far has run.
  void WaitIdle() { thread.WaitIdle(); }
  void Advance(double) override {}
  void Settle() override { WaitIdle(); }
  /// Fetches sent to the address so far (not those answered from the cache or the throttle).
  int Requests() const;

 private:
  /// Records how a fetch ended and hands `done` to the service's thread.
  void Succeed(std::vector<std::pair<std::string, ConfigValue>> values, Done done);
  void Fail(FetchFailureReason reason, std::chrono::system_clock::time_point throttledUntil, Done done);
  void FromBody(const std::string& body, Done done);

  engine::World& world;
  const std::string address;
  const Clock clock;
  int requests = 0;  // guarded by lock
  detail::CallbackThread thread{"remoteconfig"};
};

}  // namespace services
