// The SDK's log queue as a test sees it: each ad log as "Reward Button_Jetpack level=3".
#pragma once

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NLogOutlet.h"

namespace testing_support {

class AdLogSpy : public norvo::NLogOutlet {
 public:
  void Enqueue(std::shared_ptr<norvo::IDataLog> log) override {
    if (auto ad = std::dynamic_pointer_cast<norvo::NAdLog>(log)) {
      std::lock_guard guard(lock);
      logs.push_back(fmt::format("{} {} level={}", norvo::AdTypeName(ad->type), ad->adWhere, ad->currentLevel.value_or(-1)));
    }
  }
  void EnqueueTest(std::shared_ptr<norvo::IDataLog>) override {}
  bool TestingOn() const override { return false; }
  std::vector<std::string> Logs() const {
    std::lock_guard guard(lock);
    return logs;
  }
  void Clear() {
    std::lock_guard guard(lock);
    logs.clear();
  }

  /// Takes the SDK's queue for the life of the returned spy.
  static std::shared_ptr<AdLogSpy> Attach() {
    norvo::NLogOutlet::TakeHeld();
    auto spy = std::make_shared<AdLogSpy>();
    norvo::NLogOutlet::Attach(spy);
    return spy;
  }

 private:
  mutable std::mutex lock;  // guards logs
  std::vector<std::string> logs;
};

}  // namespace testing_support
