// HttpClient: a curl multi handle polled by one worker thread.
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

namespace engine {
namespace {

// Runs HTTP transfers on one curl multi handle driven by a single worker thread. Start and Abort
// only queue work under stateLock and wake the worker. Run takes those queues over, sets up an
// easy handle per request and lets curl fill the Transfer through its static callbacks. Finish
// turns curl's result into a WebResponse and passes it to the caller's callback on the worker
// thread. Curl's global setup sits behind a once flag, so it precedes the first multi handle and
// is not repeated for further clients.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A 404 or 500 still maps to Answered, because curl reports CURLE_OK for any complete reply here;
// codes not listed fall to Broken.
WebResponse::Outcome OutcomeFor(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return WebResponse::Outcome::Answered;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return WebResponse::Outcome::Connection;
    case CURLE_OPERATION_TIMEDOUT:
      return WebResponse::Outcome::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return WebResponse::Outcome::Tls;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return WebResponse::Outcome::Invalid;
    case CURLE_ABORTED_BY_CALLBACK:
      return WebResponse::Outcome::Aborted;
    default:
      return WebResponse::Outcome::Broken;
  }
}

// Also strips the CR LF that ends a header line; a blank string becomes empty. The unsigned char
// casts matter because isspace is undefined for negative values.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

}  // namespace

const char* OutcomeName(WebResponse::Outcome outcome) {
  switch (outcome) {
    case WebResponse::Outcome::Answered: return "answered";
    case WebResponse::Outcome::Connection: return "no connection";
    case WebResponse::Outcome::Tls: return "TLS failure";
    case WebResponse::Outcome::Timeout: return "timed out";
    case WebResponse::Outcome::Broken: return "broken reply";
    case WebResponse::Outcome::Aborted: return "aborted";
    case WebResponse::Outcome::Invalid: return "invalid request";
  }
  return "unknown";
}

// Curl keeps raw pointers to this object and its errorText, so its address must not change.
// Holding it by unique_ptr lets it pass between vectors without moving.
struct HttpClient::Transfer {
  Id id = 0;
  WebRequest request;
  ProgressFn progress;
  DoneFn done;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  WebResponse response;
  char errorText[CURL_ERROR_SIZE] = {};
  uint64_t lastReceived = 0;
  uint64_t lastTotal = 0;

  ~Transfer() {
    // The easy handle goes first because it refers to the header list, which curl does not copy.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    static_cast<Transfer*>(self)->response.body.append(data, size * count);
    // Any other count would make curl fail the transfer with a write error.
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
      t->response.headers.clear();  // a new reply (after 100-continue or a redirect)
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
      // Splits at the first colon, so "Content-Type: text/html" is stored as "content-type" with
      // "text/html", and later colons stay in the value. A repeated header keeps its last value.
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      t->response.headers[name] = Trim(line.substr(colon + 1));
    }
    return size * count;
  }

  static int OnProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    const auto received = static_cast<uint64_t>(dlnow);
    const auto total = static_cast<uint64_t>(dltotal);
    // Curl calls this even when nothing has moved, so only changed numbers are passed on.
    if (t->progress && (received != t->lastReceived || total != t->lastTotal)) {
      t->lastReceived = received;
      t->lastTotal = total;
      t->progress(received, total);
    }
    return 0;
  }
};

HttpClient::HttpClient() {
  GlobalInit();
  multi = curl_multi_init();
  // Started last, since Run uses the multi handle at once.
  worker = std::thread([this] { Run(); });
}

// The wake-up ends a poll that could otherwise last a second. The join must come before the multi
// handle is cleaned up, because the worker uses it until Run returns.
HttpClient::~HttpClient() {
  {
    std::lock_guard lock(stateLock);
    quit = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi));
  if (worker.joinable()) worker.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi));
}

HttpClient::Id HttpClient::Start(WebRequest request, ProgressFn progress, DoneFn done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->progress = std::move(progress);
  t->done = std::move(done);
  Id id;
  {
    std::lock_guard lock(stateLock);
    // The id, the count and the queue entry change under one lock, so WaitIdle cannot see a queued
    // transfer that is not counted.
    id = t->id = nextId++;
    ++inFlight;
    incoming.push_back(std::move(t));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi));
  return id;
}

void HttpClient::Abort(Id id) {
  {
    std::lock_guard lock(stateLock);
    aborts.push_back(id);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi));
}

void HttpClient::SetDefaultCaFile(std::filesystem::path file) {
  std::lock_guard lock(stateLock);
  defaultCaFile = std::move(file);
}

size_t HttpClient::InFlight() const {
  std::lock_guard lock(stateLock);
  return inFlight;
}

void HttpClient::Finish(Transfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  t.response.outcome = OutcomeFor(code);
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = static_cast<int>(status);
  } else {
    t.response.error = t.errorText[0] != '\0' ? std::string(t.errorText) : curl_easy_strerror(code);
    // A failed transfer drops its partial body, and status stays 0.
    t.response.body.clear();
  }
  // Called without stateLock held, so the callback may itself call Start or Abort without
  // deadlock.
  if (t.done) t.done(std::move(t.response));
  // Counted until its outcome is handed on, so "nothing in flight" means every outcome is out.
  std::lock_guard lock(stateLock);
  if (--inFlight == 0) idle.notify_all();
}

void HttpClient::WaitIdle() {
  std::unique_lock lock(stateLock);
  idle.wait(lock, [this] { return inFlight == 0 || quit; });
}

void HttpClient::Run() {
  auto* m = static_cast<CURLM*>(multi);
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> added;
    std::vector<Id> aborted;
    std::filesystem::path caDefault;
    {
      std::lock_guard lock(stateLock);
      if (quit) break;
      // Swapping empties both queues in one short lock; curl setup and callbacks then run
      // unlocked.
      added.swap(incoming);
      aborted.swap(aborts);
      caDefault = defaultCaFile;
    }
    for (auto& t : added) {
      const WebRequest& r = t->request;
      t->easy = curl_easy_init();
      CURL* e = t->easy;
      curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      const std::filesystem::path& ca = r.caFile.empty() ? caDefault : r.caFile;
      if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
      // Whole milliseconds: 0.25 s becomes 250. For the connect limit, curl takes 0 as its
      // built-in default, not as unlimited.
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000));
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
      curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
      curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
      curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
      // Lets the completion loop below get from an easy handle back to its Transfer.
      curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
      if (r.method == WebRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        // Curl does not copy this data, so the body must stay unchanged in the Transfer until the
        // transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
      }
      for (const auto& [name, value] : r.headers) {
        t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
      }
      // An empty Expect stops curl from waiting for "100 Continue" before large bodies.
      if (r.method == WebRequest::Method::Post) t->headerList = curl_slist_append(t->headerList, "Expect:");
      if (t->headerList != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
      curl_multi_add_handle(m, e);
      running.push_back(std::move(t));
    }
    // Handled after the additions, so an abort queued right after its Start finds the transfer in
    // running.
    for (Id id : aborted) {
      auto it = std::find_if(running.begin(), running.end(), [id](const auto& t) { return t->id == id; });
      if (it == running.end()) continue;
      std::unique_ptr<Transfer> t = std::move(*it);
      running.erase(it);
      curl_multi_remove_handle(m, t->easy);
      std::snprintf(t->errorText, sizeof t->errorText, "aborted by the caller");
      Finish(*t, CURLE_ABORTED_BY_CALLBACK);
    }

    int stillRunning = 0;
    curl_multi_perform(m, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Copied now because the message is no longer valid once its handle is removed.
      const CURLcode code = msg->data.result;
      auto it = std::find_if(running.begin(), running.end(), [raw](const auto& t) { return t.get() == raw; });
      if (it == running.end()) continue;
      std::unique_ptr<Transfer> t = std::move(*it);
      running.erase(it);
      curl_multi_remove_handle(m, t->easy);
      Finish(*t, code);
    }
    // Sleeps until there is socket activity, a curl timer or a wake-up, for at most a second. A
    // wake-up sent before the poll begins makes it return at once, so newly queued work is not
    // left waiting.
    curl_multi_poll(m, nullptr, 0, 1000, nullptr);
  }
  // On quit the handles leave the multi handle before their Transfers are destroyed; Finish is
  // skipped, so no callback runs.
  for (auto& t : running) curl_multi_remove_handle(m, t->easy);
  running.clear();
}

}  // namespace engine
