// The stored form of logs (every field by its own name with the kind's name) and rebuilding them.
#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NFunnelLog.h"
#include "norvo/analytics/NInAppLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "norvo/analytics/NLogKinds.h"
#include "tests/norvo/analytics/LogFixture.h"

namespace {

using namespace norvo;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Adds nothing to LogFixture; the name gives these cases a suite of their own.
class StoredLogTest : public norvo_test::LogFixture {};

TEST_F(StoredLogTest, StoredFormUsesOwnNamesAndKeepsIgnoredFields) {
  const NFilteredFunnelLog log("shop", "open", 0);
  const Json stored = Json::parse(log.ToStored().ToJson());
  EXPECT_EQ(stored["$type"], "NFilteredFunnelLog");
  EXPECT_EQ(stored["clientCreateDate"], kNow);
  EXPECT_EQ(stored["logValid"], true);
  EXPECT_TRUE(stored.contains("funnelName"));
  EXPECT_FALSE(stored.contains("funnelName$"));
  EXPECT_TRUE(stored.contains("abTestingVariable"));  // null, still present
  EXPECT_FALSE(stored.contains("deviceId"));       // device facts are added when the record is made
}

// The kinds are chosen for values that are easily lost on the way through text: optional numbers,
// a price of 28 digits and a duration.
TEST_F(StoredLogTest, RebuiltLogSendsTheRecordOfTheOriginal) {
  std::vector<std::shared_ptr<IDataLog>> originals = {
      std::make_shared<NAdLog>(AdType::Reward, "Button_Jetpack", "exact", "VN", 0.0125, "net", "med", 3, 0.5),
      std::make_shared<NInAppLog>("gems", *Decimal::Parse("1234567890.123456789012345678"), "EUR", "shop", "tx", "tok", 2, "card"),
      std::make_shared<NLevelLog>(5, "default", LevelStatus::Start, 12s, 4),
  };
  for (const auto& original : originals) {
    SCOPED_TRACE(original->ClassName());
    const std::string text = original->ToStored().ToJson();
    // With clock and counters moved on, the records can match only if the stored fields replace
    // what the rebuilding constructor would set.
    Advance(1000);  // rebuilt later, and drawing a new sequence number
    auto rebuilt = NLogKinds::FromStored(Json::parse(text));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->ClassName(), original->ClassName());
    EXPECT_EQ(rebuilt->CreatedTime(), original->CreatedTime());
    EXPECT_EQ(rebuilt->ToDictionary().ToJson(), original->ToDictionary().ToJson());
  }
}

TEST_F(StoredLogTest, UnknownOrBrokenStoredLogsAreRejected) {
  EXPECT_THROW(NLogKinds::FromStored(Json{{"$type", "NNoSuchLog"}}), std::invalid_argument);
  EXPECT_THROW(NLogKinds::FromStored(Json{{"adWhere", "x"}}), std::invalid_argument);
  EXPECT_THROW(NLogKinds::FromStored(Json{{"$type", "NAdLog"}, {"type", "Sideways"}}), std::invalid_argument);
  EXPECT_THROW(NLogKinds::FromStored(Json{{"$type", "NAdLog"}, {"typeCount", "three"}}), std::invalid_argument);
  // Found by fuzzing: a fraction beyond the field's range was cut to an int, which is undefined.
  EXPECT_THROW(NLogKinds::FromStored(Json{{"$type", "NAdLog"}, {"typeCount", 1.1e55}}), std::invalid_argument);
  EXPECT_THROW(NLogKinds::FromStored(Json{{"$type", "NAdLog"}, {"typeCount", 2.5}}), std::invalid_argument);
  EXPECT_THROW(NLogKinds::FromStored(Json{{"$type", "NAdLog"}, {"typeCount", 4294967296}}), std::invalid_argument);
  EXPECT_EQ(NLogKinds::Names().size(), 10u);
}

}  // namespace
