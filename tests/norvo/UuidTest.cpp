// Random UUIDs: their form, their uniqueness, and a forked child not repeating its parent's.
#include "norvo/util/NUuid.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using norvo::NUuid;

TEST(UuidTest, VersionFourInHyphenatedLowerCase) {
  for (int i = 0; i < 600; ++i) {  // past two refills of the buffer
    const std::string id = NUuid::NewV4();
    SCOPED_TRACE(id);
    ASSERT_EQ(id.size(), 36u);
    for (size_t c = 0; c < id.size(); ++c) {
      const bool hyphen = c == 8 || c == 13 || c == 18 || c == 23;
      ASSERT_TRUE(hyphen ? id[c] == '-' : (std::isdigit(id[c]) || (id[c] >= 'a' && id[c] <= 'f'))) << c;
    }
    // The first digit of the third group is the UUID version, so it stays 4 whatever the random
    // bytes are.
    EXPECT_EQ(id[14], '4');
    // The first digit of the fourth group carries the variant: its top two bits are fixed at
    // binary 10, which leaves 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
  }
}

TEST(UuidTest, NoneRepeatsAcrossThreads) {
  constexpr int kThreads = 4, kEach = 5000;
  std::vector<std::vector<std::string>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      // Each thread appends to its own inner vector. The outer one is sized before the threads
      // start and not resized after, so no lock is needed.
      for (int i = 0; i < kEach; ++i) made[t].push_back(NUuid::NewV4());
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& list : made) all.insert(list.begin(), list.end());
  // A set drops duplicates, so one repeat among the 4 * 5000 ids would leave fewer than 20000.
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
}

TEST(UuidTest, AForkedChildDoesNotRepeatItsParentsNextUuid) {
  (void)NUuid::NewV4();  // the buffer holds bytes the child inherits
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string id = NUuid::NewV4();
    const ssize_t written = write(pipeEnds[1], id.data(), id.size());
    // _exit ends the child at once, without running exit handlers or the rest of the test program
    // it inherited.
    _exit(written == 36 ? 0 : 1);
  }
  const std::string parentNext = NUuid::NewV4();
  char buffer[36];
  ASSERT_EQ(read(pipeEnds[0], buffer, sizeof buffer), 36);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  EXPECT_NE(std::string(buffer, sizeof buffer), parentNext);
}

}  // namespace
