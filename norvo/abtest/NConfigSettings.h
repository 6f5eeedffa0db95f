// The setting keys of the configuration request (read through NorvoHost::Setting).
#pragma once

#include "norvo/NorvoSettings.h"

namespace norvo::settings {

/// Scheme and host of the configuration service; loopback by default.
inline constexpr const char* kConfigEndpoint = "norvo.abTest.endpoint";
inline constexpr const char* kConfigEndpointDefault = "https://127.0.0.1:8443";
/// The request's time-out in milliseconds.
inline constexpr NNumberSetting kConfigTimeoutMs{"norvo.abTest.timeoutMs", 100'000, 1, 600'000};

}  // namespace norvo::settings
