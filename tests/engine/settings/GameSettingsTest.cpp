// The game's settings: defaults, the data folder's override file, VEXA_* variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/settings/GameSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::GameSettings;
using testing_support::TempFolder;

namespace {
// Covers the kinds of value the tests read: text, whole and fractional numbers, and a bool. The
// tests tell from a result such as "1.0" or 30 that a default was kept.
constexpr const char* kDefaults = R"({
  "app": {"packageId": "com.example.default", "version": "1.0"},
  "net": {"caFile": "", "timeoutSeconds": 30, "retry": true},
  "ads": {"bannerUnitId": "default-banner", "gap": 1.5}
})";

// Builds settings from the folder's two files and the given variables alone. Files are read when
// this is called, so a test must write them first; either may be missing.
GameSettings Make(const TempFolder& dir, std::map<std::string, std::string> env = {}) {
  GameSettings::Sources s;
  s.defaults = dir / "settings.json";
  s.overrides = dir / "config.json";
  s.environment = std::move(env);
  // Keeps VEXA_* variables set on the machine that runs the tests from changing the results.
  s.useProcessEnvironment = false;
  return GameSettings(s);
}
}  // namespace

// A dot becomes an underscore, a capital letter starts a new word, and everything is put in upper
// case. A digit starts no new word: sdk.v2Key gives V2_KEY, not V_2_KEY.
TEST(GameSettings, EnvironmentNamesFollowTheDottedKey) {
  EXPECT_EQ(GameSettings::EnvironmentName("net.caFile"), "VEXA_NET_CA_FILE");
  EXPECT_EQ(GameSettings::EnvironmentName("ads.bannerUnitId"), "VEXA_ADS_BANNER_UNIT_ID");
  EXPECT_EQ(GameSettings::EnvironmentName("sdk.v2Key"), "VEXA_SDK_V2_KEY");
}

TEST(GameSettings, OverrideFileThenEnvironmentWinOverTheDefaults) {
  TempFolder dir;
  TempFolder::Write(dir / "settings.json", kDefaults);
  // The file names only part of each section. The rest must survive, so files are merged value by
  // value and not section by section.
  TempFolder::Write(dir / "config.json", R"({"app": {"version": "2.0"}, "ads": {"gap": 3}})");
  const GameSettings s = Make(dir, {{"VEXA_ADS_BANNER_UNIT_ID", "from-env"},
                                    {"VEXA_NET_TIMEOUT_SECONDS", "5"},
                                    {"VEXA_NET_RETRY", "false"},
                                    {"VEXA_APP_VERSION", "3.0"}});
  // Still the default, although the override file has an app section of its own without this key.
  EXPECT_EQ(s.GetString("app.packageId"), "com.example.default");
  EXPECT_EQ(s.GetString("app.version"), "3.0");   // environment over file over default
  EXPECT_DOUBLE_EQ(s.GetNumber("ads.gap"), 3);    // file over default
  EXPECT_EQ(s.GetString("ads.bannerUnitId"), "from-env");
  // Variables are always text; this one is read as a number, as the default it replaces is.
  EXPECT_EQ(s.GetInt("net.timeoutSeconds"), 5);
  // The fallback is true, so false can only come from the variable.
  EXPECT_FALSE(s.GetBool("net.retry", true));
  EXPECT_EQ(s.GetString("net.missing", "fallback"), "fallback");
  EXPECT_EQ(s.GetInt("app.packageId", -1), -1);   // another type gives the fallback
}

TEST(GameSettings, EnvironmentValueOfTheWrongTypeKeepsTheSettingAndLogsNoValue) {
  TempFolder dir;
  TempFolder::Write(dir / "settings.json", kDefaults);
  testing_support::LogCapture log(engine::log::Level::Warn);
  // The default is a number and this text is not, so the variable is dropped and 30 stays.
  const GameSettings s = Make(dir, {{"VEXA_NET_TIMEOUT_SECONDS", "soon-secret"}});
  EXPECT_EQ(s.GetInt("net.timeoutSeconds"), 30);
  EXPECT_EQ(log.Count("VEXA_NET_TIMEOUT_SECONDS"), 1u);
  // The warning may name the variable but must not repeat its text, since settings can hold
  // secrets that do not belong in a log.
  EXPECT_EQ(log.Count("soon-secret"), 0u);
}

TEST(GameSettings, BrokenOverrideFileIsIgnoredAndKeptAside) {
  // Found by fuzzing: a number no double holds escaped the reader as an exception, and nesting this
  // deep overflowed the stack of the merge.
  std::string deep;
  // Builds 100000 objects, each inside the one before, around a single 1; the matching closing
  // braces are added after the loop, so only the depth is unusual.
  for (int i = 0; i < 100000; ++i) deep += "{\"app\": ";
  deep += "1" + std::string(100000, '}');
  // One text that is cut off, one with a number beyond the range of a double (about 1.8e308), and
  // one that is nested too deeply.
  const std::vector<std::string> broken = {"{\"app\": ", "{\"app\": {\"version\": 1e999}}", deep};
  for (size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    // Each case needs a new folder because the broken file is moved away when it is read.
    TempFolder dir;
    TempFolder::Write(dir / "settings.json", kDefaults);
    TempFolder::Write(dir / "config.json", broken[i]);
    testing_support::LogCapture log(engine::log::Level::Warn);
    const GameSettings s = Make(dir);
    // The default wins: nothing from a broken override file is used, even if part of it could be
    // read.
    EXPECT_EQ(s.GetString("app.version"), "1.0");
    // The file is gone from its usual name, so the next start does not run into it again.
    EXPECT_FALSE(std::filesystem::exists(dir / "config.json"));
    EXPECT_EQ(log.Count("is ignored", engine::log::Level::Error), 1u);
  }
}

TEST(GameSettings, BrokenDefaultsAreNamedByFileLineAndColumn) {
  TempFolder dir;
  TempFolder::Write(dir / "settings.json", "{\n  \"app\": {\"version\": \"1.0\" \"x\"}\n}");
  testing_support::LogCapture log(engine::log::Level::Warn);
  const GameSettings s = Make(dir);
  EXPECT_EQ(s.DefaultsProblem(), (dir / "settings.json").string() + ": broken JSON at line 2, column 30");
  TempFolder::Write(dir / "settings.json", kDefaults);
  // An empty text means no problem. New settings are built here because the earlier object has
  // already read the broken file.
  EXPECT_EQ(Make(dir).DefaultsProblem(), "");
}

// A number outside its declared range keeps the default, with one warning that names the
// setting and never its value, however often it is read.
TEST(GameSettings, NumbersOutsideTheirRangeKeepTheDefaultWithOneWarning) {
  TempFolder dir;
  TempFolder::Write(dir / "settings.json", kDefaults);
  // The values are the key, the default, and the lowest and highest number allowed: 1 to 600, with
  // 30 used for anything outside.
  constexpr GameSettings::NumberSetting kTimeout{"net.timeoutSeconds", 30, 1, 600};
  constexpr GameSettings::NumberSetting kMissing{"net.missing", 7, 1, 600};
  struct Case {
    const char* name;
    std::string value;
    double expected;
  };
  // The lowest case shows that the limit itself is allowed: 1 is kept while 0 falls back to 30.
  // 86400 lies above 600 and falls back too.
  for (const Case& c : {Case{"inside", "45", 45}, Case{"zero", "0", 30}, Case{"negative", "-512", 30},
                        Case{"too big", "86400", 30}, Case{"lowest", "1", 1}}) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log(engine::log::Level::Warn);
    const GameSettings s = Make(dir, {{"VEXA_NET_TIMEOUT_SECONDS", c.value}});
    EXPECT_DOUBLE_EQ(s.GetNumber(kTimeout), c.expected);
    // Read a second time on purpose: the count below must still be one warning, not one per read.
    EXPECT_DOUBLE_EQ(s.GetNumber(kTimeout), c.expected);
    EXPECT_DOUBLE_EQ(s.GetNumber(kMissing), 7);
    // None of the accepted values is 30, so an expected 30 marks the cases where the value was
    // refused and a warning is due.
    EXPECT_EQ(log.Count("net.timeoutSeconds"), c.expected == 30 ? 1u : 0u);
    // A lone 0 or 1 can turn up in a warning for other reasons, for example as part of the limits
    // 1 and 600, so only the longer values can be searched for.
    if (c.value != "0" && c.value != "1") {
      EXPECT_EQ(log.Count(c.value), 0u);
    }
  }
}

// A word that is not one of the setting's words keeps the default, with one warning that names
// the setting and its words and never the value.
TEST(GameSettings, UnknownWordsKeepTheDefaultWithOneWarning) {
  TempFolder dir;
  TempFolder::Write(dir / "settings.json", R"({"ads": {"outcome": "reward", "count": 3}})");
  static constexpr std::string_view kWords[] = {"reward", "closed", "noFill"};
  constexpr GameSettings::ChoiceSetting kOutcome{"ads.outcome", "reward", kWords};
  // Its default differs from that of kOutcome and kMissing, so a mix-up between the settings would
  // show in the result.
  constexpr GameSettings::ChoiceSetting kCount{"ads.count", "closed", kWords};
  constexpr GameSettings::ChoiceSetting kMissing{"ads.missing", "noFill", kWords};
  struct Case {
    const char* name;
    std::string value;
    std::string expected;
  };
  // Words must match exactly, so "Closed" is refused although "closed" is allowed. An empty
  // variable counts as a value that is not a word, and gets a warning as well.
  for (const Case& c : {Case{"a word", "closed", "closed"}, Case{"another", "noFill", "noFill"},
                        Case{"unknown", "sometimes-secret", "reward"}, Case{"case differs", "Closed", "reward"},
                        Case{"empty", "", "reward"}}) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log(engine::log::Level::Warn);
    const GameSettings s = Make(dir, {{"VEXA_ADS_OUTCOME", c.value}});
    EXPECT_EQ(s.GetChoice(kOutcome), c.expected);
    EXPECT_EQ(s.GetChoice(kOutcome), c.expected);
    EXPECT_EQ(s.GetChoice(kMissing), "noFill");
    // The expected word equals the given one just when it was accepted; otherwise one warning is
    // due for the two reads.
    EXPECT_EQ(log.Count("ads.outcome"), c.expected == c.value ? 0u : 1u);
    // Only "sometimes-secret" is longer than six characters. The allowed words may appear in the
    // warning, which lists them, so searching for "closed" would prove nothing.
    if (c.value.size() > 6) {
      EXPECT_EQ(log.Count(c.value), 0u);
    }
    EXPECT_EQ(s.GetChoice(kCount), "closed") << "a number is not a word";
    EXPECT_EQ(log.Count("ads.count"), 1u);
  }
}

TEST(GameSettings, ShippedSettingsFileParsesAndNamesTheEngineKeys) {
  TempFolder dir;
  GameSettings::Sources sources;
  // Reads the file that ships with the content instead of a temporary one, and names no override
  // file, so a mistake in the shipped file itself fails this test.
  sources.defaults = engine::ContentPath("config/settings.json");
  sources.useProcessEnvironment = false;
  testing_support::LogCapture log(engine::log::Level::Warn);
  const GameSettings s(sources);
  EXPECT_EQ(log.Lines().size(), 0u);
  for (const char* key : {"app.packageId", "app.version", "net.caFile", "content.address", "content.catalogue",
                          "network.checkAddress"}) {
    SCOPED_TRACE(key);
    // Asks only whether the key is there; what it is set to does not matter here.
    EXPECT_TRUE(s.Has(key));
  }
}
