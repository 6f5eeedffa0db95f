// One web request and its outcome, as game code and the engine's services describe them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::string body;
  /// Extra headers, e.g. {"Content-Type", "application/json"}.
  std::vector<std::pair<std::string, std::string>> headers;
  /// The whole transfer, connection included; 0 means no limit.
  double timeoutSeconds = 30;
  double connectTimeoutSeconds = 10;
  /// CA bundle that verifies the server; empty means the client's default (the "net.caFile"
  /// setting, else the system bundle). Verification itself is never switched off.
  std::filesystem::path caFile;
  /// Main thread: bytes received so far and the total (0 while the size is not known).
  std::function<void(uint64_t received, uint64_t total)> onProgress;
};

struct WebResponse {
  enum class Outcome {
    Answered,     // the server replied; look at `status`
    Connection,   // no connection (refused, unreachable, name not found)
    Tls,          // the server's certificate or the TLS handshake failed
    Timeout,      // the time-out passed before the reply was complete
    Broken,       // the connection broke or the reply was not valid HTTP
    Aborted,      // the caller aborted it
    Invalid,      // the request itself could not be made (bad URL, unsupported scheme)
  };
  Outcome outcome = Outcome::Invalid;
  int status = 0;
  std::string body;
  /// Header names in lower case.
  std::map<std::string, std::string> headers;
  /// One line on what went wrong, or "".
  std::string error;

  /// The server answered with a 2xx status.
  bool Ok() const { return outcome == Outcome::Answered && status >= 200 && status < 300; }
  /// Anything other than an answer from the server.
  bool NetworkError() const { return outcome != Outcome::Answered; }
};

const char* OutcomeName(WebResponse::Outcome outcome);

}  // namespace engine
