// A headless world with the stand-in SDKs, a data folder of its own (the stored consent answer),
// a screen to click on, and listeners that record every report with the thread it came on.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/DataFolder.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/detail/SdkRuntime.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempFolder.h"

namespace standin_test {

constexpr const char* kKey = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_abcdefghijklmnopqrstuv";
constexpr const char* kUnit = "0123456789abcdef";
constexpr const char* kOtherUnit = "fedcba9876543210";

/// Lines in the order they came, with the threads they came on.
class Journal {
 public:
  void Add(std::string what) {
    std::lock_guard guard(lock);
    lines.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Lines() const {
    std::lock_guard guard(lock);
    return lines;
  }
  void Clear() {
    std::lock_guard guard(lock);
    lines.clear();
    threads.clear();
  }
  bool NoneOn(std::thread::id id) const {
    std::lock_guard guard(lock);
    for (std::thread::id t : threads) {
      if (t == id) return false;
    }
    return !threads.empty();
  }

 private:
  mutable std::mutex lock;  // guards lines and threads
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;
};

class StandInFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::SetDataFolder(data.path);
    engine::StoredSettings::CloseGlobal();
    engine::UiSystem::Of(*world).SetScreenSize(1920, 1080);
    Runtime().settings = {};
  }
  void TearDown() override { engine::StoredSettings::CloseGlobal(); }
  services::detail::SdkRuntime& Runtime() { return services::detail::SdkRuntime::Of(*world); }
  /// Frames of 0.02 s until `seconds` of real time have passed.
  void Seconds(double seconds) { world.Step(static_cast<int>(seconds * 50 + 0.5), 0.02); }

  testing_support::TempFolder data;
  testing_support::HeadlessWorld world;
  Journal journal;
};

}  // namespace standin_test
