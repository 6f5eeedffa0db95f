// One libcurl handle per thread.
#include "norvo/action/detail/CurlClient.h"

#include <mutex>

#include "norvo/NorvoHostAccess.h"
#include "norvo/NorvoSettings.h"
#include "norvo/core/NSdkException.h"

namespace norvo::detail {

namespace {
// Gives each thread its own curl easy handle, made on first use and freed when the thread ends,
// and turns curl result codes into SDK exceptions. The handle stays owned here, so a caller must
// neither clean it up nor pass it to another thread.
struct Handle {
  CURL* curl = nullptr;
  ~Handle() {
    if (curl != nullptr) curl_easy_cleanup(curl);
  }
};
}  // namespace

CURL* ThreadClient() {
  static std::once_flag globalInit;
  // Global set-up runs once; threads arriving meanwhile wait for it before making a handle.
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  thread_local Handle handle;
  if (handle.curl == nullptr) handle.curl = curl_easy_init();
  if (handle.curl == nullptr) throw NSdkException("the HTTP client could not be created");
  // Drops the options of this thread's previous request, so the ones below are set again on each
  // call.
  curl_easy_reset(handle.curl);  // keeps the connection cache
  curl_easy_setopt(handle.curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle.curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string caFile = NorvoHostAccess::Setting(settings::kHttpCaFile);
  // libcurl copies the string, so caFile may go out of scope.
  if (!caFile.empty()) curl_easy_setopt(handle.curl, CURLOPT_CAINFO, caFile.c_str());
  // Keeps curl from using signals for timeouts, which is unsuitable with several threads.
  curl_easy_setopt(handle.curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle.curl, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(handle.curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle.curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle.curl, CURLOPT_PROTOCOLS_STR, "http,https");
  return handle.curl;
}

std::string CurlError(CURLcode code, const char* errorBuffer) {
  std::string text = curl_easy_strerror(code);
  if (errorBuffer != nullptr && errorBuffer[0] != '\0') text += std::string(": ") + errorBuffer;
  return text;
}

void ThrowIfFailed(CURLcode code, const char* errorBuffer) {
  switch (code) {
    case CURLE_OK: return;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    // Other failures, timeouts included, take the default branch.
    case CURLE_COULDNT_RESOLVE_PROXY: throw NUnreachableException(CurlError(code, errorBuffer));
    default: throw NSdkException(CurlError(code, errorBuffer));
  }
}

}  // namespace norvo::detail
