// The hand-driven SDK host.
#include "tests/norvo/TestHost.h"

#include <unistd.h>

#include <atomic>

#include "norvo/NorvoApp.h"
#include "norvo/action/NAction.h"

namespace norvo_test {

// Stands in for the device: it answers the SDK from facts, settings and a locale that the test
// sets, and records each console line. These are guarded by one lock and handed out as copies,
// because SDK threads may use the host while the test changes it. SdkTest ties this to one SDK
// life: folder, host and Attach first, then Start and Frames, and at the end Shutdown before the
// folder goes. Relaunch begins a second life on the same folder.
TestHost::TestHost(std::filesystem::path dataFolder) : dataFolder(std::move(dataFolder)) {
  // The capitals in these facts let tests see that the SDK lower-cases them.
  facts.packageName = "Com.Vexa.Escape";
  facts.productName = "Vexa";
  facts.appVersion = "1.4.0";
  facts.deviceName = "Test-Box";
  facts.deviceOs = "Linux 6.1";
  facts.deviceModel = "PC-Model";
  facts.deviceType = "Desktop";
  facts.screenWidth = 1280;
  facts.screenHeight = 720;
  facts.screenDpi = 96;
  facts.gpuName = "Null GPU";
  facts.graphicsApi = "Null";
  facts.cpu = "Test CPU";
  facts.deviceUniqueId = "machine-id-0123456789";
}

norvo::NDeviceFacts TestHost::DeviceFacts() {
  std::lock_guard guard(stateLock);
  return facts;
}

std::string TestHost::SystemLocale() {
  std::lock_guard guard(stateLock);
  return locale;
}

std::optional<std::string> TestHost::Setting(std::string_view key) {
  std::lock_guard guard(stateLock);
  // The map's transparent comparator finds a string_view without building a string.
  auto it = settings.find(key);
  // An unset key gives no value, while a key set to "" gives an empty string.
  if (it == settings.end()) return std::nullopt;
  return it->second;
}

void TestHost::DebugConsole(norvo::NLogLevel level, const std::string& text) {
  std::lock_guard guard(stateLock);
  lines.push_back({level, text});
}

void TestHost::OpenUrl(const std::string&) {}
void TestHost::ShowView(const norvo::NSimpleView&) {}
std::optional<std::string> TestHost::LoadTextResource(const std::string&) { return std::nullopt; }

void TestHost::SetSetting(const std::string& key, std::string value) {
  std::lock_guard guard(stateLock);
  settings[key] = std::move(value);
}

void TestHost::SetFacts(norvo::NDeviceFacts f) {
  std::lock_guard guard(stateLock);
  facts = std::move(f);
}

void TestHost::SetLocale(std::string l) {
  std::lock_guard guard(stateLock);
  locale = std::move(l);
}

std::vector<TestHost::Line> TestHost::Lines() const {
  std::lock_guard guard(stateLock);
  return lines;
}

size_t TestHost::Count(const std::string& text) const {
  size_t n = 0;
  // Lines takes the lock and returns a copy; taking the lock here as well would deadlock, as
  // std::mutex is not recursive. A line that holds the text twice counts once.
  for (const auto& line : Lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

size_t TestHost::Count(const std::string& text, norvo::NLogLevel level) const {
  size_t n = 0;
  for (const auto& line : Lines()) n += line.level == level && line.text.find(text) != std::string::npos;
  return n;
}

std::string TestHost::Dump() const {
  std::string out;
  for (const auto& line : Lines()) out += line.text + "\n";
  return out;
}

SdkTest::SdkTest() {
  static std::atomic<int> serial{0};
  // The process id separates test programs running at once, the serial the tests within one.
  folder = std::filesystem::temp_directory_path() /
           ("norvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1)));
  // Clears what an earlier process with the same id may have left behind.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  host = std::make_unique<TestHost>(folder);
  norvo::NorvoApp::Attach(*host);
}

SdkTest::~SdkTest() {
  // Must come first: the host and the folder are still there while the SDK shuts down.
  norvo::NorvoApp::Shutdown();
  std::error_code ec;
  // The error_code form does not report failure by throwing, which matters in a destructor.
  std::filesystem::remove_all(folder, ec);
}

void SdkTest::Start() {
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeSplash);
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::BeforeFirstScene);
  norvo::NorvoApp::RunLoadPhase(norvo::NLoadPhase::AfterFirstScene);
}

void SdkTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    norvo::NorvoApp::Frame();
    // Each frame sees the finished work of the one before. This blocks for as long as a worker is
    // held, so a stalled request needs Frame instead.
    SettleWorkers();
  }
}

void SdkTest::SettleWorkers() { norvo::NAction::Pool().WaitIdle(); }

void SdkTest::Relaunch() {
  norvo::NorvoApp::Quit();
  norvo::NorvoApp::Shutdown();
  // Read before the old host is replaced, or the clock would fall back to its initial value.
  const int64_t now = host->NowMillis();
  auto next = std::make_unique<TestHost>(folder);
  next->SetNow(now);
  // Destroys the old host, so the SDK must be shut down by now. Settings, facts, locale and
  // recorded lines do not carry over.
  host = std::move(next);
  norvo::NorvoApp::Attach(*host);
}

}  // namespace norvo_test
