// The record of every log kind and constructor against its golden file: exact keys, key order
// and values. The per-log uuid and the two local-date fields are checked by the rules tests.
#include <charconv>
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

class LogRecordTest : public norvo_test::LogFixture {};

// Hides the values that change from run to run or with the machine's time zone. A key that is
// absent is not added, so the golden comparison still notices when one of them appears or
// disappears.
Json Masked(Json j) {
  for (const char* key : {"uuid", "installDay$", "funnelDay$"}) {
    if (j.contains(key)) j[key] = "<masked>";
  }
  return j;
}

std::vector<std::string> KeysOf(const Json& j) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  return keys;
}

using Build = std::function<std::shared_ptr<BaseNorvoLog>()>;
// The name is both the trace label and the golden file's name without its ending. The log is built
// on demand because constructors read and advance stored counters, so it must be created after the
// store is reset.
struct Case {
  const char* name;
  Build build;
};

template <class L, class... A>
Build Make(A... args) {
  // The arguments are captured by value: the builder outlives this call and is run by more than
  // one test. Types are deduced as given, which is why callers spell out std::string and
  // std::optional.
  return [=] { return std::make_shared<L>(args...); };
}

// One case per golden file: every log kind and constructor.
const std::vector<Case>& GoldenCases() {
  static const std::vector<Case> cases = {
      {"ad_four", Make<NAdLog>(AdType::Reward, std::string("Button_Jetpack"), std::optional<int32_t>(12), std::optional<double>())},
      {"ad_four_bare", Make<NAdLog>(AdType::Banner, std::string("Bottom"), std::optional<int32_t>(), std::optional<double>())},
      {"ad_nine", [] { return std::make_shared<NAdLog>(AdType::Interstitial, "Lose", "exact", "VN", 0.0125, "net", "med", 3, 0.5); }},
      {"event", [] { return std::make_shared<NEventLog>("open_map", Json{{"from", "hud"}, {"count", 2}}, 7); }},
      {"event_empty", [] { return std::make_shared<NEventLog>("open_map", Json::object()); }},
      {"funnel", [] { return std::make_shared<NFunnelLog>("tutorial", "start", 0, 1); }},
      {"filtered_funnel", [] { return std::make_shared<NFilteredFunnelLog>("shop", "open", 0); }},
      {"in_app", [] { return std::make_shared<NInAppLog>("gems_100", *Decimal::Parse("1.99"), "EUR", "shop", "tx-1", "token-1", 4, "card"); }},
      {"in_app_bare", [] { return std::make_shared<NInAppLog>("gems_100", Decimal(2), "USD", "shop", "tx-2", std::nullopt); }},
      {"level", [] { return std::make_shared<NLevelLog>(5, "default", LevelStatus::Start, 12500ms, 2); }},
      {"level_bare", [] { return std::make_shared<NLevelLog>(5, "hard", LevelStatus::Skip, 3s); }},
      {"property", [] { return std::make_shared<NPropertyLog>("skin", "ninja", 1, 2); }},
      {"resource", [] { return std::make_shared<NResourceLog>(FlowType::Sink, "currency", "coin", "door_key", 30, 9); }},
      {"retention", [] { return std::make_shared<NRetentionLog>(NDateTime::Utc(1773100800000)); }},
      {"session", [] { return std::make_shared<NSessionLog>("USER_TOTAL_TIME", 40900ms); }},
  };
  return cases;
}

// The record's text as the JSON library writes it: keys and strings through the library (bad
// UTF-8 replaced), numbers in the record's shortest form, decimals with every digit.
std::string LibraryText(const NRecord& record) {
  // Compact output with non-ASCII text kept as it is. The replace handler puts a replacement
  // character where bytes are not valid UTF-8; the library's default is to throw.
  auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  std::string out = "{";
  for (const auto& [key, value] : record.Entries()) {
    // The text starts as a lone brace, so a length above 1 means an entry has been written and a
    // comma is due.
    if (out.size() > 1) out += ',';
    out += dump(Json(key)) + ":";
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) out += "null";
          else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            char buffer[64];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // value of that type. A float 0.1 gives 0.1, where widening it to double first would
            // give 0.10000000149011612, and 2.0 gives 2, where the library writes 2.0.
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
          } else if constexpr (std::is_same_v<T, Decimal>) out += v.ToString();
          else out += dump(Json(v));
        },
        value);
  }
  return out + "}";
}

TEST_F(LogRecordTest, EveryKindMatchesItsGoldenRecord) {
  const std::string dir = NORVO_GOLDEN_DIR;
  // With the variable set, the golden files are rewritten from the current records and nothing is
  // compared, so the changed files have to be read before they are kept.
  const bool update = std::getenv("VEXA_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : GoldenCases()) {
    SCOPED_TRACE(c.name);
    // Counters and totals go back to a fresh install, so a record does not depend on which cases
    // ran before it.
    ResetStore();
    const Json actual = Masked(Json::parse(c.build()->RecordJson()));
    const std::string path = dir + "/" + c.name + ".json";
    if (update) {
      std::ofstream(path) << actual.dump(2) << "\n";
      continue;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "missing golden file " << path;
    std::stringstream text;
    text << in.rdbuf();
    const Json golden = Json::parse(text.str());
    // Comparing the key lists first gives a short message when a key is missing, added or moved;
    // the full comparison below then covers the values.
    EXPECT_EQ(KeysOf(actual), KeysOf(golden));
    EXPECT_EQ(actual, golden) << actual.dump(2);
  }
}

TEST_F(LogRecordTest, RecordTextIsTheJsonLibrarysTextOfTheRecord) {
  std::vector<Case> cases = GoldenCases();
  // Holds quotes, a backslash and control characters, then valid multi-byte characters, then bytes
  // that are not valid UTF-8, and ends in the middle of a sequence, so the writer also meets the
  // end of the string there.
  const std::string awkward = "q\"uote\\ \x01\x1f\n\t \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 bad:\xFF\xC0\xAF\xE2\x28\xA1 cut\xE2\x82";
  cases.push_back({"every escape case in the log's strings", [awkward] {
                     return std::make_shared<NAdLog>(AdType::Reward, awkward, awkward, awkward, 1.5, awkward, awkward, 3, 0.25);
                   }});
  cases.push_back({"every escape case in event parameters", [awkward] {
                     return std::make_shared<NEventLog>(awkward, Json{{awkward, awkward}, {"n", 2.0}});
                   }});
  // The price has 19 significant digits, more than a double can hold, so a detour through binary
  // would change the text.
  cases.push_back({"purchase with every digit",
                   [] { return std::make_shared<NInAppLog>("p", *Decimal::Parse("12345678901234567.89"), "EUR", "w", "t", "tok"); }});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStore();
    const auto log = c.build();
    // Both texts come from the same log object. A second build would have a new uuid and higher
    // counters and could not match.
    EXPECT_EQ(log->RecordJson(), LibraryText(log->ToDictionary()));
  }
}

TEST_F(LogRecordTest, UuidIsNewLowerCaseHyphenatedPerLog) {
  // Both logs have the same arguments, so a uuid derived from the content would be equal in the
  // two.
  const NRecord a = NAdLog(AdType::Banner, "a").ToDictionary();
  const NRecord b = NAdLog(AdType::Banner, "a").ToDictionary();
  const auto ua = std::get<std::string>(*a.Find("uuid"));
  const auto ub = std::get<std::string>(*b.Find("uuid"));
  EXPECT_NE(ua, ub);
  ASSERT_EQ(ua.size(), 36u);
  for (size_t i = 0; i < ua.size(); ++i) {
    SCOPED_TRACE(i);
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_TRUE(hyphen ? ua[i] == '-' : (std::isdigit(ua[i]) || (ua[i] >= 'a' && ua[i] <= 'f')));
  }
}

}  // namespace
