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
#include "tests/norvo/TestHost.h"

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

/// A fresh SDK life (data folder, host, clock) per test, with the log model's own state reset
/// and a recording transport attached. The SDK is not started: no start-up step runs.
class LogFixture : public SdkTest {
 protected:
  // 2026-03-10 20:00:00 UTC: already the 11th east of UTC+4.
  static constexpr int64_t kNow = 1773172800000;

  void SetUp() override {
    host->SetNow(kNow);
    ResetStore();
    norvo::NSessionFacts::SetSource({nullptr, [] { return std::string("session-uid"); }, nullptr});
    outlet = std::make_shared<RecordingOutlet>();
    norvo::NLogOutlet::TakeHeld();
    norvo::NLogOutlet::Attach(outlet);
  }

  void TearDown() override {
    norvo::NLogOutlet::Attach(nullptr);
    norvo::NSessionFacts::SetSource({});
    norvo::NConfigRepo::Reset();
    norvo::NorvoConfig::Reset();
  }

  /// Forgets every stored value and the loaded configuration: a fresh install.
  static void ResetStore() {
    norvo::NDataPool::Instance().Cache().Clear();
    norvo::NPlayerInfoRepo::Reset();
    norvo::NConfigRepo::Reset();
    norvo::NorvoConfig::Reset();
  }

  /// Lines at `level` whose text contains `part`.
  size_t Count(norvo::NLogLevel level, const std::string& part) const { return host->Count(part, level); }
  std::vector<TestHost::Line> Lines() const { return host->Lines(); }
  void Advance(int64_t millis) { host->Advance(millis); }
  int64_t Now() const { return host->NowMillis(); }

  /// Stores `answer` as the configuration of an earlier launch.
  static void StoreAnswer(const nlohmann::ordered_json& answer) {
    norvo::NDataPool::Instance().Save(norvo::NConfigRepo::kKey, answer);
    norvo::NConfigRepo::Reset();
    norvo::NorvoConfig::Reset();
  }

  std::shared_ptr<RecordingOutlet> outlet;
};

}  // namespace norvo_test
