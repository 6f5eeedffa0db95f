// HTTP requests, downloads and the network check against the loopback HTTPS fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "norvo/NorvoApp.h"
#include "norvo/NorvoSettings.h"
#include "norvo/action/FileGetRequest.h"
#include "norvo/action/HttpRequest.h"
#include "norvo/action/NetCheckRequest.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/sequence/HttpSequence.h"
#include "tests/norvo/TestHost.h"
#include "tests/support/HttpsFixture.h"

namespace {

using testing_support::HttpsFixture;
using testing_support::HttpsMode;

// Runs requests against an HTTPS server and checks both ends: what the server received and what
// the request object kept. Each test sets the server's reply or mode, points URL at it, then runs
// the request with Invoke, InvokeAndGet, Schedule or a sequence. A failed request does not throw
// out of Invoke; it leaves Done false and an exception to read, whose text ErrorText gives. The
// fixture's constructor must have set the CA file first, or the server's certificate would not
// verify.
std::string ErrorText(const std::exception_ptr& e) { return norvo::NorvoLogBase::Describe(e); }

class HttpRequestTest : public norvo_test::SdkTest {
 protected:
  // The base constructor has already created and attached the host, so the setting can be written
  // here.
  HttpRequestTest() { host->SetSetting(norvo::settings::kHttpCaFile, HttpsFixture::CaFile().string()); }
  // Destroyed before the base destructor shuts the SDK down, so a test that leaves a request
  // waiting on the server must end it itself.
  HttpsFixture server;
};

TEST_F(HttpRequestTest, ErrorStatusGivesItsNameFollowedByTheBody) {
  struct Case {
    int status;
    const char* body;
    const char* message;
  };
  // The body follows the status name with no separator, so 404 with "no such page" reads
  // "NotFoundno such page", and an empty body leaves the bare name.
  for (const Case& c : {Case{404, "no such page", "NotFoundno such page"},
                        Case{500, R"({"error":"db"})", R"(InternalServerError{"error":"db"})"},
                        Case{429, "", "TooManyRequests"}}) {
    SCOPED_TRACE(c.status);
    server.SetReply(c.status, c.body);
    norvo::HttpRequest request;
    request.URL = server.Url("/collect");
    request.Invoke();
    EXPECT_FALSE(request.Done());
    // The body of an error reply is found only in the exception text; Result stays empty although
    // the status code is kept.
    EXPECT_EQ(request.Result(), "");
    EXPECT_EQ(request.StatusCode(), c.status);
    // Asserted so that ErrorText is not given a null exception_ptr.
    ASSERT_TRUE(request.Exception());
    EXPECT_EQ(ErrorText(request.Exception()), c.message);
  }
}

TEST_F(HttpRequestTest, PostsItsJsonBodyAndHeadersAndKeepsTheReply) {
  server.SetReply(200, R"({"ok":true})");
  norvo::HttpRequest request;
  request.URL = server.Url("/collect");
  request.RequestType = "POST";
  request.JsonBody = R"({"event":"start"})";
  request.Headers["X-Sdk"] = "2.2.4";
  EXPECT_EQ(request.InvokeAndGet(), R"({"ok":true})");
  EXPECT_TRUE(request.Done());
  // Asserted because the next line indexes the first request.
  ASSERT_EQ(server.RequestCount(), 1u);
  const auto sent = server.Requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body, R"({"event":"start"})");
  // The test sets no content type; giving the request a JSON body brings this header with it.
  EXPECT_EQ(sent.Header("content-type"), "application/json; charset=utf-8");
  // Set as X-Sdk and looked up in lower case, so the case of a header name does not matter here.
  EXPECT_EQ(sent.Header("x-sdk"), "2.2.4");
  EXPECT_EQ(sent.Header("connection"), "keep-alive");
}

// A body of nothing but white space counts as no body: the POST still goes out, but without
// content and without a content type.
TEST_F(HttpRequestTest, BlankBodyIsNotSent) {
  for (const char* blank : {"", "  \n\t "}) {
    SCOPED_TRACE(std::string("[") + blank + "]");
    // Makes the count of one below hold for each case and not for the sum of them.
    server.ClearRequests();
    norvo::HttpRequest request;
    request.URL = server.Url("/collect");
    request.RequestType = "POST";
    request.JsonBody = std::string(blank);
    request.Invoke();
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].body, "");
    EXPECT_EQ(server.Requests()[0].Header("content-type"), "");
  }
}

TEST_F(HttpRequestTest, TransportFailuresAreKeptAsTheError) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"untrusted certificate", [&] { host->SetSetting(norvo::settings::kHttpCaFile, HttpsFixture::OtherCaFile().string()); }},
      {"connection reset", [&] { server.SetMode(HttpsMode::Reset); }},
      {"refused", [&] { server.SetMode(HttpsMode::Refuse); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    norvo::HttpRequest request;
    request.URL = server.Url("/collect");
    request.Invoke();
    // No HTTP status exists for these failures, so only the presence of an error is checked, not
    // its text.
    EXPECT_FALSE(request.Done());
    EXPECT_TRUE(request.Exception());
    EXPECT_EQ(request.Result(), "");
  }
}

TEST_F(HttpRequestTest, Http2SwitchStillTalksToAnHttp11Peer) {
  host->SetSetting(norvo::settings::kHttpVersion, "2");
  server.SetReply(200, "fine");
  norvo::HttpRequest request;
  // The version is read from the setting when the request is constructed, so the setting has to be
  // made before that.
  EXPECT_EQ(request.HttpVersion, "2");
  request.URL = server.Url("/");
  EXPECT_EQ(request.InvokeAndGet(), "fine");
}

TEST_F(HttpRequestTest, ScheduledRequestRunsOnAWorker) {
  // Only the last of the three load phases is run, which is enough for a scheduled request to be
  // carried out.
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  server.SetReply(200, "queued reply");
  auto request = std::make_shared<norvo::HttpRequest>();
  request->URL = server.Url("/q");
  request->Schedule();
  // Frames also waits for the workers, so the reply is complete when it returns.
  Frames(1);
  EXPECT_TRUE(request->Done());
  EXPECT_EQ(request->Result(), "queued reply");
}

TEST_F(HttpRequestTest, ShutdownAbortsARequestThatGetsNoAnswer) {
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  server.SetMode(HttpsMode::Stall);
  auto request = std::make_shared<norvo::HttpRequest>();
  request->URL = server.Url("/stalled");
  request->Schedule();
  // Frame is called directly because Frames would wait for a worker that is held by the stalled
  // request.
  norvo::NorvoApp::Frame();
  // The request must have reached the server before Shutdown, so that a running request is aborted
  // and not one still queued.
  ASSERT_TRUE(server.WaitForRequests(1));
  norvo::NorvoApp::Shutdown();  // returns without waiting for the 100-second timeout
  EXPECT_FALSE(request->Done());
  EXPECT_TRUE(request->Exception());
}

TEST_F(HttpRequestTest, HttpSequenceYieldsTheReplyText) {
  server.SetReply(200, "sequence reply");
  auto request = std::make_shared<norvo::HttpRequest>();
  request->URL = server.Url("/s");
  auto seq = std::make_shared<norvo::HttpSequence>(request);
  std::string got;
  while (seq->MoveNext()) {
    // The current value is empty until the reply arrives, so the last non-empty one is kept.
    if (!seq->CurrentValue().empty()) got = seq->CurrentValue();
    // Lets the worker finish between steps, as no frame loop does it here.
    SettleWorkers();
  }
  EXPECT_EQ(got, "sequence reply");
  EXPECT_FALSE(seq->Failed());
}

TEST_F(HttpRequestTest, FileGetRequestWritesTheFileAndReportsProgress) {
  const std::string body(10000, 'z');
  server.SetReply(200, body, "application/octet-stream");
  const std::string target = (folder / "asset.bin").string();
  norvo::FileGetRequest get(server.Url("/asset"), target);
  get.Invoke();
  EXPECT_TRUE(get.Done());
  EXPECT_EQ(get.Progress(), 100);
  std::ifstream in(target, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), body);

  server.SetReply(404, "gone");
  const std::string missing = (folder / "missing.bin").string();
  norvo::FileGetRequest failed(server.Url("/missing"), missing);
  failed.Invoke();
  EXPECT_FALSE(failed.Done());
  // A failed download gives the status name alone, not "NotFoundgone" as HttpRequest would.
  EXPECT_EQ(ErrorText(failed.Exception()), "NotFound");
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Neither the target nor a partial file beside it may remain after a failure.
  EXPECT_FALSE(std::filesystem::exists(missing + ".part"));
}

TEST_F(HttpRequestTest, NetCheckPicksItsSiteByLocaleAndReportsReachability) {
  host->SetSetting(norvo::settings::kNetCheckSiteDefault, server.Url("/default"));
  host->SetSetting(norvo::settings::kNetCheckSiteFa, server.Url("/fa"));
  host->SetSetting(norvo::settings::kNetCheckSiteZh, server.Url("/zh"));
  struct Case {
    const char* locale;
    const char* path;
  };
  // The language part decides, whether a region follows "_" or "-"; a language without its own
  // site, such as en, gets the default one.
  for (const Case& c : {Case{"fa_IR", "/fa"}, Case{"zh-CN", "/zh"}, Case{"en_US.UTF-8", "/default"}}) {
    SCOPED_TRACE(c.locale);
    host->SetLocale(c.locale);
    server.ClearRequests();
    norvo::NetCheckRequest check;
    EXPECT_TRUE(check.InvokeAndGet());
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].path, c.path);
  }
  server.SetReply(503, "");  // any answer shows the network is there
  // The locale is still en_US.UTF-8 from the last case, so this check goes to the default site.
  EXPECT_TRUE(norvo::NetCheckRequest().InvokeAndGet());
  server.SetMode(HttpsMode::Refuse);
  EXPECT_FALSE(norvo::NetCheckRequest().InvokeAndGet());
}

}  // namespace
