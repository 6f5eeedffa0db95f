// The SDK's JSON utility, date format, file wrapper, singletons and service list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "norvo/NorvoHostAccess.h"
#include "norvo/NorvoSettings.h"
#include "norvo/core/INInit.h"
#include "norvo/core/NSdkException.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/core/NServices.h"
#include "norvo/util/JsonUtil.h"
#include "norvo/util/NDateTime.h"
#include "norvo/util/NFile.h"
#include "norvo/util/NGenerics.h"
#include "norvo/util/NSingleton.h"
#include "tests/norvo/TestHost.h"

namespace {

using norvo::NDateTime;
using norvo_test::SdkTest;

// Exercises the small helpers beneath the SDK, each through its own calls: date text, coloured
// logging, the file wrapper, singletons, the service list and range-checked number settings. Tests
// that need a host use SdkTest, which supplies a fresh folder and records console lines, but they
// call the helpers directly without running the load phases. What a helper logs is checked as part
// of its result, along with the value it returns.
TEST(NDateTimeTest, WritesAndParsesTheFixedFormatWithItsOffset) {
  // 2024-05-01 03:20:30 UTC shown at +07:00.
  const NDateTime d{1714533630000, 7 * 60};
  EXPECT_EQ(d.ToString(), "2024-05-01 10:20:30+07:00");
  EXPECT_EQ(NDateTime::Parse("2024-05-01 10:20:30+07:00"), d);
  // The milliseconds name the same instant and the offset only moves the clock shown: -150 minutes
  // takes 03:20:30 back to 00:50:30. The extra parentheses keep the comma inside the braces from
  // splitting the macro's arguments.
  EXPECT_EQ((NDateTime{1714533630000, -150}.ToString()), "2024-05-01 00:50:30-02:30");
  EXPECT_EQ(norvo::JsonUtil::ToJson(d), "\"2024-05-01 10:20:30+07:00\"");
  EXPECT_EQ((norvo::JsonUtil::FromJson<NDateTime>("\"2024-05-01 10:20:30+07:00\"")), d);
  EXPECT_EQ(d.DateString(), "2024-05-01");
  EXPECT_EQ(NDateTime::Utc(-62135596800000).DateString(), "0001-01-01");  // four digits, zeros kept
  EXPECT_EQ(NDateTime::Utc(253402214400000).DateString(), "9999-12-31");
  // Midnight is taken at the value's own offset, which makes it 17:00 UTC on the day before.
  EXPECT_EQ(d.StartOfDay().ToString(), "2024-05-01 00:00:00+07:00");
  // The last text has a valid date and time, but its offset is not written as hours and minutes
  // with two digits each.
  for (const char* bad : {"", "2024-13-01", "yesterday", "2024-05-01 10:20:30+7"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(NDateTime::Parse(bad));
  }
}

class LoggerTest : public SdkTest {};

TEST_F(LoggerTest, WrapsTextInItsColourAndUnfoldsWrappedFailures) {
  norvo::CoreLogger::Instance().Info("core");
  norvo::AnalyticLogger::Instance().Warning("analytic");
  // An aggregate is logged as one line for each exception it holds, with no line for the aggregate
  // itself.
  norvo::CoreLogger::Instance().Error(std::make_exception_ptr(norvo::NAggregateException(
      {std::make_exception_ptr(std::runtime_error("first")), std::make_exception_ptr(std::runtime_error("second"))})));
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      // Called inside the catch block because it attaches the exception being handled at that
      // moment. The logger then writes only the innermost text, so outer does not appear.
      std::throw_with_nested(std::runtime_error("outer"));
    }
  } catch (...) {
    norvo::CoreLogger::Instance().Warning(std::current_exception());
  }
  const auto lines = host->Lines();
  // Five lines: two plain, two from the aggregate and one from the nested failure. ASSERT stops
  // the test here, since the indexing below would run past a shorter list.
  ASSERT_EQ(lines.size(), 5u) << host->Dump();
  EXPECT_EQ(lines[0].text, "<color=#ecbd77> core </color>");
  EXPECT_EQ(lines[1].text, "<color=#35adcf> analytic </color>");
  EXPECT_EQ(lines[1].level, norvo::NLogLevel::Warning);
  EXPECT_EQ(lines[2].text, "<color=#ecbd77> first </color>");
  EXPECT_EQ(lines[3].text, "<color=#ecbd77> second </color>");
  EXPECT_EQ(lines[3].level, norvo::NLogLevel::Error);
  EXPECT_EQ(lines[4].text, "<color=#ecbd77> inner </color>");
}

class NFileTest : public SdkTest {};

TEST_F(NFileTest, PathIsBelowDataWithTxtAddedOnceAndSavingMakesTheFolders) {
  norvo::NFile::OnStart();
  EXPECT_EQ(host->Count("NFile init complete", norvo::NLogLevel::Info), 1u);
  const std::string path = norvo::NFile("Sdk/Data").GetFilePath();
  EXPECT_EQ(path, (folder / "data" / "Sdk" / "Data.txt").string());
  // Working out a path must not touch the disk. The folder appears only with the save that
  // follows.
  EXPECT_FALSE(std::filesystem::exists(folder / "data" / "Sdk"));
  ASSERT_TRUE(norvo::NFile("Sdk/Data").Save("{}"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "data" / "Sdk"));
  EXPECT_EQ(norvo::NFile("notes.txt").GetFilePath(), (folder / "data" / "notes.txt").string());
}

TEST_F(NFileTest, SaveLoadAppendAndMissingFileWarns) {
  norvo::NFile file("f");
  // A missing file gives an empty result and a warning that names the path, not an exception.
  EXPECT_FALSE(file.Load());
  EXPECT_EQ(host->Count("Failed to load file from: " + file.GetFilePath(), norvo::NLogLevel::Warning), 1u);
  ASSERT_TRUE(file.Save("one"));
  ASSERT_TRUE(file.Append("two"));
  EXPECT_EQ(file.Load(), "onetwo");
  // Saving replaces the earlier text, so the list loads back without onetwo in front of it.
  ASSERT_TRUE(file.SaveObject(std::vector<int>{1, 2}));
  EXPECT_EQ(file.Load<std::vector<int>>(), (std::vector<int>{1, 2}));
  // No temporary file is left beside it.
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder / "data")) ++files;
  // After two saves and an append, the folder holds only the file itself.
  EXPECT_EQ(files, 1u);
  EXPECT_TRUE(file.Delete());
  EXPECT_FALSE(file.Exists());
}

// Counts its constructions in a static, so the test can tell a reused instance from a new one.
struct Counted {
  Counted() { ++made; }
  static inline int made = 0;
};

TEST(NSingletonTest, MakesOneInstanceUntilReset) {
  // The static outlives a single run of the test, so it is cleared in case the test is repeated in
  // one process.
  Counted::made = 0;
  Counted* a = &norvo::NSingleton<Counted>::Instance();
  EXPECT_EQ(a, &norvo::NSingleton<Counted>::Instance());
  EXPECT_EQ(Counted::made, 1);
  norvo::NSingleton<Counted>::Reset();
  norvo::NSingleton<Counted>::Instance();
  EXPECT_EQ(Counted::made, 2);
  // Leaves no instance behind, so a repeated run starts by making one again.
  norvo::NSingleton<Counted>::Reset();
}

class NGenericsTest : public SdkTest {};

TEST_F(NGenericsTest, ListsServicesInRegistrationOrderAndSkipsOnesThatFail) {
  auto steps = norvo::NGenerics::GetInstances<norvo::INInit>();
  // ASSERT protects the three index accesses below. A newly registered step changes this number
  // and needs its place in the order checked here.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0]->Name(), "NorvoAdvertisingId");
  EXPECT_EQ(steps[1]->Name(), "NorvoSDKInit");
  EXPECT_EQ(steps[2]->Name(), "NConfigInit");
  EXPECT_EQ(norvo::NGenerics::GetInstances<norvo::IPioneerService>().size(), 1u);
  EXPECT_EQ(norvo::NGenerics::GetInstances<norvo::ITerminalService>().size(), 1u);

  // An entry pairs a type name with a factory. This factory throws, which must become a null
  // result and one error with the name, so that one bad service cannot stop the others from being
  // created.
  norvo::NTypeEntry<norvo::INInit> broken{"BrokenInit", []() -> std::shared_ptr<norvo::INInit> {
                                            throw std::runtime_error("no");
                                          }};
  EXPECT_EQ(norvo::NGenerics::GetInstance(broken), nullptr);
  EXPECT_EQ(host->Count("Failed to created instance of type: BrokenInit", norvo::NLogLevel::Error), 1u);
}

}  // namespace

class NumberSettingTest : public SdkTest {};

// A number outside its range, or no number at all, gives the default with one warning per
// setting that names it and never shows the value.
TEST_F(NumberSettingTest, OutOfRangeOrUnreadableValuesGiveTheDefaultWithOneWarning) {
  constexpr norvo::settings::NNumberSetting kFlush = norvo::settings::kCollectorFlushSeconds;
  struct Case {
    const char* name;
    const char* value;
    double expected;
  };
  // 20 is the only value taken as given. Zero is already outside the range, and an empty setting
  // counts as unset, which gives the default of 15 without a warning.
  const Case cases[] = {
      {"inside", "20", 20},      {"zero", "0", 15},         {"negative", "-5", 15},  {"too large", "99999", 15},
      {"not finite", "inf", 15}, {"not a number", "nan", 15}, {"text", "soon", 15}, {"unset", "", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    norvo::NorvoHostAccess::Set(host.get());  // a fresh life: each setting may warn once again
    host->SetSetting(kFlush.key, c.value);
    // The same host records lines for all the cases, so only the growth since this point belongs
    // to the current one.
    const size_t before = host->Count("norvo.collector.flushSeconds", norvo::NLogLevel::Warning);
    EXPECT_DOUBLE_EQ(norvo::NorvoHostAccess::Number(kFlush), c.expected);
    // The second read must give the same number without adding another warning.
    EXPECT_DOUBLE_EQ(norvo::NorvoHostAccess::Number(kFlush), c.expected);
    const bool warns = c.expected != 20 && std::string(c.value) != "";
    EXPECT_EQ(host->Count("norvo.collector.flushSeconds", norvo::NLogLevel::Warning) - before, warns ? 1u : 0u);
    // One-character values such as 0 are left out, because a single digit could match unrelated
    // text in a warning.
    if (warns && std::string(c.value).size() > 1) {
      EXPECT_EQ(host->Count(c.value, norvo::NLogLevel::Warning), 0u) << host->Dump();
    }
  }
}
