// norvo-demo as separate processes: logs left by a run without a collector are delivered by
// the next run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HttpsFixture.h"

namespace {

using Json = nlohmann::json;
using testing_support::HttpsFixture;
using testing_support::HttpsMode;

struct DemoRun {
  int exitCode = -1;
  std::vector<std::string> sent;  // uuids the run printed
};

DemoRun RunDemo(const HttpsFixture& server, const std::filesystem::path& dataDir, int logs, const char* seconds) {
  const std::string command = std::string(NORVO_DEMO_PATH) + " --collector " + server.Url("") + " --ca " +
                              HttpsFixture::CaFile().string() + " --data-dir " + dataDir.string() +
                              " --logs " + std::to_string(logs) + " --seconds " + seconds + " 2>/dev/null";
  DemoRun run;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return run;
  char line[256];
  while (std::fgets(line, sizeof(line), out)) {
    std::string text(line);
    if (text.rfind("sent ", 0) == 0) run.sent.push_back(text.substr(5, 36));
  }
  const int status = ::pclose(out);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> BatchUuids(const HttpsFixture& server) {
  std::vector<std::string> out;
  for (const auto& request : server.Requests()) {
    if (request.path != "/batch/event-log-v2") continue;
    for (const auto& envelope : Json::parse(request.body)) {
      const auto single = Json::parse(envelope.get<std::string>());
      out.push_back(Json::parse(single.at("data").get<std::string>()).value("uuid", ""));
    }
  }
  return out;
}

TEST(DemoProcessTest, LogsStoredWithTheCollectorDownAreDeliveredByTheNextRun) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("norvo-demo-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  HttpsFixture server(HttpsMode::Refuse);

  const DemoRun first = RunDemo(server, dataDir, 6, "0.3");
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(first.sent.size(), 6u);

  server.SetMode(HttpsMode::Normal);
  server.SetReply(200, R"({"successCount":6,"failCount":0,"errors":[]})");
  const DemoRun second = RunDemo(server, dataDir, 0, "2");
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_TRUE(second.sent.empty());
  EXPECT_EQ(BatchUuids(server), first.sent);

  // Delivered once: a third run has nothing left to send.
  server.ClearRequests();
  const DemoRun third = RunDemo(server, dataDir, 0, "0.5");
  ASSERT_EQ(third.exitCode, 0);
  EXPECT_TRUE(BatchUuids(server).empty());
  std::filesystem::remove_all(dataDir);
}

TEST(DemoProcessTest, BadCommandLineExitsWithUsage) {
  HttpsFixture server;
  const std::string command = std::string(NORVO_DEMO_PATH) + " --logs 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
