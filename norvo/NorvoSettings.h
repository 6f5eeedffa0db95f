// The setting keys the SDK reads through NorvoHost::Setting. None of their values is logged.
#pragma once

namespace norvo::settings {

/// A numeric setting: its key, its default and the values it may take. A value outside the
/// range (or not a number) gives the default, with one warning naming the setting.
struct NNumberSetting {
  const char* key;
  double fallback;
  double min;
  double max;
};

/// Platform reported with every log; "android" when unset.
inline constexpr const char* kPlatform = "norvo.platform";
/// The secure-settings device id of the platform; empty by default, so the fallback chain runs.
inline constexpr const char* kAndroidId = "norvo.androidId";
/// The advertising id the platform would give; empty by default.
inline constexpr const char* kAdvertisingId = "norvo.advertisingId";
/// The three sites of the network check: for "fa" locales, "zh" locales, and every other one.
inline constexpr const char* kNetCheckSiteFa = "norvo.netCheck.siteFa";
inline constexpr const char* kNetCheckSiteZh = "norvo.netCheck.siteZh";
inline constexpr const char* kNetCheckSiteDefault = "norvo.netCheck.siteDefault";
/// "2" asks HTTP requests for HTTP/2 (negotiated over TLS); anything else keeps HTTP/1.1.
inline constexpr const char* kHttpVersion = "norvo.http.version";
/// A CA bundle file for HTTPS peers; the system bundle when unset. Verification is always on.
inline constexpr const char* kHttpCaFile = "norvo.http.caFile";
/// How long quitting waits for threads started at game stop, in milliseconds.
inline constexpr NNumberSetting kQuitJoinMs{"norvo.quitJoinMs", 2000, 0, 60'000};

/// Scheme and host of the analytics collector; every log path is appended to it.
inline constexpr const char* kCollectorEndpoint = "norvo.collector.endpoint";
/// Seconds between the end of one queue flush and the next.
inline constexpr NNumberSetting kCollectorFlushSeconds{"norvo.collector.flushSeconds", 15, 1, 3600};
/// Seconds a log post may take.
inline constexpr NNumberSetting kCollectorTimeoutSeconds{"norvo.collector.timeoutSeconds", 60, 0.1, 600};

}  // namespace norvo::settings
