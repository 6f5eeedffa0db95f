// The remote-configuration service as the game sees it: typed in-app defaults, a fetch of the
// server's values, the last fetch's facts, activation of what was fetched, and typed reads.
// Asynchronous calls complete on a thread of the service's own, as a real SDK's do, and never
// inside the call; the caller hands the rest of its work to the main thread itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class World;
}

namespace services {

/// A value stored for a key: an in-app default or a server value.
using ConfigValue = std::variant<bool, int64_t, double, std::string>;

/// One in-app default; defaults are handed over as an ordered list.
struct ConfigDefault {
  std::string key;
  ConfigValue value;
};

enum class FetchStatus { Success, Failure, Pending };
/// Why the last fetch failed; None unless its status is Failure.
enum class FetchFailureReason { None, Error, Throttled };

std::string_view FetchStatusName(FetchStatus status);          // "success", "failure", "pending"
std::string_view FetchFailureReasonName(FetchFailureReason r);  // "none", "error", "throttled"

/// What the service knows about its last fetch.
struct FetchInfo {
  /// Pending until a fetch has finished.
  FetchStatus lastFetchStatus = FetchStatus::Pending;
  FetchFailureReason failureReason = FetchFailureReason::None;
  /// Fetching is refused until then (a throttled fetch; the epoch otherwise).
  std::chrono::system_clock::time_point throttledUntil{};
  /// When the last fetch finished (the epoch before any).
  std::chrono::system_clock::time_point fetchTime{};
};

class RemoteConfigService {
 public:
  using Done = std::function<void()>;
  /// True when the fetched values were new and are now the active ones.
  using ActivateDone = std::function<void(bool activated)>;

  virtual ~RemoteConfigService() = default;

  /// Replaces the in-app defaults. `done` runs once, on the service's thread, when they are in.
  virtual void SetDefaultsAsync(std::vector<ConfigDefault> defaults, Done done) = 0;
  /// Fetches the server's values unless those fetched less than `cacheExpiration` ago are still
  /// good (zero always fetches). `done` runs once on the service's thread; by then Info() tells
  /// how the fetch went. The fetched values are not used until ActivateAsync.
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, Done done) = 0;
  /// Any thread.
  virtual FetchInfo Info() const = 0;
  /// Makes the last fetched values the active ones. `done` runs once on the service's thread.
  virtual void ActivateAsync(ActivateDone done) = 0;

  /// Any thread. The active value of `key` (its default when the server has none) read as a
  /// 64-bit integer, a double or a bool; nothing when the key has neither, or when the stored
  /// value cannot be read that way ("abc" as an integer, a number beyond 64 bits). An integer
  /// read of a fraction truncates toward zero; a bool reads from true/false, "true"/"false",
  /// "1"/"0" and the numbers 1 and 0.
  virtual std::optional<int64_t> GetInteger(std::string_view key) const = 0;
  virtual std::optional<double> GetDouble(std::string_view key) const = 0;
  virtual std::optional<bool> GetBool(std::string_view key) const = 0;
  /// Any thread. The active values hold a server value for `key` (not only its default).
  virtual bool HasServerValue(std::string_view key) const = 0;
};

/// The world's remote-configuration service: the installed one, else the local stand-in
/// (LocalRemoteConfig, reading the setting `remoteConfig.address`), made on first use.
RemoteConfigService& RemoteConfigOf(engine::World& world);
std::shared_ptr<RemoteConfigService> RemoteConfigShared(engine::World& world);

}  // namespace services
