// HttpsFixture: cpp-httplib's TLS server on the loopback interface with scripted failures.
#include "tests/support/HttpsFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace testing_support {
namespace {

// Runs a TLS server on its own thread while the test thread scripts how it answers. Certificates
// come from the openssl command line, made on first use and shared by later fixtures. A request
// enters Handle, which records it, picks a reply under stateLock and then shapes the response by
// the reply's mode. Waiting replies and waiting tests share one condition variable and check their
// conditions again whenever a request, a permit, a byte count or the stopping flag changes. Refuse
// mode swaps the server for a bound socket that never listens, so the port number survives mode
// changes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Each run overwrites the same openssl.log, so the text read back into the exception belongs to
// the command that failed.
void RunOpenssl(const std::string& arguments, const std::filesystem::path& folder) {
  const std::string command = "openssl " + arguments + " >" + Quote(folder / "openssl.log") + " 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::ifstream log(folder / "openssl.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    throw std::runtime_error("test certificates: `" + command + "` failed: " + text);
  }
}

void MakeCa(const std::filesystem::path& folder, const std::string& stem, const std::string& commonName) {
  // With -nodes the key is stored unencrypted, so signing with it later does not stop to ask for a
  // passphrase.
  RunOpenssl("req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
             " -keyout " + Quote(folder / (stem + ".key")) + " -out " + Quote(folder / (stem + ".pem")) +
                 " -subj '/CN=" + commonName + "'"
                 " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign",
             folder);
}

}  // namespace

TestCertificates::TestCertificates() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexa-certs-XXXXXX").string();
  // mkdtemp replaces the X characters in place, which is why it gets the string's own writable
  // buffer and why pattern names the real folder afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("test certificates: cannot make a temp folder");
  folder = pattern;
  MakeCa(folder, "ca", "Vexa Test CA");
  MakeCa(folder, "other-ca", "Unrelated Test CA");
  {
    // The inner scope closes the stream, so the extensions are on disk before openssl reads them.
    std::ofstream ext(folder / "server.ext");
    ext << "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
           "basicConstraints=CA:FALSE\n"
           "keyUsage=critical,digitalSignature\n"
           "extendedKeyUsage=serverAuth\n";
  }
  RunOpenssl("req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=localhost'"
             " -keyout " + Quote(folder / "server.key") + " -out " + Quote(folder / "server.csr"),
             folder);
  // Signing needs ca.key, server.csr and server.ext, so it comes last. The certificate names both
  // the address and localhost because Url uses one and LocalhostUrl the other.
  RunOpenssl("x509 -req -days 2 -in " + Quote(folder / "server.csr") + " -CA " + Quote(folder / "ca.pem") +
                 " -CAkey " + Quote(folder / "ca.key") + " -CAcreateserial -extfile " + Quote(folder / "server.ext") +
                 " -out " + Quote(folder / "server.pem"),
             folder);
  caFile = folder / "ca.pem";
  otherCaFile = folder / "other-ca.pem";
  serverCert = folder / "server.pem";
  serverKey = folder / "server.key";
}

TestCertificates::~TestCertificates() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

const TestCertificates& TestCertificates::Get() {
  // Built on the first call, even if several threads arrive together, and destroyed at program
  // exit, which removes the folder. If the constructor throws, the next call tries again.
  static const TestCertificates certificates;
  return certificates;
}

std::string RecordedRequest::Header(const std::string& name) const {
  // Handle stores names in lower case, so lowering the argument is enough to match any spelling. A
  // missing header and an empty one both give "".
  auto it = headers.find(Lower(name));
  return it == headers.end() ? std::string() : it->second;
}

HttpsFixture::HttpsFixture(HttpsMode startMode) {
  mode = startMode;
  if (startMode == HttpsMode::Refuse) {
    HoldPortWithoutListening();
  } else {
    StartServer();
  }
}

HttpsFixture::~HttpsFixture() { Stop(); }

std::string HttpsFixture::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port) + path;
}

std::string HttpsFixture::LocalhostUrl(const std::string& path) const {
  return "https://localhost:" + std::to_string(port) + path;
}

void HttpsFixture::StartServer() {
  const TestCertificates& certs = TestCertificates::Get();
  server = std::make_unique<httplib::SSLServer>(certs.serverCert.c_str(), certs.serverKey.c_str());
  if (!server->is_valid()) throw std::runtime_error("HttpsFixture: the TLS server did not accept the test certificate");
  // One request per connection, so stopping never waits for an idle keep-alive connection.
  server->set_keep_alive_max_count(1);
  auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
  server->Get(".*", handle);
  server->Post(".*", handle);
  server->Put(".*", handle);
  server->Delete(".*", handle);
  server->Patch(".*", handle);
  // The first start takes any free port. A restart after Refuse binds the same number again, so
  // URLs already handed out stay valid.
  if (port == 0) {
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("HttpsFixture: cannot bind a loopback port");
  } else if (!server->bind_to_port("127.0.0.1", port)) {
    throw std::runtime_error("HttpsFixture: cannot bind port " + std::to_string(port) + " again");
  }
  {
    // The flag must be cleared before the thread starts, or a stalled request on the restarted
    // server would end at once with 503.
    std::lock_guard lock(stateLock);
    stopping = false;
  }
  // The thread borrows the server. StopServer joins it before resetting the pointer, so the server
  // outlives its use here.
  httplib::Server* raw = server.get();
  listenThread = std::thread([raw] { raw->listen_after_bind(); });
  // The socket already listens; wait only until stop() can take effect.
  while (!server->is_running()) std::this_thread::yield();
}

void HttpsFixture::StopServer() {
  if (server == nullptr) return;
  {
    std::lock_guard lock(stateLock);
    // Waiting handlers must be woken before the join: a stalled or slow reply would otherwise wait
    // for a release that may never come, and the join would wait for that reply.
    stopping = true;
  }
  changed.notify_all();
  server->stop();
  if (listenThread.joinable()) listenThread.join();
  server.reset();
}

void HttpsFixture::HoldPortWithoutListening() {
  heldSocket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (heldSocket < 0) throw std::runtime_error("HttpsFixture: cannot make a socket");
  int yes = 1;
  ::setsockopt(heldSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the system choose, and the number is read back below. A bound TCP socket that
  // never calls listen makes connection attempts fail as refused.
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(heldSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(heldSocket);
    heldSocket = -1;
    throw std::runtime_error("HttpsFixture: cannot hold the port");
  }
  socklen_t len = sizeof addr;
  ::getsockname(heldSocket, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
}

void HttpsFixture::ReleaseHeldPort() {
  if (heldSocket >= 0) ::close(heldSocket);
  heldSocket = -1;
}

void HttpsFixture::SetMode(HttpsMode newMode) {
  HttpsMode old;
  {
    std::lock_guard lock(stateLock);
    old = mode;
    mode = newMode;
  }
  // Leaving early also keeps Refuse to Refuse from binding a second socket. The server is switched
  // after the lock is dropped, because StopServer takes stateLock itself and waits for handlers
  // that need it.
  if (old == newMode) return;
  if (newMode == HttpsMode::Refuse) {
    StopServer();
    HoldPortWithoutListening();
  } else if (old == HttpsMode::Refuse) {
    ReleaseHeldPort();
    StartServer();
  }
}

HttpsMode HttpsFixture::Mode() const {
  std::lock_guard lock(stateLock);
  return mode;
}

void HttpsFixture::SetReply(int status, std::string body, std::string contentType) {
  std::lock_guard lock(stateLock);
  defaultReply.status = status;
  defaultReply.body = std::move(body);
  defaultReply.contentType = std::move(contentType);
  // PickReply prefers a handler to the default, so an old handler would hide the new reply.
  handler = nullptr;
}

void HttpsFixture::QueueReply(HttpsReply reply) {
  std::lock_guard lock(stateLock);
  queued.push_back(std::move(reply));
}

void HttpsFixture::SetHandler(std::function<HttpsReply(const RecordedRequest&)> value) {
  std::lock_guard lock(stateLock);
  handler = std::move(value);
}

void HttpsFixture::SetChunkBytes(size_t bytes) {
  std::lock_guard lock(stateLock);
  // A chunk of zero bytes would never move the offset forward, so one byte is the minimum.
  chunkBytes = bytes < 1 ? 1 : bytes;
}

void HttpsFixture::AllowChunks(size_t count) {
  {
    std::lock_guard lock(stateLock);
    // Permits add up and are shared by all slow replies: allowing 2 and then 3 lets five more
    // chunks go in total.
    chunkPermits += count;
  }
  changed.notify_all();
}

void HttpsFixture::AllowAllChunks() {
  {
    std::lock_guard lock(stateLock);
    allChunks = true;
  }
  changed.notify_all();
}

size_t HttpsFixture::SlowBytesSent() const {
  std::lock_guard lock(stateLock);
  return slowBytes;
}

bool HttpsFixture::WaitForSlowBytes(size_t bytes) {
  std::unique_lock lock(stateLock);
  changed.wait(lock, [&] { return slowBytes >= bytes || stopping; });
  // Stopping also ends the wait, so the count is tested again. Enough bytes sent before the stop
  // still gives true.
  return slowBytes >= bytes;
}

void HttpsFixture::ReleaseStalls() {
  {
    std::lock_guard lock(stateLock);
    // A stalled request remembers the generation it saw and leaves once the number differs. Later
    // requests remember the new number, so they stall again without any flag to reset.
    ++stallGeneration;
  }
  changed.notify_all();
}

bool HttpsFixture::WaitForRequests(size_t count) {
  std::unique_lock lock(stateLock);
  // The count is of requests currently kept, so ClearRequests starts it again from zero.
  changed.wait(lock, [&] { return requests.size() >= count || stopping; });
  return requests.size() >= count;
}

std::vector<RecordedRequest> HttpsFixture::Requests() const {
  std::lock_guard lock(stateLock);
  return requests;
}

size_t HttpsFixture::RequestCount() const {
  std::lock_guard lock(stateLock);
  return requests.size();
}

void HttpsFixture::ClearRequests() {
  std::lock_guard lock(stateLock);
  requests.clear();
}

void HttpsFixture::Stop() {
  StopServer();
  ReleaseHeldPort();
}

HttpsReply HttpsFixture::PickReply(const RecordedRequest& request) {
  // Called with stateLock held.
  HttpsReply reply;
  if (!queued.empty()) {
    reply = std::move(queued.front());
    queued.pop_front();
  } else if (handler) {
    // The handler runs with stateLock held, so it must not call fixture methods that take the
    // lock, such as RequestCount, or it deadlocks.
    reply = handler(request);
  } else {
    reply = defaultReply;
  }
  // A fixture mode other than Normal wins over the reply's own. With the fixture in Slow, a queued
  // Reset reply is sent slowly; in Normal it resets.
  if (mode != HttpsMode::Normal) reply.mode = mode;
  return reply;
}

void HttpsFixture::Handle(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest record;
  record.method = req.method;
  record.path = req.path;
  // The target "/collect?a=1" gives the query "a=1".
  if (auto q = req.target.find('?'); q != std::string::npos) record.query = req.target.substr(q + 1);
  for (const auto& [name, value] : req.headers) record.headers.emplace(Lower(name), value);
  record.body = req.body;

  HttpsReply reply;
  {
    std::unique_lock lock(stateLock);
    // Recorded before any stall, so WaitForRequests can return while the client is still waiting
    // for its answer.
    requests.push_back(record);
    reply = PickReply(requests.back());
    changed.notify_all();
    if (reply.mode == HttpsMode::Stall) {
      const uint64_t generation = stallGeneration;
      // The wait releases stateLock, so other requests and the test go on. After ReleaseStalls the
      // reply takes the default case below and is sent whole.
      changed.wait(lock, [&] { return stopping || stallGeneration != generation; });
      if (stopping) {
        res.status = 503;
        return;
      }
    }
  }
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name.c_str(), value);

  switch (reply.mode) {
    case HttpsMode::EmptyBody:
      return;
    case HttpsMode::MalformedBody:
      // The array is never closed, and the byte 0xff cannot occur in UTF-8, so a JSON parser
      // rejects the body.
      res.set_content("{\"truncated\": [1, 2, \x01\xff", reply.contentType.c_str());
      return;
    case HttpsMode::Reset: {
      // Promise the whole body, send a little of it, then give up: the client sees the
      // connection close part way through the reply.
      auto body = std::make_shared<std::string>(reply.body.empty() ? std::string(64, 'x') : reply.body);
      res.set_content_provider(body->size(), reply.contentType.c_str(),
                               [body](size_t offset, size_t, httplib::DataSink& sink) {
                                 // A 64-byte body sends 16 bytes; the maximum keeps one byte for
                                 // bodies shorter than four. The provider runs after Handle
                                 // returns, so it shares ownership of the text.
                                 if (offset == 0) sink.write(body->data(), std::max<size_t>(1, body->size() / 4));
                                 return false;
                               });
      return;
    }
    case HttpsMode::Slow: {
      auto body = std::make_shared<std::string>(reply.body);
      res.set_content_provider(
          body->size(), reply.contentType.c_str(), [this, body](size_t offset, size_t, httplib::DataSink& sink) {
            size_t chunk;
            {
              std::unique_lock lock(stateLock);
              // Only the chunks after the first need a permit. A body of 1000 bytes in chunks of
              // 256 goes as 256, 256, 256 and 232, which takes three permits.
              if (offset > 0) {
                changed.wait(lock, [&] { return stopping || allChunks || chunkPermits > 0; });
                if (stopping) return false;
                if (!allChunks) --chunkPermits;
              }
              chunk = std::min(chunkBytes, body->size() - offset);
            }
            // Written without the lock, so a slow client does not hold up other requests or the
            // test. Bytes count only once the write succeeds.
            if (!sink.write(body->data() + offset, chunk)) return false;
            {
              std::lock_guard lock(stateLock);
              slowBytes += chunk;
            }
            changed.notify_all();
            return true;
          });
      return;
    }
    default:
      res.set_content(reply.body, reply.contentType.c_str());
      return;
  }
}

}  // namespace testing_support
