// The setting keys the SDK reads through NorvoHost::Setting. None of their values is logged.
#pragma once

namespace norvo::settings {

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
/// How long quitting waits for threads started at game stop, in milliseconds (default 2000).
inline constexpr const char* kQuitJoinMs = "norvo.quitJoinMs";

/// Scheme and host of the analytics collector; every log path is appended to it.
inline constexpr const char* kCollectorEndpoint = "norvo.collector.endpoint";
/// Seconds between the end of one queue flush and the next (default 15).
inline constexpr const char* kCollectorFlushSeconds = "norvo.collector.flushSeconds";
/// Seconds a log post may take (default 60).
inline constexpr const char* kCollectorTimeoutSeconds = "norvo.collector.timeoutSeconds";

}  // namespace norvo::settings
