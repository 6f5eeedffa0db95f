// The one-call facade builds the matching log and sends it.
#include "norvo/analytics/DWHLog.h"

#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NInAppLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "norvo/analytics/NResourceLog.h"
#include "norvo/analytics/NSessionLog.h"
#include "tests/norvo/analytics/LogFixture.h"

namespace {

using namespace norvo;

// Calls the facade and reads the logs back from the fixture's recording outlet, which keeps them
// in the order they were sent. Each entry is cast to its expected kind, and members are checked
// where arguments could be swapped or left unset.
class DWHLogTest : public norvo_test::LogFixture {};

TEST_F(DWHLogTest, EachCallSendsItsLogKind) {
  ILog& log = DWHLog::Log();
  EXPECT_EQ(&DwhLogCache::Instance(), &DWHLog::Log());
  EXPECT_EQ(&DwhSimplifyLog::Instance(), &DWHLog::Log());
  // Sends nothing: six calls are made here, yet five logs are expected, and the ad log is the
  // first.
  log.ActionLog("ignored");
  log.AdsLog(AdType::Reward, "Button_Jetpack");
  log.InAppLog("gems", "EUR", Decimal(3), "tx", "tok", "shop");
  DWHLog::Log().LevelLog(7, 95, std::nullopt, "default", LevelStatus::Start);
  log.ResourceLog(FlowType::Source, "currency", "chest", "coin", 10);
  DWHLog::Log().SessionLog(40, "arena");
  const auto sent = outlet->Main();
  ASSERT_EQ(sent.size(), 5u);
  auto ad = std::dynamic_pointer_cast<NAdLog>(sent[0]);
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->currentLevel.has_value());
  auto inApp = std::dynamic_pointer_cast<NInAppLog>(sent[1]);
  ASSERT_TRUE(inApp);
  EXPECT_EQ(inApp->isoCurrencyCode, "EUR");
  EXPECT_EQ(inApp->where, "shop");
  EXPECT_FALSE(inApp->purchaseMethod.has_value());
  EXPECT_EQ(std::dynamic_pointer_cast<NLevelLog>(sent[2])->duration, 95);
  auto resource = std::dynamic_pointer_cast<NResourceLog>(sent[3]);
  EXPECT_EQ(resource->currency, "coin");
  // "chest" and "coin" are both plain strings, so checking both members catches a swap.
  EXPECT_EQ(resource->itemId, "chest");
  EXPECT_EQ(std::dynamic_pointer_cast<NSessionLog>(sent[4])->sessionTime, 40);
}

// The leading number is a candidate for the highest passed level. 5 sets it, 3 leaves it at 5, and
// the second log therefore carries level 5.
TEST_F(DWHLogTest, LeadingMaxPassedLevelOnlyRaisesIt) {
  DWHLog::Log().AdsLog(5, AdType::Banner, "a");
  DWHLog::Log().AdsLog(3, AdType::Banner, "b");
  EXPECT_EQ(NPlayerInfoRepo::MaxPassedLevel(), 5);
  EXPECT_EQ(std::dynamic_pointer_cast<NAdLog>(outlet->Main().at(1))->level, 5);
}

}  // namespace
