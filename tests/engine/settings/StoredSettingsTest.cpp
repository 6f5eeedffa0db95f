// Stored key-value settings: round trip through the file, broken files, failed writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/settings/StoredSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::StoredSettings;
using testing_support::TempFolder;

namespace {
// Counts the entries directly in the folder, including subfolders but not what is in them.
size_t FilesIn(const std::filesystem::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}
}  // namespace

TEST(StoredSettings, ValuesSurviveASaveAndReload) {
  TempFolder dir;
  {
    // The inner scope ends this object before the file is opened again, so the checks below can
    // only see what was saved.
    StoredSettings s(dir / "settings.json");
    s.SetInt("CHECK_POINT", 7);
    // The lowest 32-bit int, written as a subtraction because 2147483648 does not fit an int as a
    // literal.
    s.SetInt("NEGATIVE", -2147483647 - 1);
    s.SetFloat("Sensitivity", 0.35f);
    // Quotes, backslashes and a non-ASCII letter inside a value must be escaped on saving and come
    // back unchanged.
    s.SetString("gamedata", R"({"coin":3,"name":"Zoë \"quoted\""})");
    s.SetString("replaced", "text");
    // Setting a key with another type must remove the old text, or the file would hold the key
    // twice.
    s.SetInt("replaced", 5);
    s.SetInt("gone", 1);
    s.Delete("gone");
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());
  }
  StoredSettings s(dir / "settings.json");
  EXPECT_EQ(s.GetInt("CHECK_POINT"), 7);
  EXPECT_EQ(s.GetInt("NEGATIVE"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(s.GetFloat("Sensitivity"), 0.35f);
  EXPECT_EQ(s.GetString("gamedata"), R"({"coin":3,"name":"Zoë \"quoted\""})");
  EXPECT_EQ(s.GetInt("replaced"), 5);
  EXPECT_EQ(s.GetString("replaced", "none"), "none");  // a key holds one type
  EXPECT_FALSE(s.Has("gone"));
  EXPECT_EQ(s.GetInt("missing", 42), 42);
  EXPECT_EQ(FilesIn(dir.path), 1u);  // no temporary file left behind
}

TEST(StoredSettings, MissingFileGivesEmptySettingsAndTheFirstSaveCreatesIt) {
  TempFolder dir;
  StoredSettings s(dir / "settings.json");
  EXPECT_FALSE(s.Has("anything"));
  // Saving works with nothing set, and must still create the file.
  ASSERT_TRUE(s.Save());
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.json"));
}

TEST(StoredSettings, BrokenFileGivesEmptySettingsIsKeptAsideAndReportedOnce) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02 not json at all"},
      {"truncated", R"({"version":1,"int":{"a":)"},
      {"not an object", "[1, 2, 3]"},
      {"wrong type in a section", R"({"int":{"a":"seven"}})"},
      // Cut down or read as infinity, these came back as other values, or as null after a save.
      {"int beyond 32 bits", R"({"int":{"a":4294967296}})"},
      {"float beyond float range", R"({"float":{"a":1e39}})"},
      {"number no double holds", R"({"float":{"a":1e999}})"},
      {"empty file", ""},
  };
  // The cases run from text that is no JSON to valid JSON with values of the wrong kind or size.
  // All must end the same way: empty settings and an untouched copy of the old file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    TempFolder::Write(dir / "settings.json", c.text);
    testing_support::LogCapture log(engine::log::Level::Warn);
    StoredSettings s(dir / "settings.json");
    EXPECT_FALSE(s.Has("a"));
    // Stops the test here on failure, because the path is used in the next check.
    ASSERT_FALSE(s.KeptAside().empty());
    // The copy must match the old file exactly, so that a player's data could still be recovered
    // from it.
    EXPECT_EQ(TempFolder::Read(s.KeptAside()), c.text);
    EXPECT_EQ(log.Count("broken", engine::log::Level::Error), 1u);
    // The game goes on: new values save over the empty settings, the broken copy stays.
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Save());
    // Opens the file with a second object, so the value must come from the disk and not from the
    // memory of the first.
    EXPECT_EQ(StoredSettings(dir / "settings.json").GetInt("a"), 1);
    EXPECT_TRUE(std::filesystem::exists(s.KeptAside()));
    // Still one error: neither saving nor reading the new file back reports the old damage again.
    EXPECT_EQ(log.Count("broken", engine::log::Level::Error), 1u);
  }
}

TEST(StoredSettings, FailedWriteKeepsThePreviousFileAndTheChangesPending) {
  TempFolder dir;
  StoredSettings s(dir / "settings.json");
  s.SetInt("a", 1);
  ASSERT_TRUE(s.Save());
  // Taken while the stored value is 1, to compare with after the failed saves.
  const std::string before = TempFolder::Read(dir / "settings.json");

  // A folder where the temporary file must go makes the write fail.
  const std::filesystem::path temp = dir / ("settings.json.tmp-" + std::to_string(::getpid()));
  // Saving writes to a temporary name that ends in the process id, and a file cannot be opened for
  // writing where a folder stands. The real settings file is not touched by this.
  std::filesystem::create_directory(temp);
  testing_support::LogCapture log(engine::log::Level::Warn);
  s.SetInt("a", 2);
  EXPECT_FALSE(s.Save());
  // A second failure in a row, so that the count below can show that the error is logged once and
  // not at every attempt.
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(TempFolder::Read(dir / "settings.json"), before);
  EXPECT_TRUE(s.HasUnsavedChanges());
  EXPECT_EQ(log.Count("saving settings failed", engine::log::Level::Error), 1u);

  // With the obstacle gone, the pending 2 is saved without being set again.
  std::filesystem::remove(temp);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(StoredSettings(dir / "settings.json").GetInt("a"), 2);
}
