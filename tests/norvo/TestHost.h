// A host for the publisher SDK that a test drives by hand: a temporary data folder, a clock the
// test moves, settings it sets, and every console line recorded.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norvo/NorvoHost.h"

namespace norvo_test {

class TestHost : public norvo::NorvoHost {
 public:
  struct Line {
    norvo::NLogLevel level;
    std::string text;
  };

  explicit TestHost(std::filesystem::path dataFolder);

  std::string PersistentDataPath() override { return dataFolder.string(); }
  norvo::NDeviceFacts DeviceFacts() override;
  std::string SystemLocale() override;
  std::optional<std::string> Setting(std::string_view key) override;
  void DebugConsole(norvo::NLogLevel level, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  void ShowView(const norvo::NSimpleView& view) override;
  void HideView(const std::string&) override {}
  std::optional<std::string> LoadTextResource(const std::string& name) override;
  int64_t NowMillis() override { return now.load(); }

  void SetNow(int64_t millis) { now.store(millis); }
  void Advance(int64_t millis) { now.fetch_add(millis); }
  void SetSetting(const std::string& key, std::string value);
  void SetFacts(norvo::NDeviceFacts f);
  void SetLocale(std::string l);

  std::vector<Line> Lines() const;
  /// Lines containing `text`.
  size_t Count(const std::string& text) const;
  /// Lines at `level` containing `text`.
  size_t Count(const std::string& text, norvo::NLogLevel level) const;
  /// Every line, one per row, for failure messages.
  std::string Dump() const;

  const std::filesystem::path dataFolder;

 private:
  mutable std::mutex stateLock;  // guards everything below
  std::map<std::string, std::string, std::less<>> settings;
  norvo::NDeviceFacts facts;
  std::string locale = "en_US.UTF-8";
  std::vector<Line> lines;
  std::atomic<int64_t> now{1'700'000'000'000};
};

/// One SDK life per test: a fresh data folder and host, shut down after the test.
class SdkTest : public testing::Test {
 protected:
  SdkTest();
  ~SdkTest() override;

  /// Runs the three load phases.
  void Start();
  /// Steps `n` SDK frames, letting the workers finish what each frame started.
  void Frames(int n);
  /// Waits until the workers are idle.
  void SettleWorkers();
  /// Quits and shuts the SDK down, then starts a new life on the same folder (a relaunch).
  void Relaunch();

  std::filesystem::path folder;
  std::unique_ptr<TestHost> host;
};

}  // namespace norvo_test
