// The local analytics and attribution services: one JSON line a call, with its parameters in
// order and typed, in the data folder; the dependency check; a disk that refuses the lines; the
// world's instances and the quit path.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/DataFolder.h"
#include "engine/settings/GameSettings.h"
#include "services/ServiceSlot.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/analytics/RecordingServices.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using services::DependencyStatus;
using services::Parameter;
using testing_support::LogCapture;
using testing_support::TempFolder;

// 2026-12-31T23:59:59.250Z
const auto kNow = std::chrono::system_clock::from_time_t(1798761599) + 250ms;
// Calls the local analytics and attribution services and reads back the JSON lines they leave on
// disk. Lines are queued and written later, so a test flushes the writer, destroys the service or
// quits the world before it reads the file. A fixed clock makes whole lines comparable, time
// included. The dependency check answers on another thread; tests wait on an atomic counter for
// it, or hold it back to prove that it has not come. Recording doubles take the services' place
// where a test needs to look at calls in memory.
services::CallClock FixedClock() {
  return [] { return kNow; };
}

// Parses each line on its own and keeps the file's order. A line that is not whole JSON makes
// parse throw, which fails the test, so half-written lines do not go unnoticed.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
  std::vector<Json> out;
  std::istringstream in(TempFolder::Read(file));
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

// Seven calls must give seven lines, each with its own kind. Calls without a parameter list still
// carry an empty array.
TEST(Tracking, EachAnalyticsCallIsOneLineWithItsParametersInOrderAndTyped) {
  TempFolder folder;
  {
    services::LocalAnalytics analytics(folder / "analytics.jsonl", DependencyStatus::Available, 0ms, FixedClock());
    // The C++ type of the value picks the written type: the string "5" stays a string although it
    // looks like a number, int64_t gives "integer" and double gives "double".
    analytics.LogEvent("level_start", {{"level", std::string("5")}, {"time", int64_t{12}}, {"value", 0.25}});
    analytics.LogEvent("checkpoint_level_5");
    analytics.SetUserProperty("retent_type", "3");
    analytics.SetUserId("device-1");
    // The two flags are written as words: true becomes "granted" and false "denied".
    analytics.SetConsent({.adStorage = true, .analyticsStorage = false});
    analytics.LogSpendVirtualCurrency("gold", 40, "skin");
    analytics.LogEarnVirtualCurrency("gem", 2, "chest");
    analytics.Writer().Flush();
  }
  const auto lines = ReadLines(folder / "analytics.jsonl");
  // Json objects compare without regard to the order of their members, but arrays compare in
  // order. Parameters are an array, so this comparison does pin their order.
  const std::vector<Json> expected = {
      Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"event","name":"level_start","parameters":[
          {"name":"level","type":"string","value":"5"},{"name":"time","type":"integer","value":12},
          {"name":"value","type":"double","value":0.25}]})"),
      Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"event","name":"checkpoint_level_5","parameters":[]})"),
      Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"userProperty","name":"retent_type","parameters":[
          {"name":"value","type":"string","value":"3"}]})"),
      Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"userId","name":"device-1","parameters":[]})"),
      Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"consent","name":"","parameters":[
          {"name":"adStorage","type":"string","value":"granted"},
          {"name":"analyticsStorage","type":"string","value":"denied"}]})"),
      Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"spendVirtualCurrency","name":"gold","parameters":[
          {"name":"value","type":"integer","value":40},{"name":"itemName","type":"string","value":"skin"}]})"),
      Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"earnVirtualCurrency","name":"gem","parameters":[
          {"name":"value","type":"integer","value":2},{"name":"source","type":"string","value":"chest"}]})"),
  };
  EXPECT_EQ(lines, expected);
  // The members stand in a fixed order too, for a person reading the file.
  EXPECT_EQ(TempFolder::Read(folder / "analytics.jsonl").rfind(R"({"time":"2026-12-31T23:59:59.250Z","kind":"event")", 0), 0u);
}

// "zeta" is given before "alpha" and must be written so; a container that sorts its keys would
// fail here.
TEST(Tracking, AttributionLinesKeepTheMapsInTheOrderGiven) {
  TempFolder folder;
  {
    // There is no flush in this block: destroying the service has to write the four lines before
    // the file is read.
    services::LocalAttribution attribution(folder / "attribution.jsonl", FixedClock());
    attribution.StartAdRevenue();
    attribution.LogEvent("af_rewarded_show");
    attribution.LogEvent("af_custom", {{"zeta", "1"}, {"alpha", "2"}});
    attribution.LogAdRevenue({.network = "netA",
                              .mediation = "mediator",
                              .revenue = 0.0125,
                              .currency = "USD",
                              .extra = {{"placement", "skip"}, {"ad_format", "REWARDED"}}});
  }  // written on the way out
  const auto lines = ReadLines(folder / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["kind"], "adRevenueStart");
  EXPECT_EQ(lines[1]["name"], "af_rewarded_show");
  EXPECT_EQ(lines[1]["parameters"], Json::array());
  EXPECT_EQ(lines[2]["parameters"], Json::parse(R"([{"name":"zeta","type":"string","value":"1"},
                                                      {"name":"alpha","type":"string","value":"2"}])"));
  // The fixed fields become typed parameters, while the extra map goes into an array of its own,
  // whose entries have a name and a value but no type.
  EXPECT_EQ(lines[3], Json::parse(R"({"time":"2026-12-31T23:59:59.250Z","kind":"adRevenue","name":"netA","parameters":[
      {"name":"mediation","type":"string","value":"mediator"},{"name":"revenue","type":"double","value":0.0125},
      {"name":"currency","type":"string","value":"USD"}],
      "extra":[{"name":"placement","value":"skip"},{"name":"ad_format","value":"REWARDED"}]})"));
}

// With no variable set, the file's "available" holds. A known name in the variable replaces it,
// and an unknown one falls back to Available with one warning.
TEST(Tracking, TheDependencyCheckAnswersLaterOnItsOwnThreadWithTheSettingsStatus) {
  struct Case {
    const char* setting;  // nullptr: not set
    DependencyStatus status;
    size_t warnings;
  };
  for (const Case& c : {Case{nullptr, DependencyStatus::Available, 0}, Case{"unavailableMissing", DependencyStatus::UnavailableMissing, 0},
                        Case{"broken", DependencyStatus::Available, 1}}) {
    SCOPED_TRACE(c.setting ? c.setting : "(not set)");
    TempFolder folder;
    TempFolder::Write(folder / "defaults.json", R"({"services": {"analytics": {"status": "available"}}})");
    engine::GameSettings::Sources sources;
    sources.defaults = folder / "defaults.json";
    // Keeps the variables of the machine running the test from deciding the status; just the one
    // listed for the case is seen.
    sources.useProcessEnvironment = false;
    if (c.setting) sources.environment = {{"VEXA_SERVICES_ANALYTICS_STATUS", c.setting}};
    LogCapture log(engine::log::Level::Warn);
    const engine::GameSettings settings(sources);
    EXPECT_EQ(services::ReadDependencyStatus(settings), c.status);
    // Counted before the settings are read a second time for the service below, so the number
    // belongs to a single read.
    EXPECT_EQ(log.Count("services.analytics.status", engine::log::Level::Warn), c.warnings);

    services::LocalAnalytics analytics(folder / "analytics.jsonl", services::ReadDependencyStatus(settings), 0ms);
    std::atomic<int> answers = 0;
    std::atomic<bool> onCaller = false;
    // Starts as a status that none of the cases expects, so a value that was never written cannot
    // pass for an answer.
    std::atomic<DependencyStatus> answered = DependencyStatus::UnavailableOther;
    const auto caller = std::this_thread::get_id();
    analytics.CheckAndFixDependencies([&](DependencyStatus s) {
      onCaller = std::this_thread::get_id() == caller;
      answered = s;
      // Raised last: once the test sees the count, onCaller and answered have been written.
      ++answers;
      answers.notify_all();
    });
    // Blocks while the count is 0 and returns at once if the answer has already come, so a quick
    // answer is not missed.
    answers.wait(0);
    EXPECT_FALSE(onCaller);
    EXPECT_EQ(answered.load(), c.status);
    analytics.Writer().Flush();
    const auto lines = ReadLines(folder / "analytics.jsonl");
    // The check leaves a line too, and its name is the status that was answered.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "dependencyCheck");
    EXPECT_EQ(lines[0]["name"], std::string(services::DependencyStatusName(c.status)));
  }
}

TEST(Tracking, ADiskThatRefusesTheLinesIsReportedOnceAndTheGameGoesOn) {
  TempFolder folder;
  // The data folder's place is taken by a plain file, so nothing can be made under it.
  TempFolder::Write(folder / "blocked", "not a folder");
  LogCapture log(engine::log::Level::Warn);
  {
    services::LocalAnalytics analytics(folder / "blocked" / "analytics.jsonl", DependencyStatus::Available, 0ms);
    // Flushing after each event makes three separate attempts to write. Each loses its line, yet
    // Flush returns and the next event is accepted.
    for (int i = 0; i < 3; ++i) {
      analytics.LogEvent("level_start");
      analytics.Writer().Flush();
    }
    EXPECT_EQ(analytics.Writer().Lost(), 3u);
    EXPECT_EQ(analytics.Writer().Written(), 0u);
  }
  // Counted after the service is gone, so an error repeated while it shuts down would be caught as
  // well.
  EXPECT_EQ(log.Count("analytics.jsonl cannot be written", engine::log::Level::Error), 1u);
}

TEST(Tracking, TheWorldsServicesWriteInTheDataFolderAndFinishOnTheQuitPath) {
  TempFolder folder;
  // Set before the world is made, so that the services it creates write in this folder.
  engine::SetDataFolder(folder.path);
  {
    testing_support::HeadlessWorld world;
    auto& analytics = services::AnalyticsOf(*world);
    auto& attribution = services::AttributionOf(*world);
    EXPECT_NE(dynamic_cast<services::LocalAnalytics*>(&analytics), nullptr);
    // Asking again gives the same instance, so callers share one writer and one file.
    EXPECT_EQ(&services::AnalyticsOf(*world), &analytics);
    analytics.SetUserProperty("level", "1");
    attribution.LogEvent("af_inters_show");
    // Neither service is flushed here: the line each of them has queued must be brought to disk by
    // the quit path itself.
    world->Quit();
    // On disk once the quit path has run, while the world still stands.
    EXPECT_EQ(ReadLines(folder / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(ReadLines(folder / "attribution.jsonl").size(), 1u);

    auto recording = std::make_shared<services::RecordingAnalytics>();
    // From here on AnalyticsOf gives the recording double. The file keeps its single line, which
    // shows that the call no longer reaches the local service.
    services::Install<services::AnalyticsService>(*world, recording);
    services::AnalyticsOf(*world).LogEvent("rv_show", {{"level", std::string("0")}});
    EXPECT_EQ(recording->EventNames(), std::vector<std::string>{"rv_show"});
    EXPECT_EQ(ReadLines(folder / "analytics.jsonl").size(), 1u);
  }
  // Put back after the world has gone, so that later tests do not write into a folder that is
  // about to be removed.
  engine::ResetDataFolder();
}

TEST(Tracking, TheRecordingDoublesKeepWhatTestsLookFor) {
  services::RecordingAnalytics analytics(DependencyStatus::UnavailableUpdating);
  analytics.SetUserProperty("level", "1");
  // A property set twice keeps its later value, and one that was never set reads as nullopt.
  analytics.SetUserProperty("level", "2");
  analytics.LogEvent("level_fail", {{"failcount", int64_t{2}}});
  // While held, the answer is kept back even though WaitIdle returns. The 0 below therefore means
  // "held" and not "not yet", and Release lets the answer through.
  analytics.Hold(true);
  std::atomic<int> answers = 0;
  analytics.CheckAndFixDependencies([&](DependencyStatus s) {
    EXPECT_EQ(s, DependencyStatus::UnavailableUpdating);
    ++answers;
  });
  analytics.WaitIdle();
  EXPECT_EQ(answers, 0);  // held
  analytics.Release();
  analytics.WaitIdle();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(analytics.UserProperty("level"), "2");
  EXPECT_EQ(analytics.UserProperty("days_played"), std::nullopt);
  // The check is recorded like any other call, with the status as its name.
  EXPECT_EQ(analytics.Count("dependencyCheck", "unavailableUpdating"), 1);
  const auto fails = analytics.Events("level_fail");
  ASSERT_EQ(fails.size(), 1u);
  // Must stop the test when the parameter is missing, since the next line dereferences the
  // pointer.
  ASSERT_NE(fails[0].Find("failcount"), nullptr);
  EXPECT_EQ(*fails[0].Find("failcount"), services::ParameterValue(int64_t{2}));

  services::RecordingAttribution attribution;
  EXPECT_FALSE(attribution.AdRevenueStarted());
  attribution.StartAdRevenue();
  const services::AdRevenue record{.network = "netA", .mediation = "m", .revenue = 0.5, .currency = "USD", .extra = {{"a", "b"}}};
  attribution.LogAdRevenue(record);
  ASSERT_EQ(attribution.Revenues().size(), 1u);
  EXPECT_EQ(attribution.Revenues()[0].network, "netA");
  EXPECT_EQ(attribution.Revenues()[0].revenue, 0.5);
  EXPECT_EQ(attribution.Revenues()[0].extra, record.extra);
  EXPECT_TRUE(attribution.AdRevenueStarted());
}

}  // namespace

// The latency is 60 s, which at 0.02 s a frame is 3000 frames. After 2999 of them, at 59.98 s,
// there must be no answer, and the next frame brings it.
TEST(Tracking, TheDependencyCheckAnswersAfterItsLatencyOfTheWorldsTime) {
  TempFolder folder;
  testing_support::HeadlessWorld world;
  auto analytics = std::make_shared<services::LocalAnalytics>(folder / "analytics.jsonl", DependencyStatus::Available, 60s);
  // The service is installed in the world because its latency is counted in the world's frames and
  // not on the machine's clock.
  services::Install<services::AnalyticsService>(*world, analytics);
  std::atomic<int> answers = 0;
  services::AnalyticsOf(*world).CheckAndFixDependencies([&](DependencyStatus) {
    ++answers;
    answers.notify_all();
  });
  // A minute of game time passes in a moment here: the answer must not wait for the clock.
  world.Step(2999, 0.02);
  // Lets the writer finish what it has queued before the count of 0 is believed.
  analytics->Writer().Flush();
  EXPECT_EQ(answers, 0);
  world.Step(1, 0.02);
  // The answer comes on another thread, so the test blocks here until it has arrived instead of
  // expecting it within the frame.
  answers.wait(0);
  EXPECT_EQ(answers, 1);
}
