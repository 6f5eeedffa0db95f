// The configuration update against the loopback HTTPS service: what is asked, what is kept when
// the service fails, and the update event on the main thread.
#include <thread>

#include "norvo/NorvoSettings.h"
#include "norvo/abtest/ConfigResponse.h"
#include "norvo/abtest/NConfigSettings.h"
#include "norvo/abtest/NorvoConfig.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NPlayerInfoRepo.h"
#include "norvo/core/NorvoAdvertisingId.h"
#include "norvo/core/NorvoMain.h"
#include "tests/norvo/TestHost.h"
#include "tests/support/HttpsFixture.h"

namespace {

using namespace norvo;
using testing_support::HttpsFixture;
using testing_support::HttpsMode;
using testing_support::HttpsReply;
using Json = nlohmann::ordered_json;

struct SwitchRecord {
  bool featureOn = false;
};
// The JSON library finds this by argument type. A missing key keeps the value already in the
// record, so an answer without featureOn gives the default, false.
void from_json(const nlohmann::json& j, SwitchRecord& r) { r.featureOn = j.value("featureOn", r.featureOn); }

const char* kPath = "/kapigateway/abtestingservice/sdk-request/get-config";

// Json is the ordered variant, so the names come out in document order and comparing the lists
// checks key order too.
std::vector<std::string> Keys(const Json& j) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  return keys;
}

class ConfigUpdateTest : public norvo_test::SdkTest {
 protected:
  // The configuration classes keep static state that outlives a test, so it is cleared before and
  // after each one. The subscription is made before the SDK starts, so an event raised during
  // start-up is counted.
  ConfigUpdateTest() {
    NConfigRepo::Reset();
    NorvoConfig::Reset();
    host->SetSetting(settings::kHttpCaFile, HttpsFixture::CaFile().string());
    host->SetSetting(settings::kConfigEndpoint, server.Url(""));
    NorvoConfig::OnUpdateFromNet().Subscribe([this] {
      ++events;
      eventThread = std::this_thread::get_id();
    });
  }
  ~ConfigUpdateTest() override {
    server.Stop();
    NConfigRepo::Reset();
    NorvoConfig::Reset();
  }
  /// A stored answer from an earlier launch.
  static void Store(const Json& answer) {
    NDataPool::Instance().Save(NConfigRepo::kKey, answer);
    // Saving changes the data pool but not an answer already loaded; the reset makes the next read
    // go back to the pool.
    NConfigRepo::Reset();
  }
  /// Starts the SDK and steps frames until its initialisation (with the update) has finished.
  void StartAndSettle() {
    Start();
    // The limit of 50 frames lets a start-up that does not finish show up as a failed expectation
    // instead of hanging the run.
    for (int i = 0; i < 50 && NorvoMain::InitState() == ExecState::Processing; ++i) Frames(1);
    Frames(3);
  }

  HttpsFixture server;
  int events = 0;
  std::thread::id eventThread;
};

// The values are chosen to be told apart from defaults: featureOn is true here but false in a new
// SwitchRecord. Of the two configs just price is named in abTestingFields, so the test string is
// "price:low" and featureOn takes no part in it.
const Json kStored = {{"runningAbTesting", "price_test"},
                      {"abTestingFields", {"price"}},
                      {"campaignMeta", {{"spring", true}}},
                      {"configs", {{"price", "low"}, {"featureOn", true}}}};

TEST_F(ConfigUpdateTest, RequestEchoesTheStoredAnswerAndDescribesThePlayer) {
  Store(kStored);
  // The name clashes with a built-in property on purpose, while cohort below is a new name.
  NPlayerInfoRepo::SelfDefine::AddProperty("level", 99);
  NPlayerInfoRepo::SelfDefine::AddProperty("cohort", "b");
  server.SetReply(200, "{}");
  StartAndSettle();
  ASSERT_EQ(server.RequestCount(), 1u);
  const auto request = server.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kPath);
  EXPECT_NE(request.Header("Content-Type").find("application/json"), std::string::npos);
  const Json body = Json::parse(request.body);
  EXPECT_EQ(Keys(body), (std::vector<std::string>{"runningAbTesting", "packageName", "abTestingConfigs", "campaignMeta", "properties"}));
  EXPECT_EQ(body["runningAbTesting"], "price_test");
  EXPECT_EQ(body["packageName"], NDeviceInfoRepo::PackageName());
  // Just the configs named in abTestingFields are echoed: price goes out, featureOn stays behind.
  EXPECT_EQ(body["abTestingConfigs"], Json({{"price", "low"}}));
  EXPECT_EQ(body["campaignMeta"], Json({{"spring", true}}));
  const Json& p = body["properties"];
  // The order shows how self-defined properties are merged: level keeps the place of the built-in
  // one it replaces, and the new cohort is added at the end.
  EXPECT_EQ(Keys(p), (std::vector<std::string>{"platform", "appversion", "deviceId", "deviceName", "deviceOs", "firstLogin",
                                               "installVersion", "accountId", "level", "adLtv", "interAdCount", "rewardAdCount",
                                               "inAppCount", "inAppMax", "inAppTotal", "inAppCurrency", "retentionDay",
                                               "cohort"}));
  EXPECT_EQ(p["level"], 99);  // the self-defined property replaces the fact
  EXPECT_EQ(p["deviceId"], NDeviceInfoRepo::DeviceId());
  // No lifetime value has been stored, and the request then carries an explicit null, not a
  // missing key.
  EXPECT_TRUE(p["adLtv"].is_null());
  EXPECT_EQ(p["retentionDay"], 0);
}

TEST_F(ConfigUpdateTest, SuccessStoresTheAnswerRebuildsRecordsAndRaisesTheEventOnTheMainThread) {
  Store(kStored);
  // Reading the record before the start builds it from the stored answer. Without this, the false
  // value checked after the update would not show that an existing record was rebuilt.
  EXPECT_TRUE(NorvoConfig::Instance<SwitchRecord>()->featureOn);
  EXPECT_EQ(NorvoConfig::AbTestingString(), "price:low");
  // The test name, the tested field and featureOn all differ from the stored answer, so a leftover
  // from it would fail one of the checks below.
  server.SetReply(200, R"({"runningAbTesting":"color_test","abTestingFields":["color"],"configs":{"color":"red","featureOn":false}})");
  StartAndSettle();
  EXPECT_EQ(NorvoConfig::UpdateFromNet(), ExecState::Succeed);
  EXPECT_EQ(events, 1);
  // Frames are stepped by this test's thread, which therefore acts as the main thread.
  EXPECT_EQ(eventThread, std::this_thread::get_id());
  EXPECT_FALSE(NorvoConfig::Instance<SwitchRecord>()->featureOn);
  EXPECT_EQ(NorvoConfig::AbTestingString(), "color:red");
  EXPECT_EQ(NorvoConfig::RunningAbTesting(), "color_test");
  // Dropping the loaded answer forces the next read to come from the data pool, which proves that
  // the new answer was saved and not just held in memory.
  NConfigRepo::Reset();  // as at the next launch
  EXPECT_EQ(NConfigRepo::TestingConfigs(), Json({{"color", "red"}}));
  EXPECT_EQ(NorvoMain::InitState(), ExecState::Succeed);
}

TEST_F(ConfigUpdateTest, EmptyObjectReplyIsASuccessfulEmptyAnswer) {
  Store(kStored);
  server.SetReply(200, "{}");
  StartAndSettle();
  EXPECT_EQ(NorvoConfig::UpdateFromNet(), ExecState::Succeed);
  EXPECT_EQ(events, 1);
  // The old answer is replaced, not merged: had its configs survived, featureOn would still be
  // true and the test string below would not be empty.
  EXPECT_FALSE(NorvoConfig::Instance<SwitchRecord>()->featureOn);
  EXPECT_EQ(NorvoConfig::AbTestingString(), "");
}

// Runs one full launch per kind of failure. In each, the update must end as Failed and raise no
// event, the record, test string and stored answer must stay as they were, and initialisation must
// still succeed.
TEST_F(ConfigUpdateTest, FailedUpdateKeepsTheStoredAnswerAndRecords) {
  struct Case {
    const char* name;
    HttpsReply reply;
    const char* error;
  };
  // The replies fail at different stages: the HTTP status, the transfer, the parsing, the check of
  // the answer's shape and the nesting limit. The error text is a part of the line expected in the
  // log, which ties each failure to its own cause.
  const Case cases[] = {
      {"server error", {500, R"({"error":"db"})", "application/json", {}, HttpsMode::Normal}, "InternalServerError"},
      {"malformed reply", {200, "", "application/json", {}, HttpsMode::MalformedBody}, "not JSON"},
      {"reply of the wrong shape", {200, R"({"configs":[1,2]})", "application/json", {}, HttpsMode::Normal}, "configs is not an object"},
      {"empty reply", {200, "", "application/json", {}, HttpsMode::EmptyBody}, "unexpected end of input"},
      {"reset connection", {200, R"({"configs":{}})", "application/json", {}, HttpsMode::Reset}, "partial file"},
      // Found by fuzzing: a reply nested this deep overflowed the stack when the answer was copied.
      {"reply nested too deep",
       {200, R"({"configs":{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}}", "application/json", {},
        HttpsMode::Normal},
       "nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture object serves the whole loop, so each pass begins a new launch and repeats the
    // constructor's work: settings, resets, event counter and subscription.
    Relaunch();
    host->SetSetting(settings::kHttpCaFile, HttpsFixture::CaFile().string());
    host->SetSetting(settings::kConfigEndpoint, server.Url(""));
    NConfigRepo::Reset();
    NorvoConfig::Reset();
    events = 0;
    NorvoConfig::OnUpdateFromNet().Subscribe([this] { ++events; });
    Store(kStored);
    // Taken after Store, so this record was built from the stored answer. The later comparison is
    // between the two handles, and it fails if the record was rebuilt, even with equal values.
    const auto before = NorvoConfig::Instance<SwitchRecord>();
    server.QueueReply(c.reply);
    StartAndSettle();
    EXPECT_EQ(NorvoConfig::UpdateFromNet(), ExecState::Failed);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(NorvoConfig::Instance<SwitchRecord>(), before);
    EXPECT_EQ(NorvoConfig::AbTestingString(), "price:low");
    // The expected value goes through ConfigResponse as well, so it has the form that class
    // writes.
    EXPECT_EQ(NDataPool::Instance().GetOrDefault<Json>(NConfigRepo::kKey, nullptr), ConfigResponse::FromJson(kStored).ToJson());
    EXPECT_GE(host->Count(c.error, NLogLevel::Error), 1u) << host->Dump();
    EXPECT_EQ(NorvoMain::InitState(), ExecState::Succeed);  // start-up goes on
  }
}

TEST_F(ConfigUpdateTest, RefusedConnectionAndTimeOutKeepTheStoredAnswer) {
  Store(kStored);
  server.SetMode(HttpsMode::Refuse);
  StartAndSettle();
  EXPECT_EQ(NorvoConfig::UpdateFromNet(), ExecState::Failed);
  // True can come just from the stored answer, as the default is false.
  EXPECT_TRUE(NorvoConfig::Instance<SwitchRecord>()->featureOn);

  // The second half needs a new launch, because the update runs as part of start-up. The answer
  // saved above is not stored again: the last check relies on it surviving both the relaunch and
  // the first failure.
  Relaunch();
  host->SetSetting(settings::kHttpCaFile, HttpsFixture::CaFile().string());
  host->SetSetting(settings::kConfigEndpoint, server.Url(""));
  host->SetSetting(settings::kConfigTimeoutMs.key, "50");  // the service stalls: the request gives up
  NConfigRepo::Reset();
  NorvoConfig::Reset();
  server.SetMode(HttpsMode::Stall);
  StartAndSettle();
  EXPECT_EQ(NorvoConfig::UpdateFromNet(), ExecState::Failed);
  EXPECT_EQ(NorvoConfig::AbTestingString(), "price:low");
  // The stalled request is released after the checks, so the failure above comes from the 50 ms
  // limit and not from a late reply.
  server.ReleaseStalls();
}

// The ids must reach the service unchanged but stay out of the log, both when the SDK logs what it
// sends and when it logs what comes back.
TEST_F(ConfigUpdateTest, LoggedRequestAndReplyMaskThePlayerIds) {
  NDataPool::Instance().Save(NorvoAdvertisingId::kKey, std::string("ad-id-5555-secret"));
  NPlayerInfoRepo::SetAccountID("account-7777");
  // The advertising id is also sent under a self-defined name, so masking has to cover properties
  // added by the game.
  NPlayerInfoRepo::SelfDefine::AddProperty("advertisingId", "ad-id-5555-secret");
  const std::string deviceId = NDeviceInfoRepo::DeviceId();
  // The reply returns the ids under keys that say nothing about ids, so masking by key name alone
  // would let them through: the values have to be recognised.
  server.SetReply(200, R"({"configs":{"echo":")" + deviceId + R"(","who":"account-7777"}})");
  StartAndSettle();
  ASSERT_EQ(NorvoConfig::UpdateFromNet(), ExecState::Succeed);
  const std::string sent = server.Requests().at(0).body;
  EXPECT_NE(sent.find(deviceId), std::string::npos);  // the service itself gets the real ids
  EXPECT_NE(sent.find("account-7777"), std::string::npos);
  for (const auto& line : host->Lines()) {
    SCOPED_TRACE(line.text);
    EXPECT_EQ(line.text.find(deviceId), std::string::npos);
    EXPECT_EQ(line.text.find("account-7777"), std::string::npos);
    EXPECT_EQ(line.text.find("ad-id-5555-secret"), std::string::npos);
  }
  // These two counts show that the request and the reply were really logged. With an empty log the
  // loop above would pass without checking a line.
  EXPECT_GE(host->Count(R"("deviceId":"***")", NLogLevel::Info), 1u);
  EXPECT_GE(host->Count(R"("echo":"***")", NLogLevel::Info), 1u);
}

}  // namespace
