// A small program that starts the SDK with a data folder and settings from its command line,
// sends some logs of mixed kinds, drives frames for a while and quits through game stop.
//
//   norvo-demo --collector https://127.0.0.1:8443 --ca ca.pem --data-dir /tmp/demo --logs 10 --seconds 3
//
// Each sent log's uuid is printed as "sent <uuid>", so a run can be checked against a collector.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "norvo/NorvoApp.h"
#include "norvo/NorvoHost.h"
#include "norvo/NorvoSettings.h"
#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/analytics/NRetentionLog.h"
#include "norvo/core/NTime.h"
#include "norvo/transport/NorvoTransport.h"

namespace {

// Runs the SDK from a console program, with DemoHost standing in for a game: it answers device
// questions with fixed facts, serves settings from a map and writes the SDK's console lines to
// stderr. The main function parses the options into that host, attaches it, runs the load phases
// and starts the transport before sending logs. It then calls Frame until the time is up, and ends
// with Quit, the transport's Reset and Shutdown, in that order.
class DemoHost : public norvo::NorvoHost {
 public:
  std::filesystem::path dataDir;
  std::map<std::string, std::string, std::less<>> settings;

  std::string PersistentDataPath() override { return dataDir.string(); }
  norvo::NDeviceFacts DeviceFacts() override {
    norvo::NDeviceFacts facts;
    facts.packageName = "com.vexa.norvodemo";
    facts.productName = "norvo-demo";
    facts.appVersion = "1.0.0";
    facts.deviceName = "demo";
    facts.deviceOs = "Linux";
    facts.deviceModel = "PC";
    facts.deviceType = "Desktop";
    facts.screenWidth = 1280;
    facts.screenHeight = 720;
    facts.screenDpi = 96;
    facts.gpuName = "null";
    facts.graphicsApi = "Null";
    facts.cpu = "unknown";
    facts.deviceUniqueId = "norvo-demo-device";
    return facts;
  }
  std::string SystemLocale() override { return "en_US.UTF-8"; }
  std::optional<std::string> Setting(std::string_view key) override {
    auto it = settings.find(key);
    // A key that was not set gives nullopt, which stays distinct from a key set to an empty text.
    if (it == settings.end()) return std::nullopt;
    return it->second;
  }
  void DebugConsole(norvo::NLogLevel, const std::string& text) override { std::cerr << text << "\n"; }
  void OpenUrl(const std::string&) override {}
  void ShowView(const norvo::NSimpleView&) override {}
  void HideView(const std::string&) override {}
  std::optional<std::string> LoadTextResource(const std::string&) override { return std::nullopt; }
};

// Returns the exit code 2, so that main can report the problem and leave in one statement.
int Usage(const char* why) {
  std::cerr << "norvo-demo: " << why << "\n"
            << "usage: norvo-demo --collector URL --ca FILE --data-dir DIR --logs N --seconds S\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  DemoHost host;
  long logs = 10;
  double seconds = 3;
  std::string collector;
  std::string ca;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options come in pairs of name and value, so a name in last place is refused here, before the
    // name itself is looked at.
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    const std::string value = argv[++i];
    try {
      if (arg == "--collector") collector = value;
      else if (arg == "--ca") ca = value;
      else if (arg == "--data-dir") host.dataDir = value;
      else if (arg == "--logs") logs = std::stol(value);
      else if (arg == "--seconds") seconds = std::stod(value);
      else return Usage(("unknown option " + arg).c_str());
    } catch (const std::exception&) {
      // Reached when std::stol or std::stod finds no number or one out of range.
      return Usage(("bad value for " + arg).c_str());
    }
  }
  if (collector.empty()) return Usage("--collector is required");
  if (host.dataDir.empty()) return Usage("--data-dir is required");
  if (logs < 0 || seconds < 0) return Usage("--logs and --seconds must not be negative");
  std::error_code ec;
  // A folder that exists already is not an error, so repeated runs can share one data folder.
  std::filesystem::create_directories(host.dataDir, ec);
  if (ec) return Usage(("cannot make the data folder: " + ec.message()).c_str());

  // Filled in before Attach, so the settings are in place by the time the SDK can ask the host for
  // them.
  host.settings[norvo::settings::kCollectorEndpoint] = collector;
  if (!ca.empty()) host.settings[norvo::settings::kHttpCaFile] = ca;

  norvo::NorvoApp::Attach(host);
  // The initialisation sequence (network check, configuration request) is left out: the demo
  // is about the log transport.
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeSplash);
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
  norvo::NorvoTransport::Init();

  for (long i = 0; i < logs; ++i) {
    // The index picks the kind in turn: with the default of 10 logs, 0, 3, 6 and 9 are event logs,
    // 1, 4 and 7 ad logs, and 2, 5 and 8 retention logs.
    switch (i % 3) {
      case 0: {
        norvo::NEventLog log("demo_event", nlohmann::ordered_json{{"index", i}});
        std::cout << "sent " << log.uuid << "\n";
        log.Send();
        break;
      }
      case 1: {
        norvo::NAdLog log(norvo::AdType::Interstitial, "demo_menu", static_cast<int32_t>(i));
        std::cout << "sent " << log.uuid << "\n";
        log.Send();
        break;
      }
      default: {
        norvo::NRetentionLog log(norvo::NDateTime::Local(norvo::NTime::CurrentTimeMillis()));
        std::cout << "sent " << log.uuid << "\n";
        log.Send();
        break;
      }
    }
  }
  // Pushes the printed uuids out before the frame loop, so a reader of the output has them even if
  // the run is cut short.
  std::cout.flush();

  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested after the body, so even a run of 0 seconds gets one frame.
  do {
    norvo::NorvoApp::Frame();
    // Sleeps at least 16 ms per turn, so the default 3 seconds give at most 188 frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  } while (std::chrono::steady_clock::now() < end);

  norvo::NorvoApp::Quit();
  norvo::NorvoTransport::Reset();
  norvo::NorvoApp::Shutdown();
  return 0;
}
