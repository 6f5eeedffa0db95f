// The real binary's start-up from an empty data folder: the consent notice answered by the
// scripted user (or by nobody), the ads' start, the splash handing over to the game, what is
// stored, and a rewarded ad watched in the game it leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/VexaProcess.h"

namespace {

using vexa_test::ProcessResult;
using vexa_test::RunVexa;

// Starts the vexa binary as a child process on an empty data folder and checks its log lines and
// the settings it leaves on disk. Each test takes a folder from FreshDir, runs the game through
// RunVexa and searches the captured output; the settings file is read once the process has ended.
// The first two tests run the game twice on one folder, so the second run meets what the first one
// stored. ReadFile gives an empty string for a file it can't open, and a search in that finds
// nothing.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Where each line first appears in `out`, in the order given; npos for a missing one.
std::vector<size_t> Positions(const std::string& out, const std::vector<std::string>& lines) {
  std::vector<size_t> at;
  for (const std::string& l : lines) at.push_back(out.find(l));
  return at;
}

TEST(StartupSequence, AFreshStartAgreesStartsTheAdsAndShowsTheGameAndASecondStartAsksNothing) {
  const std::string data = vexa_test::FreshDir("startup-agree") + "/data";
  const ProcessResult r = RunVexa("--headless --seconds 14 --data-dir '" + data + "'");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  const std::vector<std::string> lines = {"consent notice shown", "consent notice answered (agree)", "ads: start",
                                          "ads: configuration hand-over", "ads: first load done",
                                          "splash: game scene shown (ads ready)"};
  const std::vector<size_t> at = Positions(r.out, lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A missing line must stop the test before the comparison: npos is the largest size_t, so a
    // missing later line would pass as coming after the earlier one.
    ASSERT_NE(at[i], std::string::npos) << lines[i] << "\n" << r.All();
    if (i > 0) EXPECT_LT(at[i - 1], at[i]) << lines[i - 1] << " before " << lines[i];
  }
  const std::string stored = ReadFile(data + "/settings.json");
  EXPECT_NE(stored.find("\"showGDPR\": 1"), std::string::npos) << stored;
  EXPECT_EQ(r.All().find("V4JI2Ukw3l0pCX8vN"), std::string::npos) << "no key is logged";

  // The same data folder again: the stored answer is there from the start, so the ads have no
  // notice to wait for and must start within 3 seconds.
  const ProcessResult again = RunVexa("--headless --seconds 3 --data-dir '" + data + "'");
  ASSERT_EQ(again.exitCode, 0) << again.All();
  EXPECT_EQ(again.out.find("consent notice shown"), std::string::npos) << again.All();
  EXPECT_NE(again.out.find("ads: start"), std::string::npos) << again.All();
}

TEST(StartupSequence, WithNobodyToAnswerTheAdsWaitAndTheNextStartAsksAgain) {
  const std::string data = vexa_test::FreshDir("startup-none") + "/data";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const ProcessResult r = RunVexa("--headless --seconds 14 --data-dir '" + data + "'", "env VEXA_SERVICES_USER=none");
    ASSERT_EQ(r.exitCode, 0) << r.All();
    EXPECT_NE(r.out.find("consent notice shown"), std::string::npos) << r.All();
    EXPECT_EQ(r.out.find("consent notice answered"), std::string::npos) << r.All();
    EXPECT_EQ(r.out.find("ads: start"), std::string::npos) << r.All();
    // Holds for a settings file without the key and also for no file at all, which reads as empty.
    EXPECT_EQ(ReadFile(data + "/settings.json").find("showGDPR"), std::string::npos);
  }
}

TEST(StartupSequence, AfterTheStartUpARewardedAdWatchedInTheGamePaysOnce) {
  const std::string data = vexa_test::FreshDir("startup-reward") + "/data";
  const ProcessResult r = RunVexa("--headless --seed 1 --data-dir '" + data + "' --autoplay '" VEXA_ROUTES_DIR
                                  "/startup-reward.json' --seconds 60");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  EXPECT_NE(r.out.find("consent notice answered (agree)"), std::string::npos) << r.All();
  EXPECT_NE(r.out.find("autoplay: route done"), std::string::npos) << r.All();
  // Exactly one over both streams: a second grant for the same ad fails the test just as a missing
  // one does.
  EXPECT_EQ(vexa_test::Count(r.All(), "buff granted for an ad at"), 1u) << r.All();
}

}  // namespace
