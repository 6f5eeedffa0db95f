// The save-data store: typed round trips, writes only on change, broken files kept aside, and
// saves cut off before their rename leaving the previous save whole.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/AtomicFile.h"
#include "engine/savedata/SaveStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::SaveStore;
using testing_support::TempFolder;

namespace {

/// Counts writes and fails them on demand; otherwise writes for real.
struct WriterSpy {
  // Counts attempts, including the failing ones, since it goes up before `fail` is looked at.
  int calls = 0;
  bool fail = false;
  // The returned function reports success as an empty string and failure as a message. It holds a
  // pointer to this spy, so the spy must outlive the store; the tests declare it first for that
  // reason.
  SaveStore::Writer Writer() {
    return [this](const std::filesystem::path& path, std::string_view bytes) -> std::string {
      ++calls;
      if (fail) return "disk full";
      return engine::WriteFileAtomically(path, bytes);
    };
  }
};

TEST(SaveStoreTest, EveryTypeSurvivesReopeningTheFolder) {
  TempFolder folder;
  {
    // The inner scope destroys this store before the folder is reopened, so the values below can
    // only come from the file.
    SaveStore store(folder.path);
    store.SetInt("LEVEL", -7);
    store.SetInt("BIG", std::numeric_limits<int32_t>::max());
    store.SetBool("FLAG", true);
    store.SetFloat("SENSITIVITY", 0.1f);
    store.SetIntList("SKINS", {0, 4, 2});
    store.SetRecord("POINT", {{"ID", 3}, {"Position", {1.5, 2, -4}}});
  }
  SaveStore again(folder.path);
  EXPECT_EQ(again.GetInt("LEVEL", 0), -7);
  EXPECT_EQ(again.GetInt("BIG", 0), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(again.GetBool("FLAG", false));
  // 0.1f has no exact binary form, so equality holds only if the file keeps enough digits to give
  // back the same float.
  EXPECT_EQ(again.GetFloat("SENSITIVITY", 0), 0.1f);  // bit for bit
  EXPECT_EQ(again.GetIntList("SKINS", {}), (std::vector<int32_t>{0, 4, 2}));
  EXPECT_EQ(again.GetRecord("POINT", {})["ID"], 3);
  EXPECT_TRUE(again.KeptAside().empty());
}

TEST(SaveStoreTest, MissingKeysAndKeysOfAnotherTypeGiveTheFallback) {
  TempFolder folder;
  SaveStore store(folder.path);
  store.SetBool("SOUND", false);
  // The stored false is not converted to 0: asking for another type counts as missing and gives
  // the fallback, 1.
  EXPECT_EQ(store.GetInt("SOUND", 1), 1);
  EXPECT_EQ(store.GetInt("ABSENT", 5), 5);
  EXPECT_EQ(store.GetIntList("ABSENT", {0}), std::vector<int32_t>{0});
  store.SetInt("SOUND", 0);  // a new type replaces the old one
  EXPECT_EQ(store.GetInt("SOUND", 1), 0);
  // After the change of type the old bool is gone, so this too returns its fallback.
  EXPECT_TRUE(store.GetBool("SOUND", true));
}

TEST(SaveStoreTest, WritesOnEveryChangeAndOnlyOnChange) {
  TempFolder folder;
  WriterSpy spy;
  SaveStore store(folder.path, spy.Writer());
  EXPECT_EQ(spy.calls, 0);
  EXPECT_FALSE(std::filesystem::exists(store.File()));  // nothing written until something changes
  store.SetInt("A", 1);
  store.SetInt("A", 1);
  store.SetIntList("L", {1});
  store.SetIntList("L", {1});
  // Four calls but two writes: repeating a value, lists included, is not a change.
  EXPECT_EQ(spy.calls, 2);
  store.SetInt("A", 2);
  store.Delete("L");
  store.Delete("L");
  // Two more writes, for the new value and the first Delete. Deleting a key that is already absent
  // writes nothing.
  EXPECT_EQ(spy.calls, 4);
  EXPECT_FALSE(SaveStore(folder.path).Has("L"));
}

TEST(SaveStoreTest, BrokenFileGivesDefaultsIsKeptAsideAndReportedOnce) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The numeric rows sit just past what the types can hold: 4294967296 is 2^32, which cut to 32
  // bits would pass as 0, and 1e39 exceeds the largest float, about 3.4e38. A newer version is set
  // aside like damage, not half understood.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"truncated", R"({"format":"vexa-save","version":1,"values":{"SOUND":{"int":)"},
      {"not a save", R"([1, 2, 3])"},
      {"foreign object", R"({"SOUND": 1})"},
      {"int out of range", R"({"format":"vexa-save","version":1,"values":{"SOUND":{"int":4294967296}}})"},
      {"list with a float", R"({"format":"vexa-save","version":1,"values":{"L":{"ints":[1,2.5]}}})"},
      {"untyped entry", R"({"format":"vexa-save","version":1,"values":{"SOUND":1}})"},
      {"newer version", R"({"format":"vexa-save","version":99,"values":{}})"},
      {"version zero", R"({"format":"vexa-save","version":0,"values":{}})"},
      {"version beyond int", R"({"format":"vexa-save","version":18446744073709551615,"values":{}})"},
      {"float out of range", R"({"format":"vexa-save","version":1,"values":{"S":{"float":1e39}}})"},
      // Found by fuzzing: a record nested this deep overflowed the stack when it was copied or written.
      {"record nested too deep", R"({"format":"vexa-save","version":1,"values":{"R":{"record":{"a":)" +
                                     std::string(100000, '[') + std::string(100000, ']') + "}}}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    TempFolder::Write(folder / SaveStore::kFileName, c.text);
    // Starts capturing before the store opens, because the report is made while the file is being
    // read.
    testing_support::LogCapture log;
    SaveStore store(folder.path);
    EXPECT_EQ(store.GetInt("SOUND", 1), 1);
    ASSERT_FALSE(store.KeptAside().empty());
    EXPECT_EQ(TempFolder::Read(store.KeptAside()), c.text);  // nothing of it is lost
    EXPECT_EQ(log.Count("broken", engine::log::Level::Error), 1u);

    store.SetInt("SOUND", 0);
    store.SetInt("MUSIC", 0);
    EXPECT_EQ(log.Count("broken"), 1u);
    // A second store reads the replacement file: the new value is there, and nothing is set aside
    // again.
    SaveStore reopened(folder.path);
    EXPECT_EQ(reopened.GetInt("SOUND", 1), 0);
    EXPECT_TRUE(reopened.KeptAside().empty());
  }
}

TEST(SaveStoreTest, UnreadableFileIsMovedAsideRatherThanWrittenOver) {
  TempFolder folder;
  // A folder with the save's name stands in for a file that cannot be read. It holds something, so
  // the test can see that it was moved whole.
  std::filesystem::create_directories(folder / SaveStore::kFileName / "inside");  // cannot be read as a file
  testing_support::LogCapture log;
  SaveStore store(folder.path);
  ASSERT_FALSE(store.KeptAside().empty());
  EXPECT_TRUE(std::filesystem::exists(store.KeptAside() / "inside"));
  EXPECT_EQ(log.Count("broken", engine::log::Level::Error), 1u);
  store.SetInt("SOUND", 0);
  EXPECT_TRUE(store.Saved());
  EXPECT_EQ(SaveStore(folder.path).GetInt("SOUND", 1), 0);
}

TEST(SaveStoreTest, SaveCutOffBeforeItsRenameLeavesThePreviousSave) {
  TempFolder folder;
  {
    SaveStore store(folder.path);
    store.SetInt("STATUS_HAND", 2);
  }
  // What a crash between writing the temporary and renaming it leaves behind.
  const auto leftover = folder / (std::string(SaveStore::kFileName) + ".tmp-4242");
  // Cut off in the middle of a key, so reading it as a save would fail.
  TempFolder::Write(leftover, R"({"format":"vexa-save","version":1,"values":{"STATUS_HA)");
  // Opening uses the real file, clears the leftover away and does not treat it as a broken save.
  SaveStore store(folder.path);
  EXPECT_EQ(store.GetInt("STATUS_HAND", 0), 2);
  EXPECT_TRUE(store.KeptAside().empty());
  EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST(SaveStoreTest, FailedWritesKeepThePreviousFileAndAreRetriedOnTheNextChange) {
  TempFolder folder;
  WriterSpy spy;
  SaveStore store(folder.path, spy.Writer());
  store.SetInt("BLIND_BOX", 1);
  // Taken after the one good write, to show later that failed writes leave the file's bytes alone.
  const std::string before = TempFolder::Read(store.File());

  testing_support::LogCapture log;
  spy.fail = true;
  store.SetInt("BLIND_BOX", 2);
  store.SetBool("FIRSTSHIELD", true);
  EXPECT_FALSE(store.Saved());
  EXPECT_EQ(log.Count("cannot write", engine::log::Level::Error), 1u);  // one report for the run of failures
  EXPECT_EQ(TempFolder::Read(store.File()), before);
  // A failed write does not undo the change in memory. The game goes on with the new value while
  // the file lags behind.
  EXPECT_EQ(store.GetInt("BLIND_BOX", 0), 2);

  spy.fail = false;
  // Setting an equal value normally writes nothing. After a failure the store still has unsaved
  // changes, so this call writes them all, including BLIND_BOX.
  store.SetBool("FIRSTSHIELD", true);  // unchanged, but the pending values still need writing
  EXPECT_TRUE(store.Saved());
  SaveStore reopened(folder.path);
  EXPECT_EQ(reopened.GetInt("BLIND_BOX", 0), 2);
  EXPECT_TRUE(reopened.GetBool("FIRSTSHIELD", false));
}

TEST(SaveStoreTest, NonFiniteFloatsAreRefused) {
  TempFolder folder;
  SaveStore store(folder.path);
  store.SetFloat("SENSITIVITY", 0.75f);
  testing_support::LogCapture log;
  // Each refused value is reported on its own, hence two errors, and the earlier 0.75 stays both
  // in memory and in the file.
  store.SetFloat("SENSITIVITY", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("SENSITIVITY", std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.Count("finite", engine::log::Level::Error), 2u);
  EXPECT_EQ(SaveStore(folder.path).GetFloat("SENSITIVITY", 0), 0.75f);
}

}  // namespace
