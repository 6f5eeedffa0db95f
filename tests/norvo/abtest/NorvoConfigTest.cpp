// The stored configuration answer, its views and the typed records made from it.
#include "norvo/abtest/NorvoConfig.h"

#include "norvo/abtest/ConfigResponse.h"
#include "norvo/core/NDataPool.h"
#include "tests/norvo/TestHost.h"

namespace {

using namespace norvo;
using Json = nlohmann::ordered_json;

// Checks how a stored answer becomes test values, a test string and typed records, with no server
// involved. Store writes an answer to the data pool and resets both static holders, so the next
// read goes through loading and building again. NConfigRepo holds the answer and NorvoConfig
// caches the records made from it, and the two can differ until the cache is cleared.
struct SwitchRecord {
  bool featureOn = false;
  int32_t limit = 7;
  std::string name = "default";
};
void from_json(const nlohmann::json& j, SwitchRecord& r) {
  r.featureOn = j.value("featureOn", r.featureOn);
  r.limit = j.value("limit", r.limit);
  r.name = j.value("name", r.name);
}

class NorvoConfigTest : public norvo_test::SdkTest {
 protected:
  NorvoConfigTest() {
    NConfigRepo::Reset();
    NorvoConfig::Reset();
  }
  ~NorvoConfigTest() override {
    NConfigRepo::Reset();
    NorvoConfig::Reset();
  }
  static void Store(const Json& answer) {
    NDataPool::Instance().Save(NConfigRepo::kKey, answer);
    NConfigRepo::Reset();
    NorvoConfig::Reset();
  }
};

TEST_F(NorvoConfigTest, TestValuesAreTheListedFieldsInListOrder) {
  // "z" is listed but has no value in configs, so it is left out; "a" and "c" have values but are
  // not listed, so they are the non-test part.
  Store({{"runningAbTesting", "t"}, {"abTestingFields", {"b", "z"}}, {"configs", {{"a", 1}, {"b", "x"}, {"c", true}}}});
  EXPECT_EQ(NConfigRepo::TestingConfigs(), Json({{"b", "x"}}));
  EXPECT_EQ(NConfigRepo::NonTestConfigs(), Json({{"a", 1}, {"c", true}}));
  EXPECT_EQ(NorvoConfig::AbTestingString(), "b:x");

  Store({{"abTestingFields", {"name2", "name1"}}, {"configs", {{"name1", "value1"}, {"name2", 2.5}}}});
  // The order follows the field list, not configs: name2 comes first. Pairs are joined by an
  // underscore, and text values appear without quotes.
  EXPECT_EQ(NorvoConfig::AbTestingString(), "name2:2.5_name1:value1");
  EXPECT_FALSE(NorvoConfig::RunningAbTesting().has_value());
}

TEST_F(NorvoConfigTest, FirstUseStoresAnEmptyAnswer) {
  EXPECT_TRUE(NConfigRepo::Configs().empty());
  EXPECT_EQ(NorvoConfig::AbTestingString(), "");
  // The null default makes a missing key differ from an empty answer, so this proves that the read
  // above wrote one.
  const Json stored = NDataPool::Instance().GetOrDefault<Json>(NConfigRepo::kKey, nullptr);
  EXPECT_EQ(stored, ConfigResponse().ToJson());
}

TEST_F(NorvoConfigTest, UnreadableStoredAnswerGivesDefaults) {
  NDataPool::Instance().Save(NConfigRepo::kKey, Json{{"configs", "not an object"}});
  NConfigRepo::Reset();
  EXPECT_TRUE(NConfigRepo::Configs().empty());
  EXPECT_EQ(host->Count("Stored configuration unreadable", NLogLevel::Warning), 1u);
}

TEST_F(NorvoConfigTest, RecordFieldsAreSetByNameAndKeptUntilTheCacheIsCleared) {
  Store({{"configs", {{"featureOn", true}, {"limit", 3}, {"unused", "x"}}}});
  auto first = NorvoConfig::Instance<SwitchRecord>();
  EXPECT_TRUE(first->featureOn);
  EXPECT_EQ(first->limit, 3);
  EXPECT_EQ(first->name, "default");
  EXPECT_EQ(NorvoConfig::Instance<SwitchRecord>(), first);

  // Saving changes the answer but not the cached record, so limit stays 3 until ClearCache, after
  // which it is rebuilt as 9.
  NConfigRepo::Save(ConfigResponse::FromJson(Json{{"configs", {{"limit", 9}}}}));
  EXPECT_EQ(NorvoConfig::Instance<SwitchRecord>()->limit, 3);  // kept until the next update
  NorvoConfig::ClearCache();
  EXPECT_EQ(NorvoConfig::Instance<SwitchRecord>()->limit, 9);
}

TEST_F(NorvoConfigTest, ValueOfTheWrongTypeGivesADefaultRecordAndAnError) {
  Store({{"configs", {{"limit", "many"}, {"featureOn", true}}}});
  auto record = NorvoConfig::Instance<SwitchRecord>();
  // featureOn is read before the bad limit throws, so false here shows that the half-filled record
  // was dropped for a fresh default one.
  EXPECT_FALSE(record->featureOn);
  EXPECT_EQ(record->limit, 7);
  EXPECT_EQ(host->Count("Failed to read configuration", NLogLevel::Error), 1u);
}

}  // namespace
