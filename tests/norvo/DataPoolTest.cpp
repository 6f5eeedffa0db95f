// The SDK's data pool and its data file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "norvo/core/NDataPool.h"
#include "norvo/util/NSingleton.h"
#include "tests/norvo/TestHost.h"

namespace {

using norvo::NDataPool;
using norvo::NLogLevel;

class DataPoolTest : public norvo_test::SdkTest {
 protected:
  std::filesystem::path DataFile() const { return folder / "data" / "Sdk" / "Data.txt"; }
  void WriteDataFile(const std::string& text) {
    // An output stream does not create folders, so the parent has to exist first. The unnamed
    // stream closes at the end of its statement, so the text is in the file before a reload.
    std::filesystem::create_directories(DataFile().parent_path());
    std::ofstream(DataFile()) << text;
  }
  // A missing file gives an empty string and no failure.
  std::string ReadDataFile() const {
    std::ifstream in(DataFile());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// A fresh pool read from the file, as in a new process.
  NDataPool& Reload() {
    // Tests go on with the reference returned here, not with one taken before the reset.
    norvo::NSingleton<NDataPool>::Reset();
    return NDataPool::Instance();
  }
};

TEST_F(DataPoolTest, ValuesSurviveASaveAndReload) {
  auto& pool = NDataPool::Instance();
  pool.Save<int>("count", 3);
  pool.Save<std::string>("name", "vexa");
  pool.Save("list", std::vector<int>{1, 2});
  ASSERT_TRUE(pool.SaveFile());
  EXPECT_EQ(host->Count("Save Data finished", NLogLevel::Info), 1u);
  // The file is one object of JSON texts.
  EXPECT_EQ(nlohmann::json::parse(ReadDataFile())["name"], "\"vexa\"");
  auto& again = Reload();
  EXPECT_EQ(again.GetOrDefault<int>("count", 0), 3);
  EXPECT_EQ(again.GetOrDefault<std::string>("name", ""), "vexa");
  EXPECT_EQ(again.GetOrDefault<std::vector<int>>("list", {}), (std::vector<int>{1, 2}));
}

TEST_F(DataPoolTest, MissingFileGivesAnEmptyPoolWithAWarning) {
  auto& pool = NDataPool::Instance();
  EXPECT_EQ(pool.Cache().Count(), 0u);
  EXPECT_EQ(host->Count("Failed to load file from: " + DataFile().string(), NLogLevel::Warning), 1u);
}

TEST_F(DataPoolTest, CorruptOrTruncatedFileGivesAnEmptyPoolAndIsKeptAside) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The deeply nested text is well-formed JSON, so only its depth of 100000 arrays can be the
  // reason to refuse it.
  for (const Case& c : {Case{"truncated", R"({"count":"3","name":"\"vex)"}, Case{"garbage", "\x01\x02not json"},
                        Case{"not an object", "[1,2,3]"},
                        // Nested beyond the bound the readers keep to: refused like any broken file.
                        Case{"nested too deep", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"}}) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case left aside, so that exactly one kept file can be expected in
    // each round.
    std::filesystem::remove_all(DataFile().parent_path());
    WriteDataFile(c.text);
    auto& pool = Reload();
    EXPECT_EQ(pool.Cache().Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    size_t aside = 0;
    for (auto& e : std::filesystem::directory_iterator(DataFile().parent_path())) {
      if (e.path().filename().string().find("Data.txt.corrupt-") == 0) {
        ++aside;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), c.text);  // nothing of it is lost
      }
    }
    EXPECT_EQ(aside, 1u);
    // A lower bound, because the host's log goes on growing over the cases.
    EXPECT_GE(host->Count("kept aside as", NLogLevel::Warning), 1u);
    // A broken file must not leave the pool unusable: new values can be stored and written to the
    // usual place again.
    pool.Save<int>("fresh", 1);
    EXPECT_TRUE(pool.SaveFile());
  }
}

// The same rule as the game's own data files: "<name>.corrupt-<n>", the first free n.
TEST_F(DataPoolTest, CorruptFilesAreKeptAsideUnderTheNextFreeNumber) {
  // In the second round number 1 is taken by the first, so the file has to go to number 2 and must
  // not replace the earlier one.
  for (int n : {1, 2}) {
    WriteDataFile("not json");
    Reload();
    EXPECT_TRUE(std::filesystem::exists(DataFile().string() + ".corrupt-" + std::to_string(n)));
  }
}

TEST_F(DataPoolTest, UnreadableTextIsNotQuotedInTheLog) {
  WriteDataFile(R"({"NDeviceInfoRepo_Device_Id":"SECRETID)");
  Reload();
  // Set on the cache directly, so the text is stored as it is and not turned into JSON. It can
  // then not be read as an int, which leads to the second log message under test.
  NDataPool::Instance().Cache().Set("k", "SECRETVALUE");
  EXPECT_EQ(NDataPool::Instance().GetOrDefault<int>("k", 1), 1);
  EXPECT_GE(host->Count("unreadable"), 1u);
  // The search word is the common start of both planted values, so a leak from the file or from
  // the cache would be found.
  EXPECT_EQ(host->Count("SECRET"), 0u) << host->Dump();
}

TEST_F(DataPoolTest, NullEntriesAreDroppedOnLoad) {
  WriteDataFile(R"({"a":"1","b":null})");
  auto& pool = Reload();
  EXPECT_TRUE(pool.HasKey("a"));
  EXPECT_FALSE(pool.HasKey("b"));
}

// Writes beyond a small file-size limit fail (EFBIG) even for root, which a read-only folder
// would not stop.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, so an object of this class should live only around the
  // write that is meant to fail.
  explicit FileSizeLimit(rlim_t bytes) {
    // By default SIGXFSZ ends the process. It has to be ignored before the limit is set, so that a
    // write that is too long returns an error instead.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Only the soft limit is lowered. The hard one stays, which lets the destructor raise the soft
    // limit again without special rights.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so the old handler is never active while the small limit still
    // holds.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int) = nullptr;
};

TEST_F(DataPoolTest, FailedWriteKeepsThePreviousFileAndIsReported) {
  auto& pool = NDataPool::Instance();
  pool.Save<int>("count", 1);
  ASSERT_TRUE(pool.SaveFile());
  const std::string before = ReadDataFile();
  pool.Save<std::string>("big", std::string(4096, 'x'));
  {
    // Ten bytes more than the old file leave no room for the 4096 characters just added. The block
    // ends the limit before the file is read back and saved again.
    FileSizeLimit limit(before.size() + 10);
    EXPECT_FALSE(pool.SaveFile());
  }
  EXPECT_EQ(ReadDataFile(), before);
  EXPECT_EQ(host->Count("Failed to save data to: " + DataFile().string(), NLogLevel::Error), 1u);
  EXPECT_EQ(host->Count("Save Data finished"), 1u);
  // The store stays in memory and is written at the next stop.
  EXPECT_TRUE(pool.SaveFile());
  EXPECT_TRUE(Reload().HasKey("big"));
}

TEST_F(DataPoolTest, UnreadableStoredTextIsTreatedAsAbsent) {
  auto& pool = NDataPool::Instance();
  // The planted text is valid JSON but a string, so it parses and still cannot become an int. It
  // is planted anew before later steps because GetOrSet and Compute replace it with a readable
  // number.
  auto plant = [&] { pool.Cache().Set("k", "\"not a number\""); };
  plant();
  EXPECT_EQ(pool.GetOrDefault<int>("k", 4), 4);
  EXPECT_TRUE(pool.HasKey("k"));  // GetOrDefault stores nothing
  EXPECT_EQ(pool.GetOrSet<int>("k", 5), 5);
  EXPECT_EQ(pool.GetOrDefault<int>("k", 0), 5);
  plant();
  // The callback is told that the key is absent and so returns 10, not a number built on an old
  // value that could not be read.
  EXPECT_EQ(pool.Compute<int>("k", [](bool present, int old) -> std::optional<int> { return present ? old + 1 : 10; }), 10);
  plant();
  auto [present, r] = pool.ComputeIfPresent<int>("k", [](const int& v) -> std::optional<int> { return v + 1; });
  EXPECT_FALSE(present);
  // Here the unreadable entry is removed as well, unlike with GetOrDefault above.
  EXPECT_FALSE(pool.HasKey("k"));
  EXPECT_GE(host->Count("Stored value of k is unreadable", NLogLevel::Warning), 3u);
}

TEST_F(DataPoolTest, OperationsFollowTheirContract) {
  auto& pool = NDataPool::Instance();
  // The first part of the result tells whether this call stored the value, the second is the value
  // now held. The second call therefore gives false and the earlier 1.
  EXPECT_EQ(pool.ComputeIfAbsent<int>("k", [] { return 1; }), std::make_pair(true, 1));
  EXPECT_EQ(pool.ComputeIfAbsent<int>("k", [] { return 2; }), std::make_pair(false, 1));
  EXPECT_EQ(pool.ComputeIfPresent<int>("k", [](const int& v) -> std::optional<int> { return v * 10; }),
            std::make_pair(true, std::optional<int>(10)));
  int seen = 0;
  pool.ComputeIfPresent<int>("k", [&](const int& v) { seen = v; });
  EXPECT_EQ(seen, 10);
  // Returning no value from Compute removes the key.
  EXPECT_FALSE(pool.Compute<int>("k", [](bool, int) -> std::optional<int> { return std::nullopt; }));
  EXPECT_FALSE(pool.HasKey("k"));
  bool called = false;
  // A callback that returns nothing is run for the absent key, but there is no value to store and
  // the key stays absent.
  pool.ComputeIfAbsent<int>("k", [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_FALSE(pool.HasKey("k"));
  pool.Save<int>("k", 1);
  EXPECT_TRUE(pool.Delete("k"));
  EXPECT_FALSE(pool.HasKey("k"));
}

}  // namespace
