// A headless world with the dispatcher, the ad controller (over the SDK stand-ins), and the
// scripted remote configuration and recording analytics and attribution services; the preference
// store is the test's own, the date comes from a calendar of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "ads/AdsController.h"
#include "engine/settings/StoredSettings.h"
#include "framework/core/MainThreadDispatcher.h"
#include "services/ServiceSlot.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/RecordingServices.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "services/remoteconfig/ScriptedRemoteConfig.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempFolder.h"
#include "tracking/Config.h"
#include "tracking/LocalCalendar.h"
#include "tracking/RemoteConfigLoader.h"
#include "tracking/TrackingManager.h"

namespace tracking_test {

using namespace std::chrono;

/// Europe/Berlin's rules (UTC+1, summer time UTC+2 from the last Sunday of March to the last
/// Sunday of October, switching at 01:00 UTC) and a "now" the test sets.
class BerlinCalendar : public Lumo::LocalCalendar {
 public:
  int64_t now = 0;

  /// Sets "now" to the local date and hour.
  void SetLocal(year_month_day date, int hour = 12) { now = MidnightUtc(date) + hour * 3600; }

  int64_t NowUtcSeconds() const override { return now; }
  year_month_day DateAt(int64_t utc) const override {
    const sys_seconds local{seconds{utc + Offset(utc)}};
    return year_month_day{floor<days>(local)};
  }
  int64_t MidnightUtc(year_month_day date) const override {
    const int64_t local = sys_seconds{sys_days{date}}.time_since_epoch().count();
    return Offset(local - 3600) == 3600 ? local - 3600 : local - 7200;
  }

 private:
  static int64_t SwitchAt(year y, month m) {
    const sys_days lastSunday{year_month_weekday_last{y, m, weekday_last{Sunday}}};
    return sys_seconds{lastSunday}.time_since_epoch().count() + 3600;
  }
  static int64_t Offset(int64_t utc) {
    const year y = year_month_day{floor<days>(sys_seconds{seconds{utc}})}.year();
    return utc >= SwitchAt(y, March) && utc < SwitchAt(y, October) ? 7200 : 3600;
  }
};

class TrackingFixture : public ads_test::AdsFixture {
 protected:
  /// Also called again by table tests between their cases: a fresh world each time.
  void SetUp() override {
    world = testing_support::HeadlessWorld();
    tracker = nullptr;
    remote = std::make_shared<services::ScriptedRemoteConfig>();
    analytics = std::make_shared<services::RecordingAnalytics>();
    attribution = std::make_shared<services::RecordingAttribution>();
    AdsFixture::SetUp();
    Lumo::Config::ResetToInitialValues();
    Lumo::RemoteConfigLoader::Instance().Reset();
    Lumo::TrackingManager::ResetDetached();
    prefs = std::make_unique<engine::StoredSettings>(folder / "settings.json");
    prefs->DeleteAll();
    Lumo::Config::prefsOverride = prefs.get();
    Lumo::TrackingManager::calendar = &calendar;
    calendar.SetLocal(2025y / March / 28);
    services::Install<services::RemoteConfigService>(*world, remote);
    services::Install<services::AnalyticsService>(*world, analytics);
    services::Install<services::AttributionService>(*world, attribution);
  }
  void TearDown() override {
    remote->Hold(false);
    remote->Release();
    analytics->Hold(false);
    analytics->Release();
    remote->WaitIdle();
    analytics->WaitIdle();
    Lumo::RemoteConfigLoader::Instance().Reset();
    Lumo::Config::prefsOverride = nullptr;
    Lumo::TrackingManager::calendar = nullptr;
    AdsFixture::TearDown();
  }
  /// The boot scene's ad controller and tracker; the tracker starts the analytics check.
  Lumo::TrackingManager& MakeTracker() {
    Make(nullptr, false);
    tracker = world->CreateNode("Tracking")->AddComponent<Lumo::TrackingManager>();
    world.Step(1, 0.001);
    return *tracker;
  }
  /// Lets every service completion handed over so far reach the game (and what those start).
  void SettleServices(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) {
      remote->WaitIdle();
      analytics->WaitIdle();
      world.Step(1, 0.001);
      while (MainThreadDispatcher::Pending() > 0) world.Step(1, 0.001);
      world.Step(3, 0.001);
    }
  }

  testing_support::TempFolder folder;
  std::unique_ptr<engine::StoredSettings> prefs;
  BerlinCalendar calendar;
  std::shared_ptr<services::ScriptedRemoteConfig> remote = std::make_shared<services::ScriptedRemoteConfig>();
  std::shared_ptr<services::RecordingAnalytics> analytics = std::make_shared<services::RecordingAnalytics>();
  std::shared_ptr<services::RecordingAttribution> attribution = std::make_shared<services::RecordingAttribution>();
  Lumo::TrackingManager* tracker = nullptr;
};

}  // namespace tracking_test
