// The libcurl client of the calling thread: one easy handle per thread, so connections are
// kept alive between requests of the same worker.
#pragma once

#include <curl/curl.h>

#include <string>

namespace norvo::detail {

/// The calling thread's handle, reset to defaults with TLS verification on and the CA file of
/// the settings applied. Never null (throws NSdkException when curl cannot start).
CURL* ThreadClient();
/// curl's message for a failed transfer, with its error buffer when it says more.
std::string CurlError(CURLcode code, const char* errorBuffer);
/// Throws for a failed transfer: NUnreachableException when the peer was never reached (no
/// connection, no name), NSdkException otherwise.
void ThrowIfFailed(CURLcode code, const char* errorBuffer);

}  // namespace norvo::detail
