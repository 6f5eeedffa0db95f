// The setting keys of the configuration request (read through NorvoHost::Setting).
#pragma once

#include <cstdint>

namespace norvo::settings {

/// Scheme and host of the configuration service; loopback by default.
inline constexpr const char* kConfigEndpoint = "norvo.abTest.endpoint";
inline constexpr const char* kConfigEndpointDefault = "https://127.0.0.1:8443";
/// The request's time-out in milliseconds (default 100000).
inline constexpr const char* kConfigTimeoutMs = "norvo.abTest.timeoutMs";
inline constexpr int64_t kConfigTimeoutMsDefault = 100'000;

}  // namespace norvo::settings
