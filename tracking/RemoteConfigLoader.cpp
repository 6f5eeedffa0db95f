// RemoteConfigLoader: defaults, fetch, activate, copy, and the hand-over to the ad controller.
#include "tracking/RemoteConfigLoader.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "engine/core/Log.h"
#include "framework/core/MainThreadDispatcher.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "tracking/Config.h"
#include "tracking/RemoteConfigKeys.h"

namespace Lumo {
namespace {

/// Runs `step` on the main thread unless the loader was reset since.
void OnMainThread(uint64_t run, std::function<void(RemoteConfigLoader&)> step) {
  // Drives remote configuration as a chain of asynchronous steps: defaults, fetch, activate, copy.
  // Each completion captures the run number and comes back through OnMainThread, which drops it if
  // Reset has raised the number since. A failed fetch goes through FailedByFetch and starts again
  // until the limit is reached. The chain ends by telling AdsController either that the values are
  // in or that fetching failed.
  MainThreadDispatcher::Enqueue([run, step = std::move(step)] {
    RemoteConfigLoader& loader = RemoteConfigLoader::Instance();
    if (loader.CurrentRun() == run) step(loader);
  });
}

// Widens a default to the types the service takes: floats to double and integers to 64 bits.
services::ConfigValue AsConfigValue(const RemoteDefault& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const float* f = std::get_if<float>(&value)) return static_cast<double>(*f);
  return static_cast<int64_t>(std::get<int32_t>(value));
}

}  // namespace

RemoteConfigLoader& RemoteConfigLoader::Instance() {
  static RemoteConfigLoader loader;
  return loader;
}

void RemoteConfigLoader::Reset() {
  isServiceInitialized = false;
  countFailedFetch = 0;
  service.reset();
  // Makes completions already on their way fail the run check, so they cannot touch the new state.
  ++run;
}

void RemoteConfigLoader::InitializeRemoteConfig(std::shared_ptr<services::RemoteConfigService> remote) {
  service = std::move(remote);
  // Without a service nothing is fetched and the ad controller gets no call from here.
  if (service == nullptr) return;
  std::vector<services::ConfigDefault> defaults;
  for (const RemoteKey& key : RemoteKeys()) defaults.push_back({key.key, AsConfigValue(key.defaultValue)});
  // The run number is captured by value at the time of the request; reading it later would always
  // match. The fetch starts only after the defaults are in.
  service->SetDefaultsAsync(std::move(defaults), [run = run] {
    OnMainThread(run, [](RemoteConfigLoader& loader) {
      loader.isServiceInitialized = true;
      engine::log::Info("startup", "remote config: defaults set");
      AdsController::ActiveWaitFetchConfig();
      loader.FetchDataAsync();
    });
  });
}

void RemoteConfigLoader::FetchDataAsync() {
  if (service == nullptr) return;
  service->FetchAsync(std::chrono::seconds{0}, [run = run] {
    OnMainThread(run, [](RemoteConfigLoader& loader) { loader.FetchComplete(); });
  });
}

void RemoteConfigLoader::FetchComplete() {
  if (service == nullptr) return;
  const services::FetchInfo info = service->Info();
  switch (info.lastFetchStatus) {
    case services::FetchStatus::Success:
      // The values are copied whatever the bool says, so an activation that reports false still
      // leads to the hand-over.
      service->ActivateAsync([run = run](bool) {
        OnMainThread(run, [](RemoteConfigLoader& loader) { loader.ChangeConfigByFetch(); });
      });
      break;
    case services::FetchStatus::Failure:
      // Throttling only adds a debug line with the remaining wait; it still counts as a failed
      // fetch and the wait is not observed.
      if (info.failureReason == services::FetchFailureReason::Throttled) {
        const auto wait = std::chrono::duration_cast<std::chrono::seconds>(info.throttledUntil - std::chrono::system_clock::now());
        Config::DebugLog("remote config: throttled for " + std::to_string(wait.count()) + " s");
      }
      FailedByFetch();
      break;
    case services::FetchStatus::Pending:
      break;
  }
}

void RemoteConfigLoader::FailedByFetch() {
  countFailedFetch += 1;
  engine::log::Info("startup", "remote config: fetch failed ({} of {})", countFailedFetch, MAX_COUNT_FAIL_FETCH);
  // With a limit of 3, the first and second failures fetch again at once, and the third gives up.
  if (countFailedFetch > MAX_COUNT_FAIL_FETCH - 1) {
    engine::log::Info("startup", "remote config: gave up after {} failed fetches", countFailedFetch);
    AdsController::ActiveFetchFailed();
  } else {
    FetchDataAsync();
  }
}

void RemoteConfigLoader::ChangeConfigByFetch() {
  if (service == nullptr) return;
  int fromServer = 0;
  for (const RemoteKey& key : RemoteKeys()) {
    // Stays empty when the service cannot convert the value, which is what selects the default
    // below.
    std::optional<RemoteValue> value;
    switch (key.readAs) {
      case ReadAs::Bool:
        if (auto b = service->GetBool(key.key)) value = *b;
        break;
      case ReadAs::Integer:
        if (auto i = service->GetInteger(key.key)) value = *i;
        break;
      case ReadAs::Float:
        if (auto d = service->GetDouble(key.key)) value = *d;
        break;
    }
    if (!value) {
      engine::log::Warn("startup", "remote config: the value of {} cannot be read; its default is used", key.key);
      // Already has the type that apply expects, and is not counted as a server value.
      value = DefaultAsRead(key);
    } else if (service->HasServerValue(key.key)) {
      ++fromServer;
    }
    key.apply(*value);
  }
  engine::log::Info("startup", "remote config: values copied ({} from the server)", fromServer);
  // Cleared before the hand-over, so that a call to Config::FirstCheckTypeUser from then on
  // reloads the segment and applies the new values.
  Config::InitedDetectUser = false;
  AdsController::ActiveFetchConfigDone();
}

}  // namespace Lumo
