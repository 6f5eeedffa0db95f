// The loopback HTTPS fixture itself: it records what arrives, answers what it is told, and its
// certificate is trusted only through its own CA.
#include <gtest/gtest.h>

#include <httplib.h>

#include "tests/support/HttpsFixture.h"

using testing_support::HttpsFixture;
using testing_support::HttpsMode;

namespace {

// Drives the loopback server with a real TLS client to check the behaviour other network tests
// rely on. The CA file given to the client decides whether the handshake succeeds, and keep-alive
// is off, so every request opens its own connection. Tests choose a mode and replies, send, then
// read what the server recorded. Get blocks, so a test that must act in the middle of a request
// does it from a second thread.
std::unique_ptr<httplib::SSLClient> ClientFor(const HttpsFixture& server, const std::filesystem::path& ca) {
  auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server.Port());
  client->set_ca_cert_path(ca.c_str());
  client->enable_server_certificate_verification(true);
  client->set_keep_alive(false);
  return client;
}

}  // namespace

TEST(HttpsFixture, RecordsTheRequestAndAnswersTheChosenStatusAndBody) {
  HttpsFixture server;
  server.SetReply(503, "busy", "text/plain");
  auto client = ClientFor(server, HttpsFixture::CaFile());
  // Path and query go out as one string; the fixture records them separately, split at the
  // question mark.
  auto result = client->Post("/collect?x=1", {{"X-Probe", "7"}}, "payload", "application/json");
  ASSERT_TRUE(result) << httplib::to_string(result.error());
  EXPECT_EQ(result->status, 503);
  EXPECT_EQ(result->body, "busy");
  ASSERT_EQ(server.RequestCount(), 1u);
  const auto request = server.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/collect");
  EXPECT_EQ(request.query, "x=1");
  // Sent as X-Probe and looked up in lower case: header names match regardless of case.
  EXPECT_EQ(request.Header("x-probe"), "7");
  EXPECT_EQ(request.body, "payload");
}

TEST(HttpsFixture, QueuedRepliesComeFirstThenTheDefault) {
  HttpsFixture server;
  server.SetReply(200, "default");
  testing_support::HttpsReply first;
  first.status = 500;
  first.body = "first";
  // A queued reply serves one request and is then used up, so the second Get falls back to the
  // default.
  server.QueueReply(first);
  auto client = ClientFor(server, HttpsFixture::CaFile());
  auto a = client->Get("/");
  auto b = client->Get("/");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->status, 500);
  EXPECT_EQ(b->body, "default");
}

TEST(HttpsFixture, CertificateIsRefusedUnderAnotherCa) {
  HttpsFixture server;
  auto client = ClientFor(server, HttpsFixture::OtherCaFile());
  auto result = client->Get("/");
  EXPECT_FALSE(result);
  // The handshake fails before any HTTP is sent, so nothing is recorded.
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(HttpsFixture, RefuseModeLeavesNothingListeningAndCanComeBack) {
  HttpsFixture server(HttpsMode::Refuse);
  auto client = ClientFor(server, HttpsFixture::CaFile());
  auto refused = client->Get("/");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), httplib::Error::Connection);
  server.SetMode(HttpsMode::Normal);
  // The same client is reused, so the fixture must come back on the port it had when the client
  // was made.
  auto answered = client->Get("/");
  ASSERT_TRUE(answered) << httplib::to_string(answered.error());
  EXPECT_EQ(answered->status, 200);
}

TEST(HttpsFixture, SlowBodyMovesOnlyWhenAllowed) {
  HttpsFixture server(HttpsMode::Slow);
  // Ten bytes in chunks of 4 go out as 4, 4 and 2.
  server.SetChunkBytes(4);
  server.SetReply(200, "abcdefghij");
  auto client = ClientFor(server, HttpsFixture::CaFile());
  std::thread releaser([&] {
    // The first chunk leaves without permission. The count is still exactly 4 afterwards because
    // the rest is held until AllowAllChunks.
    ASSERT_TRUE(server.WaitForSlowBytes(4));
    EXPECT_EQ(server.SlowBytesSent(), 4u);
    server.AllowAllChunks();
  });
  auto result = client->Get("/");
  // Joined before any assertion can return, since destroying a joinable std::thread ends the
  // process.
  releaser.join();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, "abcdefghij");
}

TEST(HttpsFixture, StalledRequestEndsWhenTheFixtureStops) {
  HttpsFixture server(HttpsMode::Stall);
  auto client = ClientFor(server, HttpsFixture::CaFile());
  std::thread stopper([&] {
    ASSERT_TRUE(server.WaitForRequests(1));
    server.Stop();
  });
  auto result = client->Get("/");
  stopper.join();
  // Stopping may either cut the connection or answer 503. What matters is that Get returns at all.
  EXPECT_TRUE(!result || result->status == 503);
}
