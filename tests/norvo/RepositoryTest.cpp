// Device and player facts, and the advertising id, across launches.
#include <gtest/gtest.h>

#include "norvo/NorvoApp.h"
#include "norvo/NorvoSettings.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NDeviceInfo.h"
#include "norvo/core/PlayerParams.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NLanguage.h"
#include "norvo/core/NPlayerInfoRepo.h"
#include "norvo/core/NorvoAdvertisingId.h"
#include "tests/norvo/TestHost.h"

namespace {

using norvo::AdType;
using norvo::NDeviceInfoRepo;
using norvo::NPlayerInfoRepo;
using Repo = NPlayerInfoRepo;

// Drives the device and player repositories through the test host, setting platform facts and
// clock by hand and reading the results back through static accessors. Start runs the load phases,
// and StartAndInit also steps five frames for the work that initialisation spreads over them.
// Relaunch begins a new SDK life on the same data folder, so a value seen after the following
// Start has come through storage. Settings that a start should see are therefore put on the host
// before it.
class RepositoryTest : public norvo_test::SdkTest {
 protected:
  // value() throws on text that does not parse, so a mistyped amount fails the test at once
  // instead of counting as zero.
  static norvo::Decimal Amount(const char* text) { return norvo::Decimal::Parse(text).value(); }
  void StartAndInit() {
    Start();
    Frames(5);
  }
};

TEST_F(RepositoryTest, FirstLaunchFactsAndTheNextLaunch) {
  StartAndInit();
  EXPECT_EQ(Repo::SessionId(), 1);
  EXPECT_EQ(Repo::SessionId(), 1);  // one per process
  EXPECT_EQ(Repo::InstallVersion(), "1.4.0");
  EXPECT_EQ(Repo::ActiveDays(), 0);
  // With no account set, the account id is the device id.
  EXPECT_EQ(Repo::AccountID(), NDeviceInfoRepo::DeviceId());
  EXPECT_EQ(Repo::FirstLogInMillis(), host->NowMillis());
  EXPECT_EQ(Repo::MaxPassedLevel(), 0);
  EXPECT_EQ(norvo::PlayerParams::SessionId(), 1);  // the obsolete names read the same values
  EXPECT_EQ(norvo::NDeviceInfo::DeviceId(), NDeviceInfoRepo::DeviceId());

  // Read before the clock moves, because the second launch, three days later, must still report
  // this moment and not its own.
  const int64_t firstLogin = host->NowMillis();
  host->Advance(3LL * 86'400'000);
  Relaunch();
  StartAndInit();
  EXPECT_EQ(Repo::SessionId(), 2);
  EXPECT_EQ(Repo::FirstLogInMillis(), firstLogin);
  EXPECT_EQ(Repo::InstallVersion(), "1.4.0");
}

TEST_F(RepositoryTest, ActiveDaysCountsWholeLocalDaysSinceTheFirstLogin) {
  Start();
  // Moves the first login back by exactly two days of 86,400,000 ms.
  Repo::SetFirstLogInMillis(host->NowMillis() - 2LL * 86'400'000);
  EXPECT_EQ(Repo::ActiveDays(), 2);
  // Characters 11 to 18 of the fixed date format are the time of day, so this checks that the
  // login date is cut to midnight.
  EXPECT_EQ(Repo::FirstLoginDate().ToString().substr(11, 8), "00:00:00");
}

TEST_F(RepositoryTest, MaxPassedLevelNeverGoesDown) {
  Start();
  Repo::SetMaxPassedLevel(5);
  // A lower level is ignored, so 5 stays until 8 is set.
  Repo::SetMaxPassedLevel(3);
  EXPECT_EQ(Repo::MaxPassedLevel(), 5);
  Repo::SetMaxPassedLevel(8);
  EXPECT_EQ(Repo::MaxPassedLevel(), 8);
}

TEST_F(RepositoryTest, DeviceFactsAreLowerCasedAndNamedByTheirSource) {
  host->SetLocale("fr_FR.UTF-8");
  Start();
  const auto info = NDeviceInfoRepo::Get();
  EXPECT_EQ(info.PackageName, "com.vexa.escape");
  EXPECT_EQ(info.GameName, "vexa");
  EXPECT_EQ(info.Platform, "android");
  EXPECT_EQ(info.SdkCoreVersion, "2.2.4");
  EXPECT_EQ(info.DeviceName, "test-box");
  EXPECT_EQ(info.DeviceGpu, "null gpu");
  EXPECT_EQ(info.ScreenWidth, 1280);
  EXPECT_EQ(info.Language, "French");
  EXPECT_EQ(info.IDFV, "machine-id-0123456789");
  EXPECT_EQ(host->Count("NDeviceInfoRepo init complete"), 1u);
}

TEST_F(RepositoryTest, PlatformComesFromSettingsWhenSet) {
  host->SetSetting(norvo::settings::kPlatform, "linux");
  Start();
  EXPECT_EQ(NDeviceInfoRepo::Platform(), "linux");
}

TEST(NLanguageTest, MapsLocalesToEnglishNames) {
  struct Case {
    const char* locale;
    const char* name;
  };
  // The language code may be followed by an underscore or a hyphen, with or without an encoding.
  // The C locale counts as English, and an unlisted code gives Unknown.
  for (const Case& c : {Case{"en_US.UTF-8", "English"}, Case{"zh-CN", "Chinese"}, Case{"fa_IR", "Persian"},
                        Case{"pt_BR", "Portuguese"}, Case{"C", "English"}, Case{"xx_YY", "Unknown"}}) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(norvo::NLanguage::EnglishName(c.locale), c.name);
  }
}

TEST_F(RepositoryTest, DeviceIdFallsBackThroughItsChain) {
  struct Case {
    const char* name;
    std::string androidId;
    std::string advertisingId;
    bool expectHash;
    std::string expect;
  };
  // An Android id that is a placeholder or too short is passed over for the advertising id. With
  // neither, the result is a 40-character lower-case hex string.
  const std::vector<Case> cases = {
      {"android id used", "a1b2c3d4e5", "ad-id-777", false, "a1b2c3d4e5"},
      {"unknown android id", "UNKNOWN", "ad-id-777", false, "ad-id-777"},
      {"short android id", "123", "ad-id-777", false, "ad-id-777"},
      {"neither id", "", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->SetSetting(norvo::settings::kAndroidId, c.androidId);
    host->SetSetting(norvo::settings::kAdvertisingId, c.advertisingId);
    // GetDeviceId works the id out from the current settings on each call, so one test can walk
    // the whole chain. DeviceId, used in the next test, keeps the first result.
    const std::string id = NDeviceInfoRepo::GetDeviceId();
    if (c.expectHash) {
      // Two separate calls must agree, so the fallback string cannot depend on anything random.
      EXPECT_EQ(id, NDeviceInfoRepo::CreateUniqueString());
      EXPECT_EQ(id.size(), 40u);
      EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    } else {
      EXPECT_EQ(id, c.expect);
    }
  }
}

TEST_F(RepositoryTest, DeviceIdStaysTheSameWhenTheAndroidIdChangesLater) {
  host->SetSetting(norvo::settings::kAndroidId, "first-android-id");
  Start();
  EXPECT_EQ(NDeviceInfoRepo::DeviceId(), "first-android-id");
  Relaunch();
  // Set after the relaunch but before Start, so the new life sees the changed id and still has to
  // prefer the stored one.
  host->SetSetting(norvo::settings::kAndroidId, "second-android-id");
  Start();
  EXPECT_EQ(NDeviceInfoRepo::DeviceId(), "first-android-id");
}

TEST_F(RepositoryTest, IdsNeverAppearInTheLog) {
  host->SetSetting(norvo::settings::kAndroidId, "SECRET-ANDROID-ID");
  host->SetSetting(norvo::settings::kAdvertisingId, "SECRET-AD-ID");
  StartAndInit();
  // This and the next check prove that the id was really read and kept. Otherwise its absence from
  // the log would show nothing.
  EXPECT_EQ(norvo::NorvoAdvertisingId::Get(), "SECRET-AD-ID");
  EXPECT_EQ(Repo::SelfDefine::Properties()["advertisingId"], "SECRET-AD-ID");
  // Quitting first brings the lines written at game stop into the search.
  norvo::NorvoApp::Quit();
  // Guards against a pass on an empty log.
  EXPECT_GT(host->Lines().size(), 5u);
  for (const char* secret : {"SECRET-ANDROID-ID", "SECRET-AD-ID", "machine-id-0123456789"}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(host->Count(secret), 0u) << host->Dump();
  }
}

TEST_F(RepositoryTest, AdvertisingIdKeepsTheStoredOneWhenThePlatformGivesNone) {
  // Saved before the start, so initialisation finds an id from an earlier launch while the test
  // gives the host none.
  norvo::NDataPool::Instance().Save<std::string>(norvo::NorvoAdvertisingId::kKey, "stored-ad-id");
  StartAndInit();
  EXPECT_EQ(norvo::NorvoAdvertisingId::Get(), "stored-ad-id");
}

TEST_F(RepositoryTest, InAppLtvIsTheCurrencyWithMostPurchases) {
  Start();
  // With no purchase yet, the summary still exists and carries the currency code unknown.
  EXPECT_EQ(Repo::InApp::InAppLtv().isoCurrencyCode, "unknown");
  // The choice goes by number of purchases, not amount. EUR gets 2, 4.5 and 1, which makes 3
  // purchases, a total of 7.5 and a maximum of 4.5. It wins although the single USD purchase of 5
  // is larger than any of them.
  Repo::InApp::Update(2, "EUR");
  Repo::InApp::Update(5, "USD");
  Repo::InApp::Update(Amount("4.5"), "EUR");
  Repo::InApp::Update(1, "EUR");
  const auto ltv = Repo::InApp::InAppLtv();
  EXPECT_EQ(ltv.isoCurrencyCode, "EUR");
  EXPECT_EQ(ltv.count, 3);
  EXPECT_EQ(ltv.total, Amount("7.5"));
  EXPECT_EQ(ltv.max, Amount("4.5"));
  // Ties keep the first currency.
  Repo::InApp::Update(1, "USD");
  // USD now has 3 purchases as well.
  Repo::InApp::Update(1, "USD");
  EXPECT_EQ(Repo::InApp::InAppLtv().isoCurrencyCode, "EUR");
}

TEST_F(RepositoryTest, PurchaseSummaryKeepsEveryDigitAcrossALaunch) {
  Start();
  Repo::InApp::Update(Amount("12345678901234567.89"), "EUR");
  // The exact sum is 12345678901234567.90, whose last zero is dropped in text. A double could not
  // hold these 19 digits, so a detour through one in storage would show here.
  Repo::InApp::Update(Amount("0.01"), "EUR");
  Relaunch();
  Start();
  const auto ltv = Repo::InApp::InAppLtv();
  EXPECT_EQ(ltv.count, 2);
  EXPECT_EQ(ltv.total.ToString(), "12345678901234567.9");
  EXPECT_EQ(ltv.max.ToString(), "12345678901234567.89");
}

TEST_F(RepositoryTest, PurchaseBeyondTheDecimalRangeLeavesTheTotalAsItWas) {
  Start();
  const norvo::Decimal nines = Amount("99999999999999999999999999999999999999");  // 38 digits
  Repo::InApp::Update(nines, "EUR");
  // Twice 38 nines needs 39 digits. The whole purchase is left out of the summary, so the count
  // stays at 1 along with the total.
  Repo::InApp::Update(nines, "EUR");
  const auto ltv = Repo::InApp::InAppLtv();
  EXPECT_EQ(ltv.count, 1);
  EXPECT_EQ(ltv.total, nines);
  EXPECT_EQ(host->Count("The EUR purchase total is beyond 38 digits", norvo::NLogLevel::Error), 1u);
}

TEST_F(RepositoryTest, FirstInAppValuesAreAbsentUntilSet) {
  Start();
  EXPECT_FALSE(Repo::InApp::FirstInAppLv());
  EXPECT_FALSE(Repo::InApp::FirstInAppDateStr());
  Repo::InApp::SetFirstInAppLv(4);
  // 10:20:30 at +07:00 is 03:20:30 UTC, which is the same calendar day, so the date string is the
  // same for both.
  Repo::InApp::SetFirstInAppDate(norvo::NDateTime{1714533630000, 7 * 60});
  EXPECT_EQ(Repo::InApp::FirstInAppLv(), 4);
  EXPECT_EQ(Repo::InApp::FirstInAppDate()->offsetMinutes, 0);  // stored in UTC
  EXPECT_EQ(Repo::InApp::FirstInAppDateStr(), "2024-05-01");
}

TEST_F(RepositoryTest, AdCountsIncrementAndPersist) {
  Start();
  EXPECT_EQ(Repo::Ad::AdCountOf(AdType::Reward), 0);
  EXPECT_EQ(Repo::Ad::IncrementAdCount(AdType::Reward), 1);
  EXPECT_EQ(Repo::Ad::IncrementAdCount(AdType::Reward), 2);
  Repo::Ad::SetAdCountOf(AdType::Banner, 7);
  EXPECT_EQ(Repo::Ad::AdCountOf(AdType::Banner), 7);
  // Reads the stored key directly. If the key text changed, counts saved by earlier launches would
  // no longer be found.
  EXPECT_EQ(norvo::NDataPool::Instance().GetOrDefault<int>("Analytic_SDK_Data_Reward_Ad_Count", 0), 2);
  EXPECT_FALSE(Repo::Ad::AdLtv());
  Repo::Ad::SetAdLtv(0.25);
  EXPECT_EQ(Repo::Ad::AdLtv(), 0.25);
}

TEST_F(RepositoryTest, SelfDefinedPropertiesMergeAndRemove) {
  Start();
  Repo::SelfDefine::AddProperty("first", 1);
  // Merging keeps the property added before, so three remain.
  Repo::SelfDefine::AddProperties({{"second", "two"}, {"third", 3}});
  auto props = Repo::SelfDefine::Properties();
  // The size is checked before indexing, because operator[] on a non-const JSON object adds a
  // missing key.
  EXPECT_EQ(props.size(), 3u);
  EXPECT_EQ(props["first"], 1);
  Repo::SelfDefine::RemoveProperties({"first", "third"});
  EXPECT_EQ(Repo::SelfDefine::Properties(), nlohmann::ordered_json({{"second", "two"}}));
  Repo::SelfDefine::Clear();
  EXPECT_TRUE(Repo::SelfDefine::Properties().empty());
}

}  // namespace
