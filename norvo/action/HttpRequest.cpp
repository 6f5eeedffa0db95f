// HTTP requests on libcurl.
#include "norvo/action/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "norvo/NorvoHostAccess.h"
#include "norvo/NorvoSettings.h"
#include "norvo/action/HttpStatus.h"
#include "norvo/action/detail/CurlClient.h"

namespace norvo {

namespace {
// Performs one blocking HTTP exchange on the calling thread's libcurl handle and collects the body
// in memory. Invoke sets the options from the request's fields, runs the transfer and publishes
// either the body or the exception under resultLock. InvokeAndGet builds on it and rethrows the
// recorded failure.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

int AbortAtShutdown(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* flag = static_cast<const std::atomic<bool>*>(user);
  // Shutdown aborts any transfer using this callback; the flag is optional, and null means that
  // only shutdown can. A non-zero value makes curl_easy_perform fail, which Invoke records as an
  // exception.
  return NAction::ShuttingDown() || (flag != nullptr && flag->load()) ? 1 : 0;
}

bool IsBlank(const std::string& text) {
  // Empty text counts as blank, since all_of holds for an empty range. The unsigned char matters
  // because isspace is undefined for negative values.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Frees the list on every way out of Invoke, exceptions included. libcurl does not copy a list set
// as CURLOPT_HTTPHEADER, so this object must outlive the transfer.
struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  // The first call starts the list from null. libcurl copies the line, so a temporary string will
  // do.
  void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};
}  // namespace

HttpRequest::HttpRequest() {
  const std::string version = NorvoHostAccess::Setting(settings::kHttpVersion);
  if (!version.empty()) HttpVersion = version;
}

std::exception_ptr HttpRequest::Exception() const {
  std::lock_guard guard(resultLock);
  return exception;
}

std::string HttpRequest::Result() const {
  std::lock_guard guard(resultLock);
  return result;
}

void HttpRequest::Invoke() {
  try {
    CURL* curl = detail::ThreadClient();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    std::string body;
    HeaderList headers;
    headers.Add("Connection: keep-alive");
    curl_easy_setopt(curl, CURLOPT_URL, URL.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, RequestType.c_str());
    if (RequestType == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, HttpVersion == "2" || HttpVersion == "2.0" ? CURL_HTTP_VERSION_2TLS
                                                                                            : CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(Timeout.count()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortAtShutdown);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, static_cast<void*>(AbortFlag.get()));
    if (JsonBody && !IsBlank(*JsonBody)) {
      headers.Add("Content-Type: application/json; charset=utf-8");
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, JsonBody->data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(JsonBody->size()));
    } else if (RequestType == "POST" || RequestType == "PUT" || RequestType == "PATCH") {
      // No body, but a Content-Length of 0 so the peer does not wait for one; no content type.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
      headers.Add("Content-Type:");
    }
    for (const auto& [name, value] : Headers) headers.Add(name + ": " + value);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

    const CURLcode code = curl_easy_perform(curl);
    // Nothing of this request may stay attached to the reused handle.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    detail::ThrowIfFailed(code, errorBuffer);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    statusCode.store(status);
    if (!HttpStatus::IsSuccess(status)) throw HttpStatusException(status, HttpStatus::Name(status) + body);
    {
      std::lock_guard guard(resultLock);
      result = std::move(body);
      exception = nullptr;
    }
    isDone.store(true);
  } catch (...) {
    std::lock_guard guard(resultLock);
    result.clear();
    exception = std::current_exception();
  }
}

std::string HttpRequest::InvokeAndGet() {
  Invoke();
  if (auto error = Exception()) std::rethrow_exception(error);
  return Result();
}

}  // namespace norvo
