// norvo-demo as separate processes: logs left by a run without a collector are delivered by
// the next run.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HttpsFixture.h"

namespace {

using Json = nlohmann::json;
using testing_support::HttpsFixture;
using testing_support::HttpsMode;

// exitCode stays -1 when the command could not be started or did not end normally, so it differs
// from any real exit status.
struct DemoRun {
  int exitCode = -1;
  std::vector<std::string> sent;  // uuids the run printed
};

// Starts the demo through the shell, reads its standard output to the end and then collects the
// exit status.
DemoRun RunDemoAt(const std::string& url, const std::filesystem::path& ca, const std::filesystem::path& dataDir,
                  int logs, const char* seconds) {
  const std::string command = std::string(NORVO_DEMO_PATH) + " --collector " + url + " --ca " + ca.string() +
                              " --data-dir " + dataDir.string() +
                              " --logs " + std::to_string(logs) + " --seconds " + seconds + " 2>/dev/null";
  DemoRun run;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return run;
  char line[256];
  while (std::fgets(line, sizeof(line), out)) {
    std::string text(line);
    // Skips the five characters of "sent " and takes the 36 of a uuid in text form, which also
    // drops the line end.
    if (text.rfind("sent ", 0) == 0) run.sent.push_back(text.substr(5, 36));
  }
  // pclose waits for the process to end. WEXITSTATUS has a meaning only after a normal exit, hence
  // the check with WIFEXITED.
  const int status = ::pclose(out);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

DemoRun RunDemo(const HttpsFixture& server, const std::filesystem::path& dataDir, int logs, const char* seconds) {
  return RunDemoAt(server.Url(""), HttpsFixture::CaFile(), dataDir, logs, seconds);
}

// Binding with port 0 lets the kernel choose a free port; getsockname then reads the choice back,
// in network byte order.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(s);
  return ntohs(addr.sin_port);
}

// Returns an empty text if the file does not exist yet, which lets a caller poll for output before
// it has been written.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Unpacks three layers: the body is an array of strings, each string is a JSON object, and its
// data field is again JSON text that holds the uuid. Requests to other paths are skipped, and the
// order of arrival is kept.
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

// The three runs share one data directory, which is the only link between them.
TEST(DemoProcessTest, LogsStoredWithTheCollectorDownAreDeliveredByTheNextRun) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("norvo-demo-" + std::to_string(::getpid()));
  // Process ids are reused, so a directory of an earlier run may still be there.
  std::filesystem::remove_all(dataDir);
  HttpsFixture server(HttpsMode::Refuse);

  // The run must exit with 0 even though no log could be delivered.
  const DemoRun first = RunDemo(server, dataDir, 6, "0.3");
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(first.sent.size(), 6u);

  server.SetMode(HttpsMode::Normal);
  server.SetReply(200, R"({"successCount":6,"failCount":0,"errors":[]})");
  // Asks for 0 new logs, so whatever arrives must come from the first run's store.
  const DemoRun second = RunDemo(server, dataDir, 0, "2");
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_TRUE(second.sent.empty());
  // Compares whole lists, so order counts too and a log delivered twice would fail.
  EXPECT_EQ(BatchUuids(server), first.sent);

  // Delivered once: a third run has nothing left to send.
  server.ClearRequests();
  const DemoRun third = RunDemo(server, dataDir, 0, "0.5");
  ASSERT_EQ(third.exitCode, 0);
  EXPECT_TRUE(BatchUuids(server).empty());
  std::filesystem::remove_all(dataDir);
}

TEST(DemoProcessTest, LocalCollectorStoresEveryLogOfTheDemoOnce) {
  const auto root = std::filesystem::temp_directory_path() / ("norvo-collector-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  const int port = FreePort();
  const auto output = root / "collector.out";
  const pid_t collector = ::fork();
  ASSERT_GE(collector, 0);
  // The child sends its standard output to the file before execl, since the redirection survives
  // the exec. execl returns only on failure; _Exit then ends the child without running the test
  // program's exit handlers or carrying on as a second test run.
  if (collector == 0) {
    // Named variables keep the text alive while execl reads the pointers from c_str().
    const std::string portText = std::to_string(port);
    const std::string dir = (root / "data").string();
    std::freopen(output.c_str(), "w", stdout);
    ::execl(COLLECTOR_PATH, COLLECTOR_PATH, "--port", portText.c_str(), "--dir", dir.c_str(), nullptr);
    std::_Exit(127);
  }
  // The collector prints "started" once its port is bound.
  while (ReadFile(output).find("started") == std::string::npos) {
    // With WNOHANG, waitpid gives 0 while the collector is running. Any other result ends the
    // wait, so a collector that dies early does not leave the loop spinning.
    ASSERT_EQ(::waitpid(collector, nullptr, WNOHANG), 0) << ReadFile(output);
    std::this_thread::yield();
  }
  const std::string url = "https://127.0.0.1:" + std::to_string(port);
  // The test itself creates only root, so ca.pem in the data directory has to come from the
  // collector; the demo may therefore start only once the collector is up.
  const DemoRun run = RunDemoAt(url, root / "data" / "ca.pem", root / "demo", 30, "1.5");
  ::kill(collector, SIGTERM);
  ::waitpid(collector, nullptr, 0);
  // The checks come after the collector has been stopped, so a failed ASSERT leaves no process
  // behind.
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.sent.size(), 30u);
  // Read after waitpid, when the collector has written its closing line.
  const std::string text = ReadFile(output);
  // 30 batch records and the session log of the quit.
  EXPECT_NE(text.find("30 logs on /batch/event-log-v2 - 30 records stored, 0 duplicate uuids"), std::string::npos) << text;
  // 30 + 1 = 31 records.
  EXPECT_NE(text.find("stopped - 31 records stored, 0 duplicate uuids"), std::string::npos) << text;
  std::filesystem::remove_all(root);
}

TEST(DemoProcessTest, BadCommandLineExitsWithUsage) {
  HttpsFixture server;
  // The shell treats 2> as a redirection, so --logs reaches the demo without a value.
  const std::string command = std::string(NORVO_DEMO_PATH) + " --logs 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
