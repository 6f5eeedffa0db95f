// The whole level through the real vexa binary: the scripted player from the stored checkpoint
// to the last one, its lines, pictures and exit codes, and a recorded session played back.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/VexaProcess.h"
#include "tests/app/autoplay/StoredCheckPoint.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TempFolder.h"

namespace {

using vexa_test::Occurrences;
using vexa_test::ProcessResult;
using vexa_test::RunVexa;
using vexa_test::StoreCheckPoint;
using vexa_test::StoredCheckPointId;
using vexa_test::WithoutFetchFailures;

/// The lines "autoplay: checkpoint N at T s (game time)" in the order printed, as N.
std::vector<int> CheckPointLines(const std::string& out) {
  // A line counts only if it holds both the mark and the game time. "autoplay: checkpoint 4 at
  // 61.5 s (game time)" gives 4, while "autoplay: checkpoint 9 is stored already" has the mark but
  // adds nothing.
  std::vector<int> ids;
  const std::string mark = "autoplay: checkpoint ";
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
    // On a last line without a newline this is npos, and substr then cuts the huge length down to
    // the rest of the text.
    const size_t line = out.find('\n', at);
    const std::string text = out.substr(at, line - at);
    if (text.find(" s (game time)") != std::string::npos) ids.push_back(std::stoi(text.substr(mark.size())));
  }
  return ids;
}

/// Distinct colours on a grid of points across the picture.
size_t SampledColours(const testing_support::PixelProbe& picture) {
  // The set keeps one entry per colour, so its size is the count. The steps are whole numbers: a
  // width of 1280 gives 1280 / 32 = 40, so 32 columns from 0 to 1240. The picture must be at least
  // 32 wide and 24 high for both steps to be above 0.
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < picture.Height(); y += picture.Height() / 24) {
    for (int x = 0; x < picture.Width(); x += picture.Width() / 32) {
      const testing_support::Rgb c = picture.At(x, y);
      colours.insert({c.r, c.g, c.b});
    }
  }
  return colours.size();
}

// One run of the whole level, with its pictures (only the checkpoints' frames are drawn), a
// retry and a revive.
TEST(LevelRunTest, AFreshStartPlaysTheWholeLevelThroughARetryAndARevivalToTheLastCheckpointWithAPictureOfEach) {
  testing_support::TempFolder data;
  testing_support::TempFolder shots;
  const ProcessResult r = RunVexa("--headless --seed 1 --autoplay --seconds 900 --data-dir " + data.path.string() +
                                  " --shots " + (shots / "cp").string());
  const std::string out = r.All();
  EXPECT_EQ(r.exitCode, 0) << out;
  // Comparing the whole list fails on a missing, repeated or misplaced checkpoint. It also vouches
  // for the lines of checkpoints 1 and 5, whose positions are only upper bounds in the order
  // checks below.
  EXPECT_EQ(CheckPointLines(out), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << out;
  EXPECT_NE(out.find("autoplay: standing at the end of the zone ok at"), std::string::npos) << out;
  EXPECT_EQ(WithoutFetchFailures(out).find("failed"), std::string::npos) << out;
  EXPECT_EQ(out.find("stuck"), std::string::npos) << out;
  EXPECT_EQ(StoredCheckPointId(data), 9);
  // Once on the way a player misses a step and tries again, and once an enemy's hit is undone
  // by the shield offer's advertisement.
  const size_t cp1 = out.find("autoplay: checkpoint 1 at ");
  // A text that is not found has the position npos, the largest size_t. If the retry line is
  // missing, the first comparison would still pass, but the second, retried before checkpoint 1,
  // fails.
  const size_t retried = out.find("autoplay: retried: back at the start ok at");
  EXPECT_LT(out.find("autoplay: try again ok at"), retried) << out;
  EXPECT_LT(retried, cp1) << out;
  const size_t cp4 = out.find("autoplay: checkpoint 4 at ");
  // The same chain pins the revival between checkpoints 4 and 5: a missing line gives npos, which
  // cannot be below the position of checkpoint 5.
  const size_t revived = out.find("autoplay: alive again behind the shield ok at");
  EXPECT_LT(cp4, revived) << out;
  EXPECT_LT(revived, out.find("autoplay: checkpoint 5 at ")) << out;
  EXPECT_NE(out.find("buff granted for an ad at Pop_Up_Shield"), std::string::npos) << out;
  const std::string analytics = testing_support::TempFolder::Read(data / "analytics.jsonl");
  // The name is left open at its end, so a death at any checkpoint number is counted. One in
  // total, and that one at checkpoint 0, means that the hit after checkpoint 4 logged no death.
  EXPECT_EQ(Occurrences(analytics, R"("name":"Dead_checkpoint_)"), 1u) << "the revived player did not die\n" << analytics;
  EXPECT_NE(analytics.find(R"("name":"Dead_checkpoint_0")"), std::string::npos) << analytics;
  // The death and the retry each count as a failure of the level.
  EXPECT_EQ(Occurrences(analytics, R"("name":"level_fail")"), 2u) << analytics;
  for (int id = 1; id <= 9; ++id) {
    SCOPED_TRACE(id);
    testing_support::PixelProbe picture;
    // A picture that does not load ends the test here, since the size and colour checks below need
    // its pixels.
    ASSERT_TRUE(picture.Load((shots / "cp" / ("cp-" + std::to_string(id) + ".png")).string())) << out;
    EXPECT_EQ(picture.Width(), 1280);
    EXPECT_GT(SampledColours(picture), 20u) << "the player and the zone, not a blank picture";
  }
}

// Starting from checkpoint 8 leaves a single zone to play, so both runs report checkpoint 9 and
// nothing else.
TEST(LevelRunTest, ARunResumesAtTheStoredCheckpointAndItsRecordingReplaysToTheSameFrame) {
  testing_support::TempFolder data;
  StoreCheckPoint(data, 8);
  const std::string file = (data / "session.replay").string();
  const ProcessResult recorded = RunVexa("--headless --seed 1 --autoplay --data-dir " + data.path.string() + " --record " + file);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.All();
  EXPECT_EQ(CheckPointLines(recorded.All()), (std::vector<int>{9})) << recorded.All();
  const std::string mark = "record: checkpoint 9 at frame ";
  const size_t at = recorded.out.find(mark);
  ASSERT_NE(at, std::string::npos) << recorded.All();
  // Takes what stands between the mark and the end of the line, so "record: checkpoint 9 at frame
  // 5120" gives "5120". The position was found in recorded.out, so the cut must be made in that
  // same string and not in All().
  const std::string frame = recorded.out.substr(at + mark.size(), recorded.out.find('\n', at) - at - mark.size());

  // The replay starts from the recorded save in a folder of its own, and leaves it alone.
  testing_support::TempFolder elsewhere;
  const ProcessResult replayed = RunVexa("--headless --replay " + file + " --data-dir " + elsewhere.path.string());
  ASSERT_EQ(replayed.exitCode, 0) << replayed.All();
  // The space after the number closes it: without it, a recorded frame 512 would also match a
  // replay that arrived at frame 5120.
  EXPECT_NE(replayed.out.find("replay: checkpoint 9 at frame " + frame + " "), std::string::npos) << replayed.All();
  EXPECT_NE(replayed.out.find("replay: as recorded"), std::string::npos) << replayed.All();
  EXPECT_EQ(replayed.All().find("autoplay:"), std::string::npos) << "a replay plays no route\n" << replayed.All();
  // The folder began empty, so the 9 was stored by the replay itself.
  EXPECT_EQ(StoredCheckPointId(elsewhere), 9);
}

TEST(LevelRunTest, AStoredLastCheckpointLeavesNothingToPlay) {
  // A save beyond the last checkpoint counts as the last one.
  for (int stored : {9, 12}) {
    SCOPED_TRACE(stored);
    testing_support::TempFolder data;
    StoreCheckPoint(data, 9);
    // For 12 the save is written out as JSON on top of the stored one, with a position of its own.
    // The run must still report checkpoint 9, not 12.
    if (stored != 9) {
      testing_support::TempFolder::Write(data / "save.json", R"({"format": "vexa-save", "version": 1, "values": {
          "CHECK_POINT": {"record": {"ID": 12, "Position": {"x": 0, "y": 1, "z": 466}, "Direction": {"x": 0, "y": 0, "z": 0}}}}})");
    }
    const ProcessResult r = RunVexa("--headless --data-dir " + data.path.string() + " --autoplay --seconds 30");
    EXPECT_EQ(r.exitCode, 0) << r.All();
    EXPECT_NE(r.All().find("autoplay: checkpoint 9 is stored already"), std::string::npos) << r.All();
  }
}

TEST(LevelRunTest, ALevelRunThatStopsComingToCheckpointsIsStuckInItsZone) {
  struct Case {
    const char* name;
    std::string route;
    std::string says;
  };
  // In the first and last case the player is given no movement, so the exact resting position is
  // expected. For the failed climb only the zone and the opening bracket are compared, which
  // leaves the position free.
  const std::vector<Case> cases = {
      {"the route stands still past the time", R"({"name": "z8", "steps": [{"name": "stand", "wait": 200}]})",
       "autoplay: stuck in zone Z8 at (0.00, 1.00, 422.00)"},
      {"a step fails", R"({"name": "z8", "steps": [{"name": "climb", "wait": 0, "until": {"mode": "CLIMB"}, "timeout": 1}]})",
       "autoplay: stuck in zone Z8 at ("},
      {"the routes play out", R"({"name": "z8", "steps": [{"name": "nothing", "wait": 1}]})",
       "autoplay: stuck in zone Z8 at (0.00, 1.00, 422.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only z8.json is replaced, and only in the copied content, which the run is pointed to
    // through VEXA_CONTENT_DIR. With checkpoint 8 stored, that route is the first one played.
    const std::string content = vexa_test::CopyOfContent("stuck");
    testing_support::TempFolder::Write(std::filesystem::path(content) / "routes" / "z8.json", c.route);
    testing_support::TempFolder data;
    StoreCheckPoint(data, 8);
    const ProcessResult r =
        RunVexa("--headless --autoplay --data-dir " + data.path.string(), "env VEXA_CONTENT_DIR=" + content);
    // A stuck run ends with 1, which keeps it apart from the 2 of a refused replay.
    EXPECT_EQ(r.exitCode, 1) << r.All();
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.All();
    EXPECT_TRUE(CheckPointLines(r.All()).empty()) << r.All();
  }
}

TEST(LevelRunTest, ABadReplayIsRefusedWithItsLineAndExitTwo) {
  testing_support::TempFolder dir;
  const std::string header = R"({"format": "vexa-replay", "version": 1, "seeds": {"picks": 1, "rolls": 1}})";
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"cut short", header + "\n{\"frame\": 1, \"input\": [{\"keyDown\": \"W\"}]}\n", "line 2: the file ends early"},
      {"a file the game does not store",
       R"({"format": "vexa-replay", "version": 1, "seeds": {"picks": 1, "rolls": 1}, "files": {"run.sh": "x"}})" "\n{\"end\": 3}\n",
       "line 1: field 'files': 'run.sh' is not one of the game's stored files"},
      {"a source the game does not have", R"({"format": "vexa-replay", "version": 1, "seeds": {"picks": 1}})" "\n{\"end\": 3}\n",
       "line 1: field 'seeds': no seed for the random source 'rolls'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder::Write(dir / "bug.replay", c.text);
    const ProcessResult r = RunVexa("--headless --replay " + (dir / "bug.replay").string());
    EXPECT_EQ(r.exitCode, 2) << r.All();
    EXPECT_NE(r.out.find("replay: refused: " + (dir / "bug.replay").string() + ": " + c.says), std::string::npos) << r.All();
  }
  // A folder with a save of its own is not overwritten by the recorded one.
  testing_support::TempFolder::Write(dir / "ok.replay", header + "\n{\"end\": 3}\n");
  testing_support::TempFolder data;
  StoreCheckPoint(data, 4);
  const ProcessResult r = RunVexa("--headless --replay " + (dir / "ok.replay").string() + " --data-dir " + data.path.string());
  EXPECT_EQ(r.exitCode, 2) << r.All();
  EXPECT_NE(r.out.find("already holds save.json"), std::string::npos) << r.All();
  EXPECT_EQ(StoredCheckPointId(data), 4);
}

}  // namespace
