// Replays every file of every fuzz corpus through its reader, so an input that once broke a
// reader keeps passing in the normal build.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

// Checks the fuzz corpus folders against the entry table, then feeds each stored file to the
// reader of its entry. The target names are split from the comma-separated VEXA_FUZZ_TARGETS and
// serve twice: as the expected entry list and as the parameters of the replay test. A replay finds
// its entry by that name, gathers the folder's regular files in sorted order and runs them one
// after another.
std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  std::stringstream list(VEXA_FUZZ_TARGETS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// Binary mode keeps line endings and other bytes as stored, so the reader gets the exact input. An
// empty file gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(FuzzTargets, EveryTargetHasAnEntryAndASeedCorpus) {
  std::vector<std::string> entries;
  for (const auto& e : vexa_fuzz::Entries()) entries.push_back(e.name);
  std::vector<std::string> targets = TargetNames();
  // Sorting makes the order of either list irrelevant, while a missing, extra or doubled name
  // still fails.
  std::sort(entries.begin(), entries.end());
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ(entries, targets);
  for (const std::string& name : targets) {
    const fs::path folder = fs::path(VEXA_FUZZ_CORPUS_DIR) / name;
    EXPECT_TRUE(fs::is_directory(folder) && !fs::is_empty(folder)) << "no seed corpus in " << folder;
  }
}

class CorpusReplay : public testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryCorpusFileIsReadWithoutBreakingAPromise) {
  const vexa_fuzz::FuzzEntry* entry = vexa_fuzz::FindEntry(GetParam());
  ASSERT_NE(entry, nullptr);
  const fs::path folder = fs::path(VEXA_FUZZ_CORPUS_DIR) / GetParam();
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(folder)) {
    if (f.is_regular_file()) files.push_back(f.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no seed corpus in " << folder;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    // Catching here turns an exception into a failure of this file, and the loop goes on to the
    // next one.
    try {
      entry->run(ReadAll(file));
    } catch (const std::exception& e) {
      ADD_FAILURE() << file.filename() << ": " << e.what();
    }
  }
}

// The target name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
