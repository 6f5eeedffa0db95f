// The shipped player and HUD with the level's components registered, a spy that writes down the
// bus events, the SDK's level and ad logs and the tracker's calls in the order they come, and helpers to
// hold keys, click widgets and watch when things happen.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"
#include "norvo/analytics/NLogOutlet.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

/// One ordered list of what the game reported: "bus EVENT_CHECK_POINT", "level 4 Start 65 s",
/// "ad Reward Blind_Box_Panel level=4", "analytics level_start level=5 level_str=level_5". It
/// stands in for the analytics service of the fixture's world.
class ReportSpy : public norvo::NLogOutlet, public engine::log::Listener, public services::AnalyticsService {
 public:
  void CheckAndFixDependencies(CheckDone) override {}
  void LogEvent(std::string_view name, std::vector<services::Parameter> parameters = {}) override;
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetUserId(std::string_view) override {}
  void SetConsent(const services::Consent&) override {}
  void LogSpendVirtualCurrency(std::string_view, int64_t, std::string_view) override {}
  void LogEarnVirtualCurrency(std::string_view, int64_t, std::string_view) override {}
  void Enqueue(std::shared_ptr<norvo::IDataLog> log) override;
  void EnqueueTest(std::shared_ptr<norvo::IDataLog>) override {}
  bool TestingOn() const override { return false; }
  void OnLog(engine::log::Level level, std::string_view category, std::string_view message) override;
  /// Listens to `cmd` on the bus (a scene listener: register after the scene loads).
  void Listen(Lumo::EventCMD cmd);

  std::vector<std::string> Calls() const;
  size_t Count(const std::string& call) const;
  void Clear();
  void Add(std::string call);

 private:
  mutable std::mutex callsLock;  // guards calls
  std::vector<std::string> calls;
};

class LevelFixture : public PlayerFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Stores checkpoint `id` at `at` (0: the fresh install's start) and loads the player, the
  /// HUD, a floor 40 m square and `levelNodes`.
  void LoadAt(int id, engine::Vec3 at, const std::string& levelNodes, bool floor = true);
  static std::string Floor() { return Box("Floor", 8, {0, 0.5f, 10}, {40, 1, 60}); }

  /// Holds `k` until `done` or `seconds` pass; true when done.
  bool HoldUntil(engine::Key k, double seconds, const std::function<bool()>& done);
  /// Steps frames until `done` or `seconds` pass; true when done.
  bool RunUntil(double seconds, const std::function<bool()>& done);
  double Now() { return world->Time().time; }
  engine::Vec3 Pos() const { return player->Position(); }
  engine::Node* Node(const std::string& path);

  std::shared_ptr<ReportSpy> spy = std::make_shared<ReportSpy>();
  /// The tracker's preference store (segment counters, fail counts).
  std::unique_ptr<engine::StoredSettings> prefs;
  /// The save store's folder: the cheat panel writes the checkpoint there directly.
  TempFolder saves;
  bool devBefore = true;
  engine::log::Level logLevelBefore = engine::log::Level::Warn;
};

}  // namespace testing_support
