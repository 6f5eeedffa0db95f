// Atomic writes keep the old file whole on failure; bad files are kept aside under new names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"

namespace {

// A missing file reads as empty text and raises no error, so comparing with non-empty text also
// proves that the file exists.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id and test name keep parallel runs apart. SetUp removes leftovers of an earlier run
// but does not create the folder.
class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vexa-atomic-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(AtomicFileTest, WritesReplacesAndLeavesNoTemporary) {
  // Neither dir nor sub exists yet, so the first write must also create the parent folders.
  const auto file = dir / "sub" / "data.json";
  EXPECT_EQ(engine::WriteFileAtomically(file, "one"), "");
  EXPECT_EQ(engine::WriteFileAtomically(file, "two"), "");
  EXPECT_EQ(Read(file), "two");
  size_t entries = 0;
  // One regular file after two writes means that neither write left its temporary behind.
  for (auto& e : std::filesystem::directory_iterator(file.parent_path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);
}

TEST_F(AtomicFileTest, FailedWriteKeepsThePreviousFile) {
  const auto file = dir / "data.json";
  ASSERT_EQ(engine::WriteFileAtomically(file, "kept"), "");
  // A directory where the temporary would go makes the write fail before the rename.
  std::filesystem::create_directories(file.string() + ".tmp-" + std::to_string(::getpid()));
  EXPECT_NE(engine::WriteFileAtomically(file, "lost"), "");
  EXPECT_EQ(Read(file), "kept");
}

TEST_F(AtomicFileTest, KeepAsideFindsAFreshName) {
  const auto file = dir / "save.dat";
  std::filesystem::create_directories(dir);
  // The unnamed stream is closed at the end of this statement, so the text is on file before
  // KeepAside moves it.
  std::ofstream(file) << "garbage 1";
  const auto first = engine::KeepAside(file);
  std::ofstream(file) << "garbage 2";
  // The first kept copy still occupies its name here, so a fixed name would overwrite it and lose
  // "garbage 1".
  const auto second = engine::KeepAside(file);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_NE(first, second);
  EXPECT_EQ(Read(first), "garbage 1");
  EXPECT_EQ(Read(second), "garbage 2");
}

}  // namespace
