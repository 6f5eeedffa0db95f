// The scripted player through the real vexa binary: routes on the shipped scenes, their
// progress lines and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "tests/app/VexaProcess.h"
#include "tests/app/autoplay/StoredCheckPoint.h"
#include "tests/support/TempFolder.h"

namespace {

using vexa_test::ProcessResult;
using vexa_test::RunVexa;
using vexa_test::StoreCheckPoint;
using vexa_test::StoredCheckPointId;
using vexa_test::WithoutFetchFailures;

// The level's monsters wander at random (the boss's wander decides whether it heads the player off
// in the arena), so the runs of the level are seeded: each plays the same way every time.
std::string Route(const std::string& name) {
  std::string path = VEXA_ROUTES_DIR;
  path.append("/").append(name);
  return path;
}

/// The shipped route of zone `n`.
std::string ZoneRoute(int n) {
  // For zone 3 this gives "/z3.json" under the folder of the zone routes, which is a different one
  // from the folder Route uses.
  std::string path = VEXA_ZONE_ROUTES_DIR;
  path.append("/z").append(std::to_string(n)).append(".json");
  return path;
}

TEST(AutoplayRunTest, RoutesPlayOnTheShippedScenes) {
  // One run of the binary: its arguments, the exit code it must end with, texts that must all
  // appear in the output and texts that must not appear.
  struct Case {
    const char* name;
    std::string args;
    int exitCode;
    std::vector<std::string> says;
    std::vector<std::string> never;
  };
  // A route played to its end exits 0, a failed one exits 1. The failing cases forbid "route
  // done", and the unknown widget also forbids " ok at ", which shows that the route was refused
  // before its first step ran.
  const std::vector<Case> cases = {
      {"sandbox by keys, a drag and a click",
       "--scene SceneSandbox --autoplay " + Route("sandbox-walk.json") + " --seconds 30",
       0,
       {"autoplay: walk forward ok at", "autoplay: ahead ok at", "autoplay: pad right ok at",
        "autoplay: to the right ok at", "autoplay: change the label ok at", "autoplay: route done"},
       {"failed"}},
      {"combat demo's first attack", "--scene CombatDemo --autoplay " + Route("combat-attack.json") + " --seconds 30", 0,
       {"autoplay: first attack ok at", "autoplay: route done"}, {"failed"}},
      {"game scene", "--scene SceneGameVexa --autoplay " + Route("game-spawn.json") + " --seconds 30", 0,
       {"autoplay: at the spawn ok at", "autoplay: route done"}, {"failed"}},
      {"the player's mode", "--scene SceneGameVexa --autoplay " + Route("game-mode.json") + " --seconds 30", 0,
       {"autoplay: running ok at", "autoplay: route done"}, {"failed"}},
      {"a mode without a player", "--scene SceneSandbox --autoplay " + Route("game-mode.json") + " --seconds 30", 1,
       {"autoplay: running failed: no player"}, {"route done"}},
      {"unknown widget before the first step",
       "--scene SceneSandbox --autoplay " + Route("sandbox-unknown-widget.json") + " --seconds 30", 1,
       {"autoplay: fly failed: unknown widget 'BtnFly'"}, {" ok at ", "route done"}},
      {"the run ends first", "--scene SceneSandbox --autoplay " + Route("sandbox-walk.json") + " --seconds 0.5", 1,
       {"autoplay: walk forward failed: the run ended before the route did"}, {"route done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so nothing that one run stores can change how the next one
    // starts.
    testing_support::TempFolder data;
    const ProcessResult r = RunVexa("--headless --seed 1 --data-dir " + data.path.string() + " " + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.All();
    for (const std::string& s : c.says) EXPECT_NE(r.All().find(s), std::string::npos) << s << "\n" << r.All();
    // The forbidden texts are looked for after WithoutFetchFailures, because the log also says
    // "failed" when the remote configuration can't be fetched, and that says nothing about the
    // route.
    for (const std::string& s : c.never) EXPECT_EQ(WithoutFetchFailures(r.All()).find(s), std::string::npos) << s << "\n" << r.All();
  }
}

/// The game time a step reported ok at, or -1.
double OkAt(const std::string& output, const std::string& step) {
  // The words around the step name are part of the mark, so a step is not mistaken for another
  // whose name merely ends the same way.
  const std::string mark = "autoplay: " + step + " ok at ";
  const size_t at = output.find(mark);
  // std::stod reads the number that follows the mark and stops at the first character that can't
  // belong to it, so the rest of the output does no harm. Callers that subtract two times rely on
  // both steps having been reported.
  return at == std::string::npos ? -1 : std::stod(output.substr(at + mark.size()));
}

// Wraps the file name in a type of its own, so that PrintTo can show the route as plain text when
// a test fails.
struct Z0Case {
  const char* route;
};

void PrintTo(const Z0Case& c, std::ostream* os) { *os << c.route; }

// Holds no state: it only carries the parameter, and each test makes its own data folder.
class Z0RouteTest : public testing::TestWithParam<Z0Case> {};

TEST_P(Z0RouteTest, PlaysToTheEnd) {
  const Z0Case& c = GetParam();
  testing_support::TempFolder data;
  const ProcessResult r =
      RunVexa("--headless --data-dir " + data.path.string() + " --autoplay " + Route(c.route) + " --seconds 90");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  EXPECT_NE(r.All().find("autoplay: route done"), std::string::npos) << r.All();
  const std::string route = c.route;
  // Both variants, by keys and by touch, have the same two step names, so one check of the
  // take-off's length serves both.
  if (route == "z0-moves.json" || route == "z0-moves-touch.json") {
    // Taken off standing on the ledge, not in the middle of a pull-up, the lift lasts its 0.6 s.
    const double takeOff = OkAt(r.All(), "take-off done") - OkAt(r.All(), "free jetpack");
    // The 0.6 s get a margin for the frames in which the steps are noticed. A take-off cut short
    // falls below 0.55, and a missing step name, which gives -1, would not land in the range
    // either.
    EXPECT_GE(takeOff, 0.55) << r.All();
    EXPECT_LE(takeOff, 0.7) << r.All();
  }
  if (route == "z0-pit-shield.json") {
    // The shield lasts 30 s of game time; the death comes when it ends.
    const double shield = OkAt(r.All(), "shield up");
    const double dead = OkAt(r.All(), "dead when the shield ends");
    // The death may not come before the shield has run its 30 s, and it has half a second to
    // follow. With the shield up at 12.0, the death must be reported between 42.0 and 42.5.
    EXPECT_GE(dead - shield, 30.0) << r.All();
    EXPECT_LE(dead - shield, 30.5) << r.All();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, Z0RouteTest,
    testing::Values(Z0Case{"z0-moves.json"}, Z0Case{"z0-moves-touch.json"}, Z0Case{"z0-pit.json"},
                    Z0Case{"z0-pit-shield.json"}, Z0Case{"z0-hands.json"}, Z0Case{"z0-fly-away.json"}),
    [](const testing::TestParamInfo<Z0Case>& info) {
      // Test names may hold only letters, digits and underscores, so the extension is cut off and
      // the dashes are replaced: "z0-pit-shield.json" becomes "z0_pit_shield".
      std::string name = info.param.route;
      name = name.substr(0, name.find('.'));
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// The buff offers, the revive and the lose panel through the local ad stand-in: its advertisement
// lasts 5 s of play, the jetpack 15 s of game time after the popup has slid out.
TEST(AutoplayRunTest, OfferRoutesPlayThroughTheAdvertisement) {
  // A stretch of game time between the ok reports of two steps, with the shortest and longest
  // length allowed, in seconds.
  struct Span {
    const char* from;
    const char* to;
    double min;
    double max;
  };
  // One offer route with its environment, its starting point and what it must leave in the log, in
  // the step times and in the analytics file.
  struct Case {
    const char* route;
    /// Environment for the run ("" for none).
    std::string env;
    /// The stored checkpoint to start at ("" for the default one).
    std::string checkPoint;
    std::vector<std::string> says;
    std::vector<Span> spans;
    /// Events in the data folder's analytics.jsonl.
    std::vector<std::string> records = {};
  };
  // The ad's 5 s are measured from the claim: with "claim" ok at 8.0, "advertisement" must be ok
  // between 13.0 and 13.2. The cases with the rewarded ad closed have no span, as no ad plays
  // through in them.
  const std::vector<Case> cases = {
      {"revive.json", "", "",
       {"the player is hit", "buff granted for an ad at Pop_Up_Shield", "autoplay: still alive ok at"},
       {{"claim", "advertisement", 5.0, 5.2}}},
      {"revive-declined.json", "VEXA_SERVICES_ADS_REWARDED=closed", "",
       {"autoplay: decline ok at", "autoplay: end of the game ok at"},
       {}},
      {"lose-retry.json", "VEXA_SERVICES_ADS_REWARDED=closed", "",
       {"autoplay: back at the checkpoint ok at", "autoplay: alive again ok at"},
       {},
       {R"("name":"Dead_checkpoint_0")", R"("name":"check_level_Lose_0")", R"("name":"level_fail")"}},
      // No app-open ad unit: the first reward enables app-open ads, and a fresh start's first one
      // would come up mid-flight and lengthen the span timed here.
      {"jetpack-offer.json", "VEXA_ADS_APP_OPEN_AD_UNIT_ID=", R"({"x": 5.25, "y": 1, "z": 18.8})",
       {"buff granted for an ad at Pop_Up_JetPack", "autoplay: landed after the flight ok at"},
       {{"claim", "advertisement", 5.0, 5.2}, {"advertisement", "landed after the flight", 15.3, 17}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    testing_support::TempFolder data;
    if (!c.checkPoint.empty()) {
      // The save has to be in the folder before the game starts. The case's text goes into the
      // JSON as it stands, so it must be a complete object with x, y and z.
      testing_support::TempFolder::Write(data / "save.json", R"({"format": "vexa-save", "version": 1, "values": {
          "CHECK_POINT": {"record": {"ID": 0, "Position": )" + c.checkPoint + R"(, "Direction": {"x": 0, "y": 0, "z": 0}}}}})");
    }
    // The prefix stays empty when a case has no variables, and the binary is then started directly
    // rather than through env.
    const ProcessResult r = RunVexa("--headless --data-dir " + data.path.string() + " --autoplay " + Route(c.route) +
                                    " --seconds 60", c.env.empty() ? "" : "env " + c.env);
    const std::string output = r.All();
    ASSERT_EQ(r.exitCode, 0) << output;
    EXPECT_NE(output.find("autoplay: route done"), std::string::npos) << output;
    for (const std::string& say : c.says) EXPECT_NE(output.find(say), std::string::npos) << say << "\n" << output;
    const std::string analytics = testing_support::TempFolder::Read(data / "analytics.jsonl");
    for (const std::string& record : c.records) EXPECT_NE(analytics.find(record), std::string::npos) << record << "\n" << analytics;
    for (const Span& span : c.spans) {
      // Both steps must have been reported for the difference to mean anything; the assertion on
      // exit code 0 above has already stopped a run whose route failed.
      const double took = OkAt(output, span.to) - OkAt(output, span.from);
      EXPECT_GE(took, span.min) << span.from << " to " << span.to << "\n" << output;
      EXPECT_LE(took, span.max) << span.from << " to " << span.to << "\n" << output;
    }
  }
}

// A shipped zone route and what its run has to show. The zone number picks the route file, the
// stored checkpoint and the checkpoint that must be reached.
struct ZoneCase {
  int zone;
  /// Hands unlocked by then (-1: those a player who got there has).
  int hands;
  /// What the run must print besides its checkpoint, and what it must not.
  std::vector<std::string> says;
  std::vector<std::string> never;
};

// Gives a failed case the same short name as the suite's name generator, for example "z5".
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << "z" << c.zone; }

class ZoneRouteTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneRouteTest, PlaysFromTheCheckpointBeforeItToTheNextOne) {
  const ZoneCase& c = GetParam();
  testing_support::TempFolder data;
  // Must come before the run, which reads its starting point from this folder. Zone 4 starts at
  // checkpoint 4 and has to report "checkpoint 5 reached".
  StoreCheckPoint(data, c.zone, c.hands);
  const ProcessResult r =
      RunVexa("--headless --seed 1 --data-dir " + data.path.string() + " --autoplay " + ZoneRoute(c.zone) + " --seconds 90");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  EXPECT_NE(r.All().find("autoplay: route done"), std::string::npos) << r.All();
  EXPECT_NE(r.All().find("checkpoint " + std::to_string(c.zone + 1) + " reached"), std::string::npos) << r.All();
  for (const std::string& s : c.says) EXPECT_NE(r.All().find(s), std::string::npos) << s << "\n" << r.All();
  for (const std::string& s : c.never) EXPECT_EQ(r.All().find(s), std::string::npos) << s << "\n" << r.All();
  // Stricter than the exit code: a line with "failed" from some other part of the game fails the
  // test too, apart from the fetches of the remote configuration.
  EXPECT_EQ(WithoutFetchFailures(r.All()).find("failed"), std::string::npos) << r.All();
}

// Zones 5 and 6 start with 2 hands given outright, the others with -1. Zone 2 must finish without
// "went off" in its log, and zone 5 without a restart of the cat room. Zone 8 adds no texts of its
// own and relies on the checks shared by all zones.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneRouteTest,
                         testing::Values(ZoneCase{1, -1, {"autoplay: the scan door opens ok at", "autoplay: onto the ladder ok at"}, {}},
                                         ZoneCase{2, -1, {"Z2/Collapse2 gave way", "autoplay: the controls come back ok at",
                                                          "autoplay: landed beyond the swing pit ok at"},
                                                  {"went off"}},
                                         ZoneCase{3, -1, {"autoplay: the claw sets its crate down ok at"}, {}},
                                         ZoneCase{4, -1, {"buff granted for an ad at Pop_Up_Shield", "autoplay: alive again behind the shield ok at"}, {}},
                                         ZoneCase{5, 2, {"cat room: closed", "cat room: won"}, {"cat room: restart"}},
                                         ZoneCase{6, 2, {"wheelchair: rolling", "wheelchair: crashed"}, {}},
                                         ZoneCase{7, -1, {"buff granted for an ad at Pop_Up_JetPack", "autoplay: landed on the far side after the flight ok at"}, {}}, ZoneCase{8, -1, {}, {}}),
                         [](const testing::TestParamInfo<ZoneCase>& info) { return "z" + std::to_string(info.param.zone); });

// Two lost rounds must not end the cat room: rounds 3 and 4 are then won, the room counts as won
// and the player gets on to checkpoint 6. The texts are each looked for on their own, so their
// order is not checked.
TEST(AutoplayRunTest, APlayerWhoLetsTwoRoundsGoStillWinsTheCatRoomAndLeaves) {
  testing_support::TempFolder data;
  StoreCheckPoint(data, 5, 2);
  const ProcessResult r =
      RunVexa("--headless --seed 1 --data-dir " + data.path.string() + " --autoplay " + Route("z5-late-win.json") + " --seconds 100");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  const std::string out = r.All();
  for (const char* say : {"cat room: round 1 lost", "cat room: round 2 lost", "cat room: round 3 won", "cat room: round 4 won",
                          "cat room: won", "checkpoint 6 reached", "autoplay: route done"}) {
    EXPECT_NE(out.find(say), std::string::npos) << say << "\n" << out;
  }
  // The shared zone test forbids this text as well, but here it matters more: losing two rounds is
  // allowed without starting the room over.
  EXPECT_EQ(out.find("cat room: restart"), std::string::npos) << out;
}

// The route counts as played, with exit 0, although the player dies in it: its last aim is to be
// back at the checkpoint. What went wrong for the player shows in the analytics.
TEST(AutoplayRunTest, AJumpOverTheJetpackGapFallsShortAndTheRetryIsBackAtCheckpointSeven) {
  testing_support::TempFolder data;
  StoreCheckPoint(data, 7);
  const ProcessResult r = RunVexa("--headless --seed 1 --data-dir " + data.path.string() + " --autoplay " +
                                      Route("z7-gap-fall.json") + " --seconds 60");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  const std::string out = r.All();
  for (const char* say : {"autoplay: back at checkpoint 7 ok at", "autoplay: route done"}) {
    EXPECT_NE(out.find(say), std::string::npos) << say << "\n" << out;
  }
  // The death and the retry are each reported as a failure of the level.
  const std::string analytics = testing_support::TempFolder::Read(data / "analytics.jsonl");
  EXPECT_NE(analytics.find(R"("name":"Dead_checkpoint_7")"), std::string::npos) << analytics;
  EXPECT_EQ(vexa_test::Occurrences(analytics, R"("name":"level_fail")"), 2u) << analytics;
  EXPECT_EQ(out.find("checkpoint 8 reached"), std::string::npos) << out;
  // Read from the save after the run: the fall and the retry must leave the stored checkpoint
  // where it was, neither moved on to 8 nor set back.
  EXPECT_EQ(StoredCheckPointId(data), 7);
}

/// A player who stands still where a monster lives, from the checkpoint before it.
struct StandCase {
  const char* route;
  // Also the checkpoint written to the save, which decides where the player stands when the route
  // begins.
  int checkPoint;
  /// The step that must end the route.
  const char* last;
};

void PrintTo(const StandCase& c, std::ostream* os) { *os << c.route; }

// Like the other fixtures it only passes on its parameter.
class StandRouteTest : public testing::TestWithParam<StandCase> {};

TEST_P(StandRouteTest, TheMonsterComesForThePlayer) {
  const StandCase& c = GetParam();
  testing_support::TempFolder data;
  StoreCheckPoint(data, c.checkPoint);
  const ProcessResult r =
      RunVexa("--headless --seed 1 --data-dir " + data.path.string() + " --autoplay " + Route(c.route) + " --seconds 60");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  // OkAt gives -1 for a step that was never reported, so 0 or more means that the monster did get
  // to the player.
  EXPECT_GE(OkAt(r.All(), c.last), 0) << r.All();
  EXPECT_NE(r.All().find("autoplay: route done"), std::string::npos) << r.All();
}

INSTANTIATE_TEST_SUITE_P(
    Monsters, StandRouteTest,
    testing::Values(StandCase{"z4-chaser-stand.json", 4, "stand still until it wakes and catches the player"},
                    StandCase{"z4-hall-enemy.json", 4, "stand until it swings and the shield is offered"},
                    StandCase{"z8-arena-stand.json", 8, "stand still until the boss runs the player down"}),
    [](const testing::TestParamInfo<StandCase>& info) {
      // The same change as for the other routes: "z4-hall-enemy.json" becomes "z4_hall_enemy".
      std::string name = info.param.route;
      name = name.substr(0, name.find('.'));
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// Takes a bare checkpoint number, since these runs have no route and nothing else to vary.
class MonsterZoneRunTest : public testing::TestWithParam<int> {};

TEST_P(MonsterZoneRunTest, TheGameRunsAMinuteFromTheCheckpointWithoutAnError) {
  testing_support::TempFolder data;
  StoreCheckPoint(data, GetParam());
  // No route and no seed: nobody plays, and the monsters are free to wander differently each time.
  // The test therefore asks only for what must hold in any case, a normal exit after 60 seconds
  // and no "[error]" line.
  const ProcessResult r = RunVexa("--headless --data-dir " + data.path.string() + " --scene SceneGameVexa --seconds 60");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  EXPECT_EQ(r.All().find("[error]"), std::string::npos) << r.All();
}

INSTANTIATE_TEST_SUITE_P(CheckPoints, MonsterZoneRunTest, testing::Values(4, 7, 8),
                         [](const testing::TestParamInfo<int>& info) { return "cp" + std::to_string(info.param); });

TEST(AutoplayRunTest, AnAimAtANodeThatNeverComesFailsAfterItsTimeout) {
  testing_support::TempFolder dir;
  const auto file = dir / "aim.json";
  // The step's timeout of 1 s is far below the run's 20 s, so it is the aim that gives up and
  // names its node, not the end of the run that cuts it off.
  testing_support::TempFolder::Write(file, R"({"steps": [{"name": "look", "aim": "Z6/Nowhere", "timeout": 1}]})");
  const ProcessResult r =
      RunVexa("--headless --data-dir " + (dir / "data").string() + " --autoplay " + file.string() + " --seconds 20");
  EXPECT_EQ(r.exitCode, 1) << r.All();
  EXPECT_NE(r.All().find("autoplay: look failed: could not aim at 'Z6/Nowhere' within 1 s"), std::string::npos) << r.All();
}

TEST(AutoplayRunTest, BadRouteFileExitsTwoNamingFileStepAndField) {
  testing_support::TempFolder dir;
  const auto file = dir / "bad.json";
  testing_support::TempFolder::Write(file, R"({"steps": [{"name": "walk", "key": "W"}, {"name": "hop", "key": "Hyper"}]})");
  const ProcessResult r = RunVexa("--headless --data-dir " + (dir / "data").string() + " --autoplay " + file.string());
  // Exit code 2 is for a route that can't be loaded, apart from 1 for a route that was started and
  // failed.
  EXPECT_EQ(r.exitCode, 2) << r.All();
  EXPECT_NE(r.All().find("autoplay: route failed: " + file.string() + ": line 1: step 2 'hop': field 'key': unknown key 'Hyper'"),
            std::string::npos)
      << r.All();
  const ProcessResult missing = RunVexa("--headless --autoplay " + (dir / "none.json").string());
  EXPECT_EQ(missing.exitCode, 2) << missing.All();
  // Only the file name is compared, so the check doesn't depend on how the folder in front of it
  // is printed.
  EXPECT_NE(missing.All().find("none.json: cannot read the route file"), std::string::npos) << missing.All();
}

}  // namespace
