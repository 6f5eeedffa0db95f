// File downloads on libcurl.
#include "norvo/action/FileGetRequest.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "norvo/action/HttpStatus.h"
#include "norvo/action/detail/CurlClient.h"
#include "norvo/core/NSdkException.h"

namespace norvo {

namespace {
// Streams a URL into a ".part" file and renames it once the transfer, the HTTP status and the
// flush have succeeded. libcurl calls WriteFile and OnProgress from within curl_easy_perform, on
// the thread that runs Invoke. Other threads follow the run through the atomics and the locked
// exception, since a failed download is recorded rather than thrown.
size_t WriteFile(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  // The total is 0 while the size is unknown, and the percentage then stays as it was. Multiplying
  // first keeps the integer division useful: 50 of 200 bytes give 25.
  if (total > 0) static_cast<std::atomic<int32_t>*>(user)->store(static_cast<int32_t>(now * 100 / total));
  // A non-zero value makes libcurl abort the transfer.
  return NAction::ShuttingDown() ? 1 : 0;
}
}  // namespace

std::exception_ptr FileGetRequest::Exception() const {
  std::lock_guard guard(errorLock);
  return exception;
}

void FileGetRequest::Invoke() {
  const std::string part = destination + ".part";
  try {
    CURL* curl = detail::ThreadClient();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(part.c_str(), "wb"), &std::fclose);
    if (!out) throw NSdkException("cannot write " + part);
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, out.get());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    detail::ThrowIfFailed(code, errorBuffer);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (!HttpStatus::IsSuccess(status)) throw NSdkException(HttpStatus::Name(status));
    if (std::fflush(out.get()) != 0) throw NSdkException("cannot write " + part);
    out.reset();
    std::filesystem::rename(part, destination);
    progress.store(100);
    isDone.store(true);
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(part, ec);
    std::lock_guard guard(errorLock);
    exception = std::current_exception();
  }
}

}  // namespace norvo
