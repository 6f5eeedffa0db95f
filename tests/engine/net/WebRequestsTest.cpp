// Web requests against the loopback HTTPS fixture: each way a server can answer or fail, the
// main-thread hand-over, progress, abort and the routine form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/WebRequests.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/HttpsFixture.h"
#include "tests/support/StepUntil.h"

using engine::WebRequest;
using engine::WebResponse;
using testing_support::HttpsFixture;
using testing_support::HttpsMode;

namespace {

using testing_support::StepUntil;

// Sends requests through the engine's WebRequests system to the loopback fixture and checks the
// outcome each server behaviour produces. To fills in the URL, the fixture's CA and a generous
// timeout; tests override what they need. Completions and progress are delivered while the world
// steps, so a test has to keep stepping until its callback has run, which is what SendAndWait and
// StepUntil are for.
WebRequest To(const HttpsFixture& server, const std::string& path = "/") {
  WebRequest r;
  r.url = server.Url(path);
  r.caFile = HttpsFixture::CaFile();
  r.timeoutSeconds = 10;
  return r;
}

// The callback writes to a local by reference, which works because the function keeps stepping the
// world until that result is set. Waiting without stepping would never deliver it.
WebResponse SendAndWait(testing_support::HeadlessWorld& world, WebRequest request) {
  std::optional<WebResponse> result;
  world->GetSystem<engine::WebRequests>().Send(std::move(request), [&](const WebResponse& r) { result = r; });
  StepUntil(world, [&] { return result.has_value(); });
  return *result;
}

}  // namespace

TEST(WebRequests, EachServerBehaviourGivesItsOutcome) {
  // A status of 0 marks a case where no HTTP answer arrives; only Answered cases compare the
  // status.
  struct Case {
    const char* name;
    HttpsMode mode;
    int status;
    WebResponse::Outcome outcome;
    bool ok;
  };
  // Outcome and Ok() are separate: a 503 is Answered, because the server did reply, yet not Ok. A
  // malformed body is still Ok, since the status alone is good and parsing is left to the caller.
  const Case cases[] = {
      {"normal", HttpsMode::Normal, 200, WebResponse::Outcome::Answered, true},
      {"chosen 5xx", HttpsMode::Normal, 503, WebResponse::Outcome::Answered, false},
      {"empty body", HttpsMode::EmptyBody, 204, WebResponse::Outcome::Answered, true},
      {"malformed body", HttpsMode::MalformedBody, 200, WebResponse::Outcome::Answered, true},
      {"refused", HttpsMode::Refuse, 0, WebResponse::Outcome::Connection, false},
      {"reset mid-reply", HttpsMode::Reset, 0, WebResponse::Outcome::Broken, false},
  };
  testing_support::HeadlessWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is new for each case but the world is shared, so a failed request must not spoil
    // the ones after it.
    HttpsFixture server(c.mode);
    // Where no answer is expected the server still gets a valid 200, so the failure can only come
    // from the mode.
    server.SetReply(c.status == 0 ? 200 : c.status, R"({"ok":true})");
    const WebResponse r = SendAndWait(world, To(server));
    EXPECT_EQ(r.outcome, c.outcome) << r.error;
    EXPECT_EQ(r.Ok(), c.ok);
    if (c.outcome == WebResponse::Outcome::Answered) {
      EXPECT_EQ(r.status, c.status);
    } else {
      EXPECT_FALSE(r.error.empty());
    }
    if (c.mode == HttpsMode::Normal) {
      EXPECT_EQ(r.body, R"({"ok":true})");
    } else if (c.mode == HttpsMode::EmptyBody) {
      EXPECT_EQ(r.body, "");
    } else if (c.mode == HttpsMode::MalformedBody) {
      EXPECT_FALSE(nlohmann::json::accept(r.body));
    }
  }
}

TEST(WebRequests, StalledServerTimesOutAtTheRequestsTimeout) {
  testing_support::HeadlessWorld world;
  HttpsFixture server(HttpsMode::Stall);
  WebRequest request = To(server);
  // Replaces the 10 seconds set by To, so the stall ends quickly.
  request.timeoutSeconds = 0.2;
  const WebResponse r = SendAndWait(world, request);
  EXPECT_EQ(r.outcome, WebResponse::Outcome::Timeout) << r.error;
}

TEST(WebRequests, CertificateFromAnotherCaIsRefused) {
  testing_support::HeadlessWorld world;
  HttpsFixture server;
  WebRequest request = To(server);
  request.caFile = HttpsFixture::OtherCaFile();
  const WebResponse r = SendAndWait(world, request);
  EXPECT_EQ(r.outcome, WebResponse::Outcome::Tls) << r.error;
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(WebRequests, DefaultCaFileIsUsedWhenTheRequestNamesNone) {
  testing_support::HeadlessWorld world;
  HttpsFixture server;
  auto& web = world->GetSystem<engine::WebRequests>();
  WebRequest request = To(server);
  // To always names a CA file, so it has to be cleared for the system's default to apply.
  request.caFile.clear();
  request.url = server.LocalhostUrl("/");  // the name in the certificate, not only its address
  web.SetDefaultCaFile(HttpsFixture::OtherCaFile());
  EXPECT_EQ(SendAndWait(world, request).outcome, WebResponse::Outcome::Tls);
  // Changed between two sends in the same world, so the default must be read for each request and
  // not kept from the first.
  web.SetDefaultCaFile(HttpsFixture::CaFile());
  EXPECT_TRUE(SendAndWait(world, request).Ok());
}

TEST(WebRequests, PostCarriesBodyAndHeadersAndCompletesOnTheMainThreadDuringAFrame) {
  testing_support::HeadlessWorld world;
  HttpsFixture server;
  server.SetReply(201, "made");
  WebRequest request = To(server, "/collect");
  request.method = WebRequest::Method::Post;
  request.body = R"({"event":"level_start"})";
  request.headers = {{"Content-Type", "application/json"}, {"X-Batch", "3"}};
  std::optional<WebResponse> result;
  std::thread::id calledOn;
  world->GetSystem<engine::WebRequests>().Send(request, [&](const WebResponse& r) {
    result = r;
    calledOn = std::this_thread::get_id();
  });
  // The reply can only arrive through the frame loop, never on the worker or between frames.
  ASSERT_TRUE(server.WaitForRequests(1));
  // No frame has run since Send, so even a reply that has already come back must still be waiting.
  EXPECT_FALSE(result.has_value());
  StepUntil(world, [&] { return result.has_value(); });
  // The test body steps the world itself, so its own thread is the main thread.
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(result->status, 201);
  EXPECT_EQ(result->body, "made");
  const auto got = server.Requests().at(0);
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/collect");
  EXPECT_EQ(got.body, request.body);
  EXPECT_EQ(got.Header("content-type"), "application/json");
  EXPECT_EQ(got.Header("x-batch"), "3");
}

TEST(WebRequests, AbortEndsAStalledRequestWithAborted) {
  testing_support::HeadlessWorld world;
  HttpsFixture server(HttpsMode::Stall);
  auto& web = world->GetSystem<engine::WebRequests>();
  std::optional<WebResponse> result;
  const auto id = web.Send(To(server), [&](const WebResponse& r) { result = r; });
  ASSERT_TRUE(server.WaitForRequests(1));
  // The request has already reached the server, so this aborts one in flight and not one still
  // unsent. The callback still runs, with Aborted, once the world steps.
  web.Abort(id);
  StepUntil(world, [&] { return result.has_value(); });
  EXPECT_EQ(result->outcome, WebResponse::Outcome::Aborted);
  EXPECT_EQ(web.InFlight(), 0u);
}

TEST(WebRequests, ProgressReportsBytesAsTheBodyArrives) {
  testing_support::HeadlessWorld world;
  HttpsFixture server(HttpsMode::Slow);
  const std::string body(4000, 'v');
  server.SetReply(200, body, "application/octet-stream");
  // The 4000 bytes go out as four chunks, and the first is held alone until AllowAllChunks.
  server.SetChunkBytes(1000);
  WebRequest request = To(server);
  // Filled without a lock, which relies on onProgress being called on the main thread during a
  // step.
  std::vector<std::pair<uint64_t, uint64_t>> seen;
  request.onProgress = [&](uint64_t received, uint64_t total) { seen.emplace_back(received, total); };
  std::optional<WebResponse> result;
  world->GetSystem<engine::WebRequests>().Send(request, [&](const WebResponse& r) { result = r; });
  // Only the first chunk is out: the main thread sees part of the body, with the total known.
  StepUntil(world, [&] { return !seen.empty() && seen.back().first == 1000; });
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(seen.back().second, 4000u);
  server.AllowAllChunks();
  StepUntil(world, [&] { return result.has_value(); });
  EXPECT_EQ(result->body, body);
  EXPECT_EQ(seen.back().first, 4000u);
  // Equal neighbours are allowed, but the byte count must never go backwards.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].first, seen[i - 1].first);
}

namespace {
class Fetcher : public engine::Component {
 public:
  engine::WebRequest request;
  std::optional<WebResponse> result;
  // The result is stored in the component, so the test can read it after the routine has finished.
  // The request field is read when the routine runs, so it must be filled in before StartRoutine.
  engine::Routine Go() {
    result = co_await GetWorld().GetSystem<engine::WebRequests>().Fetch(request);
  }
};
}  // namespace

TEST(WebRequests, RoutineAwaitsFetchAndResumesOnTheMainThread) {
  testing_support::HeadlessWorld world;
  HttpsFixture server;
  server.SetReply(200, "pong");
  auto* fetcher = world->CreateNode("fetcher")->AddComponent<Fetcher>();
  fetcher->request = To(server, "/ping");
  fetcher->StartRoutine(fetcher->Go());
  StepUntil(world, [&] { return fetcher->result.has_value(); });
  EXPECT_EQ(fetcher->result->body, "pong");
}

TEST(WebRequests, WorldGoingAwayWithARequestInFlightDropsItsCompletion) {
  // The server and the flag are declared outside the block so that they outlive the world: the
  // callback holds a reference to the flag, and the request must still be stalled when the world
  // is destroyed.
  HttpsFixture server(HttpsMode::Stall);
  bool called = false;
  {
    testing_support::HeadlessWorld world;
    world->GetSystem<engine::WebRequests>().Send(To(server), [&](const WebResponse&) { called = true; });
    ASSERT_TRUE(server.WaitForRequests(1));
  }
  EXPECT_FALSE(called);
}
