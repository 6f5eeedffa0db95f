// A blocking HTTPS request as an action: run on a worker, it keeps the reply text or the error.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "norvo/action/NAction.h"
#include "norvo/core/NSdkException.h"

namespace norvo {

/// A reply with a status outside 2xx: the message is the status's name directly followed by
/// the reply text ("NotFound" + body).
class HttpStatusException : public NSdkException {
 public:
  HttpStatusException(long status, const std::string& message) : NSdkException(message), status(status) {}
  long Status() const { return status; }

 private:
  long status;
};

/// Set the fields, then Invoke (or Schedule). TLS peers are always verified (the CA file is the
/// setting norvo.http.caFile when set). Each worker thread keeps its own connection alive.
class HttpRequest : public StartAction<std::string> {
 public:
  HttpRequest();

  std::map<std::string, std::string> Headers;
  std::optional<std::string> JsonBody;  // sent as application/json unless empty or blank
  std::string RequestType = "GET";
  std::chrono::milliseconds Timeout{100'000};
  std::string URL;
  std::string HttpVersion = "1.1";  // "2" for HTTP/2; defaults to the setting norvo.http.version
  /// When set, the transfer ends early (with an error) once the flag turns true. Any thread.
  std::shared_ptr<std::atomic<bool>> AbortFlag;

  std::exception_ptr Exception() const override;
  bool Done() const override { return isDone.load(); }
  void Invoke() override;
  /// The reply text of a successful request (empty before).
  std::string Result() const override;
  /// Invokes and gives the reply text; the failure is thrown.
  std::string InvokeAndGet();
  /// The last reply's status (0 when none came).
  long StatusCode() const { return statusCode.load(); }

 private:
  mutable std::mutex resultLock;  // guards result and exception
  std::string result;
  std::exception_ptr exception;
  std::atomic<bool> isDone{false};
  std::atomic<long> statusCode{0};
};

}  // namespace norvo
