// The real game's start-up with the remote configuration served over HTTPS (or not at all), the
// analytics file it writes, and the level events of an autoplay run past the first checkpoint.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/VexaProcess.h"
#include "tests/support/HttpsFixture.h"

namespace {

using testing_support::HttpsFixture;
using testing_support::HttpsMode;
using testing_support::HttpsReply;
using vexa_test::Count;
using vexa_test::FreshDir;
using vexa_test::ProcessResult;
using vexa_test::RunVexa;

// Runs the vexa binary against a local HTTPS server and checks what the remote configuration and
// the analytics leave in the log and on disk. The HttpsFixture is created first, since its address
// goes into the environment text that Env builds and RunVexa puts before the command. ServeConfig
// gives the server its answers, while a refusing fixture plays a server that is down. Once the
// process has ended, Count tallies log lines and ReadFile loads analytics.jsonl; a file that can't
// be opened reads as empty, so a count in it is 0.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The game pointed at `server` for its remote configuration, the SDK at a closed port.
std::string Env(const HttpsFixture& server) {
  // The text starts with env, so the variables hold for the child process alone and the test's own
  // environment stays as it was.
  return "env VEXA_NET_CA_FILE=" + HttpsFixture::CaFile().string() + " VEXA_REMOTE_CONFIG_ADDRESS=" +
         server.Url("/remote-config") +
         " VEXA_NORVO_COLLECTOR_ENDPOINT=https://127.0.0.1:1"
         " VEXA_NORVO_AB_TEST_ENDPOINT=https://127.0.0.1:1";
}

// Answers the configuration path with a single key, which is the 1 in the log line "values copied
// (1 from the server)"; other paths get an empty JSON object.
void ServeConfig(HttpsFixture& server) {
  server.SetHandler([](const testing_support::RecordedRequest& r) {
    HttpsReply reply;
    reply.body = r.path == "/remote-config" ? R"({"cf_inter_time_delay_inter": 20})" : "{}";
    return reply;
  });
}

TEST(TrackingRun, FetchedConfigurationIsCopiedAndTheFirstStartSetsItsPropertiesOnce) {
  HttpsFixture server;
  ServeConfig(server);
  const std::string data = FreshDir("tracking-run") + "/data";
  const ProcessResult first = RunVexa("--headless --seconds 12 --data-dir " + data, Env(server));
  ASSERT_EQ(first.exitCode, 0) << first.All();
  EXPECT_EQ(Count(first.All(), "remote config: values copied (1 from the server)"), 1u) << first.All();
  EXPECT_EQ(Count(first.All(), "analytics: ready"), 1u);
  const std::string analytics = ReadFile(data + "/analytics.jsonl");
  for (const char* property : {R"("kind":"userProperty","name":"level","parameters":[{"name":"value","type":"string","value":"1"}])",
                               R"("kind":"userProperty","name":"retent_type","parameters":[{"name":"value","type":"string","value":"0"}])",
                               R"("kind":"userProperty","name":"days_played","parameters":[{"name":"value","type":"string","value":"1"}])"}) {
    EXPECT_EQ(Count(analytics, property), 1u) << property << "\n" << analytics;
  }
  const ProcessResult second = RunVexa("--headless --seconds 12 --data-dir " + data, Env(server));
  ASSERT_EQ(second.exitCode, 0) << second.All();
  // Counted after both runs on one folder: the three properties of the first start and nothing
  // added by the second.
  EXPECT_EQ(Count(ReadFile(data + "/analytics.jsonl"), R"("kind":"userProperty")"), 3u) << "the same day adds none";
}

TEST(TrackingRun, AStoppedServerGivesUpAfterThreeFetches) {
  HttpsFixture server(HttpsMode::Refuse);
  const ProcessResult r = RunVexa("--headless --seconds 12 --data-dir " + FreshDir("tracking-refused") + "/data", Env(server));
  ASSERT_EQ(r.exitCode, 0) << r.All();
  const std::string out = r.All();
  const size_t third = out.find("remote config: fetch failed (3 of 3)");
  ASSERT_NE(third, std::string::npos) << out;
  // The search begins at the third failure, so a line about giving up that came earlier would not
  // count.
  EXPECT_NE(out.find("remote config: gave up after 3 failed fetches", third), std::string::npos) << out;
  EXPECT_EQ(Count(out, "remote config: fetch failed"), 3u);
}

TEST(TrackingRun, AutoplayPastTheFirstCheckpointRecordsItsLevelEvents) {
  HttpsFixture server;
  ServeConfig(server);
  const std::string data = FreshDir("tracking-autoplay") + "/data";
  // The level's run cut short past checkpoint 1 (at about 50 s, after the first zone's retry): it
  // ends unfinished, with exit 1.
  const ProcessResult r = RunVexa("--headless --seed 1 --autoplay --seconds 70 --data-dir " + data, Env(server));
  ASSERT_EQ(r.exitCode, 1) << r.All();
  // An assertion, so that the analytics are judged only for a run that did reach the checkpoint.
  ASSERT_EQ(Count(r.All(), "checkpoint 1 reached"), 1u) << r.All();
  const std::string analytics = ReadFile(data + "/analytics.jsonl");
  EXPECT_EQ(Count(analytics, R"("kind":"event","name":"checkpoint_level_1")"), 1u) << analytics;
  // At least one, so a run that starts the level more than once passes too.
  EXPECT_GE(Count(analytics, R"("kind":"event","name":"level_start")"), 1u) << analytics;
}

}  // namespace
