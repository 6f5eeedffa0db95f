// The record of every log kind and constructor against its golden file: exact keys, key order
// and values. The per-log uuid and the two local-date fields are checked by the rules tests.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/analytics/NFunnelLog.h"
#include "norvo/analytics/NInAppLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "norvo/analytics/NPropertyLog.h"
#include "norvo/analytics/NResourceLog.h"
#include "norvo/analytics/NRetentionLog.h"
#include "norvo/analytics/NSessionLog.h"
#include "tests/norvo/analytics/LogFixture.h"

namespace {

using namespace norvo;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Builds a log of each kind, turns it into its record and compares that with a JSON file named
// after the case. Masked first replaces the values that change between runs or depend on the local
// date, and KeysOf extracts the key order. The fixture fixes the clock and the device, so the
// remaining values can be compared exactly. With the update variable set, the files are rewritten
// instead of compared.
class LogRecordTest : public norvo_test::LogFixture {};

Json Masked(const NRecord& record) {
  Json j = Json::parse(record.ToJson());
  for (const char* key : {"uuid", "installDay$", "funnelDay$"}) {
    // Masks a key only where it exists, so a record that loses or gains one of these keys still
    // differs from its file.
    if (j.contains(key)) j[key] = "<masked>";
  }
  return j;
}

std::vector<std::string> KeysOf(const Json& j) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  return keys;
}

TEST_F(LogRecordTest, EveryKindMatchesItsGoldenRecord) {
  struct Case {
    const char* name;
    std::function<NRecord()> build;
  };
  // Each entry holds a function, not a finished record, so the log is built inside the loop, after
  // the store has been reset. Building here would let the counters of one case leak into the next.
  // The names double as file names, so renaming a case means renaming its file.
  const Case cases[] = {
      {"ad_four", [] { return NAdLog(AdType::Reward, "Button_Jetpack", 12).ToDictionary(); }},
      {"ad_four_bare", [] { return NAdLog(AdType::Banner, "Bottom").ToDictionary(); }},
      {"ad_nine", [] { return NAdLog(AdType::Interstitial, "Lose", "exact", "VN", 0.0125, "net", "med", 3, 0.5).ToDictionary(); }},
      {"event", [] { return NEventLog("open_map", Json{{"from", "hud"}, {"count", 2}}, 7).ToDictionary(); }},
      {"event_empty", [] { return NEventLog("open_map", Json::object()).ToDictionary(); }},
      {"funnel", [] { return NFunnelLog("tutorial", "start", 0, 1).ToDictionary(); }},
      {"filtered_funnel", [] { return NFilteredFunnelLog("shop", "open", 0).ToDictionary(); }},
      {"in_app",
       [] {
         return NInAppLog("gems_100", *Decimal::Parse("1.99"), "EUR", "shop", "tx-1", "token-1", 4, "card").ToDictionary();
       }},
      {"in_app_bare", [] { return NInAppLog("gems_100", Decimal(2), "USD", "shop", "tx-2", std::nullopt).ToDictionary(); }},
      {"level", [] { return NLevelLog(5, "default", LevelStatus::Start, 12500ms, 2).ToDictionary(); }},
      {"level_bare", [] { return NLevelLog(5, "hard", LevelStatus::Skip, 3s).ToDictionary(); }},
      {"property", [] { return NPropertyLog("skin", "ninja", 1, 2).ToDictionary(); }},
      {"resource", [] { return NResourceLog(FlowType::Sink, "currency", "coin", "door_key", 30, 9).ToDictionary(); }},
      {"retention", [] { return NRetentionLog(NDateTime::Utc(1773100800000)).ToDictionary(); }},
      {"session", [] { return NSessionLog("USER_TOTAL_TIME", 40900ms).ToDictionary(); }},
  };
  const std::string dir = NORVO_GOLDEN_DIR;
  // The variable only has to exist; its value is not looked at.
  const bool update = std::getenv("VEXA_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts and levels kept in the data pool would otherwise depend on which cases ran before.
    ResetStore();
    const Json actual = Masked(c.build());
    const std::string path = dir + "/" + c.name + ".json";
    if (update) {
      std::ofstream(path) << actual.dump(2) << "\n";
      // Nothing is compared in update mode, so the test passes whatever the records contain; the
      // rewritten files have to be read by a person.
      continue;
    }
    std::ifstream in(path);
    // A missing file ends the whole test here, so later cases are not run.
    ASSERT_TRUE(in.good()) << "missing golden file " << path;
    std::stringstream text;
    text << in.rdbuf();
    const Json golden = Json::parse(text.str());
    // Comparing the keys on their own gives a short message when one is missing or moved, before
    // the full records are compared.
    EXPECT_EQ(KeysOf(actual), KeysOf(golden));
    EXPECT_EQ(actual, golden) << actual.dump(2);
  }
}

TEST_F(LogRecordTest, UuidIsNewLowerCaseHyphenatedPerLog) {
  const NRecord a = NAdLog(AdType::Banner, "a").ToDictionary();
  // Same arguments as the first log, so a uuid derived from the content would repeat and fail the
  // check below.
  const NRecord b = NAdLog(AdType::Banner, "a").ToDictionary();
  const auto ua = std::get<std::string>(*a.Find("uuid"));
  const auto ub = std::get<std::string>(*b.Find("uuid"));
  EXPECT_NE(ua, ub);
  // Stops on a wrong length, since the hyphen positions below assume groups of 8, 4, 4, 4 and 12
  // characters.
  ASSERT_EQ(ua.size(), 36u);
  for (size_t i = 0; i < ua.size(); ++i) {
    SCOPED_TRACE(i);
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_TRUE(hyphen ? ua[i] == '-' : (std::isdigit(ua[i]) || (ua[i] >= 'a' && ua[i] <= 'f')));
  }
}

}  // namespace
