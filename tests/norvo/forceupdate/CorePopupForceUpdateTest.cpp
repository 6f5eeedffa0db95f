// The update check: version comparison, which prompt shows, its texts and the store link.
#include "norvo/forceupdate/CorePopupForceUpdate.h"

#include "norvo/NorvoSettings.h"
#include "norvo/abtest/NConfigRepo.h"
#include "norvo/abtest/NConfigSettings.h"
#include "norvo/abtest/NorvoConfig.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NorvoMain.h"
#include "tests/norvo/TestHost.h"
#include "tests/support/HttpsFixture.h"

namespace {

using namespace norvo;
using Json = nlohmann::ordered_json;

TEST(CompareVersionTest, ComparesTheCommonPartsAsWholeNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"1.5", "1.4", 1},      {"1.5", "1.6", -1},     {"2.0", "2.0", 0},    {"1.10", "1.9", 1},
      {"1.2", "1.2.5", 0},    {"1.2.9", "1.2", 0},    {"2", "1.9.9", 1},    {"", "1.0", -1},
      {"1.x", "1.0", -1},     {"2.x", "1.0", -1},     {"2.0", "1.x", -1},   {"1..2", "1.0.2", -1},
      {"1.0 ", "1.0", -1},    {"1.0", "", -1},        {"3", "3.beta", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CorePopupForceUpdate::CompareVersion(c.a, c.b), c.expected);
  }
}

// Below the minimum is Forced, from there up to the target is Optional, and reaching the target
// gives None.
TEST(CompareVersionTest, MinimumAndTargetVersionsPickThePrompt) {
  ForceUpdateConfig config;
  config.n_core_popupUpdate_minVersion_android = "1.5";
  config.n_core_popupUpdate_targetVersion_android = "2.0";
  EXPECT_EQ(CorePopupForceUpdate::Decide(config, "1.4"), ForceUpdateKind::Forced);
  EXPECT_EQ(CorePopupForceUpdate::Decide(config, "1.6"), ForceUpdateKind::Optional);
  EXPECT_EQ(CorePopupForceUpdate::Decide(config, "2.0"), ForceUpdateKind::None);
  // CompareVersion yields -1 against an empty version, so a missing setting has to be told apart
  // from an older app; otherwise an empty configuration would force an update.
  EXPECT_EQ(CorePopupForceUpdate::Decide(ForceUpdateConfig{}, "0.1"), ForceUpdateKind::None);
  // The same holds for unreadable versions: the -1 they produce must not bring up a prompt.
  config.n_core_popupUpdate_minVersion_android = "9.beta";
  config.n_core_popupUpdate_targetVersion_android = "x";
  EXPECT_EQ(CorePopupForceUpdate::Decide(config, "1.0"), ForceUpdateKind::None);
}

// The entry is picked by language name. Both update texts receive the same words, and the cancel
// text is filled in even for the forced form.
TEST(ForceUpdatePromptTest, TextsComeFromTheSystemLanguageEntry) {
  const auto languages = CorePopupForceUpdate::ParseLanguages(R"({"localizeInfos":[
      {"Language":"French","Cancel":"Plus tard","Update":"Mettre à jour","Title":"Nouvelle version"},
      {"Language":"English","Cancel":"Later!","Update":"Get it","Title":"New version"}]})");
  ASSERT_EQ(languages.size(), 2u);
  const auto forced = CorePopupForceUpdate::Build(ForceUpdateKind::Forced, languages, "French");
  EXPECT_TRUE(forced.visible);
  EXPECT_TRUE(forced.groupOk);
  EXPECT_FALSE(forced.groupOkCancel);
  EXPECT_EQ(forced.textTitle, "Nouvelle version");
  EXPECT_EQ(forced.textUpdate, "Mettre à jour");
  EXPECT_EQ(forced.textUpdate1, "Mettre à jour");
  EXPECT_EQ(forced.textCancel, "Plus tard");

  // German has no entry. The template's texts stay, and the English entry is not used in its
  // place.
  const auto optional = CorePopupForceUpdate::Build(ForceUpdateKind::Optional, languages, "German");
  EXPECT_TRUE(optional.groupOkCancel);
  EXPECT_FALSE(optional.groupOk);
  EXPECT_EQ(optional.textTitle, NorvoPopupForceUpdate{}.textTitle);  // the template's own texts
  // Text that is not JSON gives an empty list instead of an exception.
  EXPECT_TRUE(CorePopupForceUpdate::ParseLanguages("not json").empty());
}

// Without a configured address the link is built from the package name; a configured one replaces
// it.
TEST(ForceUpdatePromptTest, StoreLinkAndItsAllowedSchemes) {
  ForceUpdateConfig config;
  EXPECT_EQ(CorePopupForceUpdate::StoreUrl(config, "com.vexa.escape"), "market://details?id=com.vexa.escape");
  config.n_core_popupUpdate_url_store_android = "https://store.example/vexa";
  EXPECT_EQ(CorePopupForceUpdate::StoreUrl(config, "com.vexa.escape"), "https://store.example/vexa");
  for (const char* ok : {"market://details?id=x", "https://store.example/vexa"}) {
    SCOPED_TRACE(ok);
    EXPECT_TRUE(CorePopupForceUpdate::IsOpenableUrl(ok));
  }
  // The scheme must stand at the very start: a leading space fails although https follows, and so
  // does an empty address.
  for (const char* bad : {"http://store.example", "javascript:alert(1)", "file:///etc/passwd", "intent://x", " https://x", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(CorePopupForceUpdate::IsOpenableUrl(bad));
  }
}

// The update check and configuration keep static state, so it is reset before and after each test
// to keep one case from affecting the next.
class ForceUpdateFlowTest : public norvo_test::SdkTest {
 protected:
  ForceUpdateFlowTest() {
    NConfigRepo::Reset();
    NorvoConfig::Reset();
    CorePopupForceUpdate::Reset();
    // Collects addresses instead of opening them. The lambda holds this, so it may be called only
    // while the fixture lives.
    CorePopupForceUpdate::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    // No configuration service answers: the stored answer of an earlier launch is used.
    host->SetSetting(settings::kConfigEndpoint, unreachable.Url(""));
  }
  ~ForceUpdateFlowTest() override {
    CorePopupForceUpdate::Reset();
    NConfigRepo::Reset();
    NorvoConfig::Reset();
  }
  // The answer has to be stored before Start, since with the service refusing connections it is
  // the source of the configuration. The loop stops after 50 frames, so a start that hangs ends in
  // a failed check instead of blocking the test run.
  void StartWith(const Json& configs) {
    NDataPool::Instance().Save(NConfigRepo::kKey, Json{{"configs", configs}});
    CorePopupForceUpdate::Init();
    Start();
    for (int i = 0; i < 50 && NorvoMain::InitState() == ExecState::Processing; ++i) Frames(1);
  }

  testing_support::HttpsFixture unreachable{testing_support::HttpsMode::Refuse};
  std::vector<std::string> opened;
};

// 1.4.0 is below both versions, and the minimum wins: the prompt is Forced, not Optional.
TEST_F(ForceUpdateFlowTest, OlderThanTheMinimumGetsTheForcedPromptAfterInit) {
  StartWith({{"n_core_popupUpdate_minVersion_android", "1.5"}, {"n_core_popupUpdate_targetVersion_android", "2.0"}});
  ASSERT_EQ(NorvoMain::InitState(), ExecState::Succeed);
  EXPECT_EQ(host->Count("CorePopupForceUpdate init complete", NLogLevel::Info), 1u);
  const auto shown = CorePopupForceUpdate::Current();  // the test host's app is 1.4.0
  EXPECT_TRUE(shown.visible);
  EXPECT_TRUE(shown.groupOk);
  CorePopupForceUpdate::PressCancel();
  EXPECT_TRUE(CorePopupForceUpdate::Current().visible);  // the forced form has no way out
  CorePopupForceUpdate::PressUpdate();
  ASSERT_EQ(opened.size(), 1u);
  // No store address is configured, so the market link with the package name is used.
  EXPECT_EQ(opened[0], "market://details?id=" + NDeviceInfoRepo::PackageName());
}

// 1.4.0 is above the minimum 1.0 and differs from the target 1.4.1 in the third part, which gives
// the optional form.
TEST_F(ForceUpdateFlowTest, OptionalPromptCancelsAndRefusesOtherSchemes) {
  StartWith({{"n_core_popupUpdate_minVersion_android", "1.0"},
             {"n_core_popupUpdate_targetVersion_android", "1.4.1"},
             {"n_core_popupUpdate_url_store_android", "javascript:steal()"}});
  ASSERT_TRUE(CorePopupForceUpdate::Current().groupOkCancel);
  // The address is checked when the button is pressed: nothing is opened, one error is written,
  // and the prompt can still be cancelled.
  CorePopupForceUpdate::PressUpdate();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(host->Count("not a market: or https: address", NLogLevel::Error), 1u);
  CorePopupForceUpdate::PressCancel();
  EXPECT_FALSE(CorePopupForceUpdate::Current().visible);
}

// The minimum "1.4" has two parts, and over those it equals 1.4.0; the target matches in full, so
// neither prompt applies.
TEST_F(ForceUpdateFlowTest, CurrentVersionShowsNothing) {
  StartWith({{"n_core_popupUpdate_minVersion_android", "1.4"}, {"n_core_popupUpdate_targetVersion_android", "1.4.0"}});
  EXPECT_FALSE(CorePopupForceUpdate::Current().visible);
  // Pressing update while the prompt is hidden does nothing, even though a market link could be
  // built.
  CorePopupForceUpdate::PressUpdate();
  EXPECT_TRUE(opened.empty());
}

}  // namespace
