// A fresh SDK state per test for the log model: empty data pool and configuration, a fixed
// clock and device, captured SDK log lines and a recording transport.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norvo/abtest/NConfigRepo.h"
#include "norvo/abtest/NorvoConfig.h"
#include "norvo/analytics/NLogOutlet.h"
#include "norvo/analytics/NSessionFacts.h"
#include "norvo/analytics/detail/Core.h"

namespace norvo_test {

/// Records what the transport would have queued.
class RecordingOutlet : public norvo::NLogOutlet {
 public:
  void Enqueue(std::shared_ptr<norvo::IDataLog> log) override {
    std::lock_guard guard(lock);
    main.push_back(std::move(log));
  }
  void EnqueueTest(std::shared_ptr<norvo::IDataLog> log) override {
    std::lock_guard guard(lock);
    test.push_back(std::move(log));
  }
  bool TestingOn() const override { return testing; }

  std::vector<std::shared_ptr<norvo::IDataLog>> Main() const {
    std::lock_guard guard(lock);
    return main;
  }
  std::vector<std::shared_ptr<norvo::IDataLog>> Test() const {
    std::lock_guard guard(lock);
    return test;
  }
  bool testing = false;

 private:
  mutable std::mutex lock;  // guards main and test
  std::vector<std::shared_ptr<norvo::IDataLog>> main;
  std::vector<std::shared_ptr<norvo::IDataLog>> test;
};

struct LoggedLine {
  norvo::NLogLevel level;
  std::string text;
};

class LogFixture : public ::testing::Test {
 protected:
  // 2026-03-10 20:00:00 UTC: already the 11th east of UTC+4.
  static constexpr int64_t kNow = 1773172800000;

  void SetUp() override {
    ResetStore();
    norvo::NTime::SetClockForSeam([this] { return now.load(); });
    norvo::NorvoLogBase::SetSinkForSeam([this](norvo::NLogLevel level, const std::string& text) {
      std::lock_guard guard(linesLock);
      lines.push_back({level, text});
    });
    norvo::NDeviceInfoRepo::SetForSeam({"com.vexa.game", "android", "1.4.0", "Pixel", "dev-42", "Android OS 14",
                                        "Pixel 8", 1080, 2400, 420.f, "Adreno", "ARM64", "English", ""});
    norvo::NSessionFacts::SetSource({nullptr, [] { return std::string("session-uid"); }, nullptr});
    outlet = std::make_shared<RecordingOutlet>();
    norvo::NLogOutlet::TakeHeld();
    norvo::NLogOutlet::Attach(outlet);
  }

  void TearDown() override {
    norvo::NLogOutlet::Attach(nullptr);
    norvo::NorvoLogBase::SetSinkForSeam(nullptr);
    norvo::NTime::SetClockForSeam(nullptr);
    norvo::NSessionFacts::SetSource({});
  }

  /// Forgets every stored value and the loaded configuration: a fresh install.
  static void ResetStore() {
    norvo::NDataPool::Instance().ClearForSeam();
    norvo::NConfigRepo::Reset();
    norvo::NorvoConfig::Reset();
  }

  /// Lines at `level` whose text contains `part`.
  size_t Count(norvo::NLogLevel level, const std::string& part) const {
    std::lock_guard guard(linesLock);
    size_t n = 0;
    for (const auto& l : lines) n += l.level == level && l.text.find(part) != std::string::npos;
    return n;
  }
  std::vector<LoggedLine> Lines() const {
    std::lock_guard guard(linesLock);
    return lines;
  }
  /// Stores `answer` as the configuration of an earlier launch.
  static void StoreAnswer(const nlohmann::ordered_json& answer) {
    norvo::NDataPool::Instance().Save(norvo::NConfigRepo::kKey, answer);
    norvo::NConfigRepo::Reset();
    norvo::NorvoConfig::Reset();
  }

  std::atomic<int64_t> now{kNow};
  std::shared_ptr<RecordingOutlet> outlet;

 private:
  mutable std::mutex linesLock;  // guards lines
  std::vector<LoggedLine> lines;
};

}  // namespace norvo_test
