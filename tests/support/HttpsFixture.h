// A loopback HTTPS server for tests: certificates made at test time, recorded requests, and
// replies that can fail on purpose (refuse, reset, stall, slow, empty or malformed body).
//
//   testing_support::HttpsFixture server;
//   server.SetReply(200, R"({"ok":true})");
//   request.url = server.Url("/collect");  request.caFile = server.CaFile();
//   ... server.Requests()[0].body ...
//
// Nothing here sleeps: a stalled reply ends when the fixture stops, a slow one moves on when the
// test allows more chunks.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

/// How the fixture answers.
enum class HttpsMode {
  Normal,         // the chosen status and body
  Refuse,         // nothing listens on the port: connections are refused
  Reset,          // headers and part of the body, then the connection closes
  Stall,          // never answers until the fixture stops (or ReleaseStalls)
  Slow,           // the body in chunks, each after the test allows it (AllowChunks)
  EmptyBody,      // the chosen status with no body at all
  MalformedBody,  // the chosen status with a body that is not valid JSON
};

/// Test certificates made once per test program with the openssl command line: a CA, a server
/// certificate it signed (SAN DNS:localhost, IP:127.0.0.1), and an unrelated second CA.
class TestCertificates {
 public:
  static const TestCertificates& Get();
  std::filesystem::path folder;
  std::filesystem::path caFile;         // trusts the fixture
  std::filesystem::path serverCert;
  std::filesystem::path serverKey;
  std::filesystem::path otherCaFile;    // a CA that did not sign the fixture's certificate
  ~TestCertificates();

 private:
  TestCertificates();
};

struct RecordedRequest {
  std::string method;
  std::string path;    // without the query
  std::string query;   // raw query text after '?', or ""
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;
  /// First value of a header (any case), or "".
  std::string Header(const std::string& name) const;
};

struct HttpsReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  /// Normal for a plain answer; Reset, Stall, Slow, EmptyBody or MalformedBody to fail this reply.
  HttpsMode mode = HttpsMode::Normal;
};

class HttpsFixture {
 public:
  /// Starts on 127.0.0.1 on a free port (or, for Refuse, holds the port with nothing listening).
  explicit HttpsFixture(HttpsMode mode = HttpsMode::Normal);
  ~HttpsFixture();
  HttpsFixture(const HttpsFixture&) = delete;
  HttpsFixture& operator=(const HttpsFixture&) = delete;

  int Port() const { return port; }
  /// "https://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "/") const;
  /// "https://localhost:<port>" + path.
  std::string LocalhostUrl(const std::string& path = "/") const;
  /// The CA file a client must trust to talk to the fixture.
  static std::filesystem::path CaFile() { return TestCertificates::Get().caFile; }
  /// A CA file that does not trust the fixture.
  static std::filesystem::path OtherCaFile() { return TestCertificates::Get().otherCaFile; }

  /// Switches the mode for later requests. Switching to or from Refuse stops or restarts the
  /// server on the same port.
  void SetMode(HttpsMode mode);
  HttpsMode Mode() const;
  /// The default answer (status, body, content type).
  void SetReply(int status, std::string body, std::string contentType = "application/json");
  /// Answers used one each, in order, before the default (and before the handler).
  void QueueReply(HttpsReply reply);
  /// Answers every request not served by the queue; replaces SetReply's default.
  void SetHandler(std::function<HttpsReply(const RecordedRequest&)> handler);

  /// Slow mode: bytes per chunk (default 256). The first chunk goes at once.
  void SetChunkBytes(size_t bytes);
  /// Slow mode: lets `count` more chunks go.
  void AllowChunks(size_t count);
  /// Slow mode: lets the rest of every slow body go without waiting.
  void AllowAllChunks();
  /// Body bytes written so far by slow replies.
  size_t SlowBytesSent() const;
  /// Blocks until slow replies have written at least `bytes`, or the fixture stops. Returns whether they did.
  bool WaitForSlowBytes(size_t bytes);

  /// Lets the requests stalled so far answer (with their reply); later ones stall again.
  void ReleaseStalls();
  /// Blocks until at least `count` requests have arrived, or the fixture stops.
  bool WaitForRequests(size_t count);

  std::vector<RecordedRequest> Requests() const;
  size_t RequestCount() const;
  void ClearRequests();

  /// Stops listening; stalled and slow replies end. The destructor does it too.
  void Stop();

 private:
  void StartServer();
  void StopServer();
  void HoldPortWithoutListening();
  void ReleaseHeldPort();
  void Handle(const httplib::Request& req, httplib::Response& res);
  HttpsReply PickReply(const RecordedRequest& request);

  int port = 0;
  int heldSocket = -1;  // main test thread only
  std::unique_ptr<httplib::Server> server;
  std::thread listenThread;

  mutable std::mutex stateLock;  // guards everything below
  std::condition_variable changed;
  HttpsMode mode = HttpsMode::Normal;
  HttpsReply defaultReply;
  std::deque<HttpsReply> queued;
  std::function<HttpsReply(const RecordedRequest&)> handler;
  std::vector<RecordedRequest> requests;
  size_t chunkBytes = 256;
  size_t chunkPermits = 0;
  bool allChunks = false;
  size_t slowBytes = 0;
  uint64_t stallGeneration = 0;  // bumped by ReleaseStalls
  bool stopping = false;
};

}  // namespace testing_support
