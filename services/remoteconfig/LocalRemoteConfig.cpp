// The local remote-configuration service: the JSON object at `remoteConfig.address`.
#include "services/remoteconfig/LocalRemoteConfig.h"

#include <ctime>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequests.h"

namespace services {

namespace {

constexpr std::string_view kCategory = "remoteconfig";

bool IsHttps(const std::string& address) { return address.rfind("https://", 0) == 0; }
bool NamesAScheme(const std::string& address) { return address.find("://") != std::string::npos; }

// A completion for the service's thread; an empty one does nothing.
std::function<void()> Later(std::function<void()> done) {
  return [done = std::move(done)] {
    if (done) done();
  };
}

}  // namespace

std::optional<std::vector<std::pair<std::string, ConfigValue>>> ParseServerValues(const std::string& body) {
  nlohmann::json json;
  std::string error;
  if (!engine::ParseJsonText(body, "remote configuration", json, error) || !json.is_object()) return std::nullopt;
  std::vector<std::pair<std::string, ConfigValue>> out;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const auto& v = it.value();
    ConfigValue value;
    if (v.is_boolean()) {
      value = v.get<bool>();
    } else if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        value = static_cast<int64_t>(u);
      } else {
        value = static_cast<double>(u);
      }
    } else if (v.is_number_integer()) {
      value = v.get<int64_t>();
    } else if (v.is_number_float()) {
      value = v.get<double>();
    } else if (v.is_string()) {
      value = v.get<std::string>();
    } else {
      return std::nullopt;
    }
    out.emplace_back(it.key(), std::move(value));
  }
  return out;
}

std::chrono::system_clock::time_point RetryAfter(const std::string& header, std::chrono::system_clock::time_point now) {
  if (header.empty()) return now;
  if (header.find_first_not_of("0123456789") == std::string::npos) {
    if (header.size() > 9) return now + std::chrono::seconds(999999999);
    return now + std::chrono::seconds(std::stoll(header));
  }
  // An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
  std::tm tm{};
  std::istringstream in(header);
  in.imbue(std::locale::classic());
  in >> std::get_time(&tm, "%a, %d %b %Y %H:%M:%S GMT");
  if (in.fail()) return now;
  const std::time_t when = timegm(&tm);
  if (when == static_cast<std::time_t>(-1)) return now;
  const auto until = std::chrono::system_clock::from_time_t(when);
  return until > now ? until : now;
}

LocalRemoteConfig::LocalRemoteConfig(engine::World& world, std::string address, Clock clock)
    : world(world), address(std::move(address)), clock(std::move(clock)) {}

void LocalRemoteConfig::SetDefaultsAsync(std::vector<ConfigDefault> defaults, Done done) {
  {
    std::lock_guard guard(lock);
    values.SetDefaults(std::move(defaults));
  }
  thread.Post(Later(std::move(done)));
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, Done done) {
  const auto now = clock();
  {
    std::lock_guard guard(lock);
    if (cacheExpiration.count() > 0 && info.lastFetchStatus == FetchStatus::Success &&
        now - info.fetchTime < cacheExpiration) {
      thread.Post(Later(std::move(done)));
      return;
    }
    if (now < info.throttledUntil) {
      info.lastFetchStatus = FetchStatus::Failure;
      info.failureReason = FetchFailureReason::Throttled;
      info.fetchTime = now;
      thread.Post(Later(std::move(done)));
      return;
    }
  }
  if (IsHttps(address)) {
    {
      std::lock_guard guard(lock);
      ++requests;
    }
    std::weak_ptr<LocalRemoteConfig> self = weak_from_this();
    engine::WebRequest request;
    request.url = address;
    auto& web = world.GetSystem<engine::WebRequests>();
    web.Send(std::move(request), [self, done = std::move(done)](const engine::WebResponse& r) mutable {
      auto service = self.lock();
      if (!service) return;
      if (r.NetworkError()) {
        engine::log::Warn(kCategory, "remote config: the server at remoteConfig.address could not be reached ({})",
                          engine::OutcomeName(r.outcome));
        service->Fail(FetchFailureReason::Error, {}, std::move(done));
      } else if (r.status == 429) {
        auto it = r.headers.find("retry-after");
        const auto until = RetryAfter(it == r.headers.end() ? "" : it->second, service->clock());
        engine::log::Warn(kCategory, "remote config: the server at remoteConfig.address is throttling fetches");
        service->Fail(FetchFailureReason::Throttled, until, std::move(done));
      } else if (!r.Ok()) {
        engine::log::Warn(kCategory, "remote config: the server at remoteConfig.address answered with status {}", r.status);
        service->Fail(FetchFailureReason::Error, {}, std::move(done));
      } else {
        service->FromBody(r.body, std::move(done));
      }
    });
    return;
  }
  if (address.empty() || NamesAScheme(address)) {
    engine::log::Warn(kCategory, "remote config: remoteConfig.address names neither an https address nor a file");
    Fail(FetchFailureReason::Error, {}, std::move(done));
    return;
  }
  {
    std::lock_guard guard(lock);
    ++requests;
  }
  // Read on the service's thread; the completion follows it there.
  thread.Post([this, done = std::move(done)]() mutable {
    std::ifstream in(address, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
      engine::log::Warn(kCategory, "remote config: the file at remoteConfig.address could not be read");
      Fail(FetchFailureReason::Error, {}, std::move(done));
      return;
    }
    FromBody(text, std::move(done));
  });
}

void LocalRemoteConfig::FromBody(const std::string& body, Done done) {
  auto parsed = ParseServerValues(body);
  if (!parsed) {
    engine::log::Warn(kCategory,
                      "remote config: what remoteConfig.address holds is not a JSON object of strings, numbers and bools");
    Fail(FetchFailureReason::Error, {}, std::move(done));
    return;
  }
  Succeed(std::move(*parsed), std::move(done));
}

void LocalRemoteConfig::Succeed(std::vector<std::pair<std::string, ConfigValue>> fetched, Done done) {
  {
    std::lock_guard guard(lock);
    values.SetFetched(std::move(fetched));
    info.lastFetchStatus = FetchStatus::Success;
    info.failureReason = FetchFailureReason::None;
    info.fetchTime = clock();
  }
  thread.Post(Later(std::move(done)));
}

void LocalRemoteConfig::Fail(FetchFailureReason reason, std::chrono::system_clock::time_point throttledUntil, Done done) {
  {
    std::lock_guard guard(lock);
    info.lastFetchStatus = FetchStatus::Failure;
    info.failureReason = reason;
    if (reason == FetchFailureReason::Throttled) info.throttledUntil = throttledUntil;
    info.fetchTime = clock();
  }
  thread.Post(Later(std::move(done)));
}


void LocalRemoteConfig::ActivateAsync(ActivateDone done) {
  bool activated = false;
  {
    std::lock_guard guard(lock);
    activated = values.Activate();
  }
  thread.Post([done = std::move(done), activated] {
    if (done) done(activated);
  });
}




int LocalRemoteConfig::Requests() const {
  std::lock_guard guard(lock);
  return requests;
}

}  // namespace services
