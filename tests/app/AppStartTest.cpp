// The real vexa binary as a new user meets it: every shipped scene runs, bad content exits 2
// naming where it is wrong, a named scene starts through the boot scene, screenshots and bounds
// agree, signals take the quit path, and the terminal stays quiet and honest.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/core/Content.h"
#include "tests/app/VexaProcess.h"
#include "tests/support/PixelProbe.h"

namespace {

using vexa_test::Count;
using vexa_test::FreshDir;
using vexa_test::ProcessResult;
using vexa_test::RunVexa;

std::string DataDir(const std::string& name) { return " --data-dir '" + FreshDir("data-" + name) + "/data'"; }

void Replace(const std::string& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  text.replace(at, from.size(), to);
  std::ofstream(file) << text;
}

/// How many pixels differ clearly from the most common colour.
int PixelsOffTheMostCommonColour(const testing_support::PixelProbe& image) {
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = 0; y < image.Height(); y += 2) {
    for (int x = 0; x < image.Width(); x += 2) {
      const auto c = image.At(x, y);
      counts[{c.r / 8, c.g / 8, c.b / 8}]++;
    }
  }
  int most = 0;
  int all = 0;
  for (const auto& [colour, n] : counts) {
    most = std::max(most, n);
    all += n;
  }
  return all - most;
}

// Every scene a player or the README can name starts, runs 120 frames and draws something.
TEST(AppStartTest, EveryShippedSceneRunsHeadlessFor120FramesAndDrawsAFrame) {
  std::set<std::string> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(engine::ContentPath("scenes"))) {
    if (entry.path().extension() == ".json") scenes.insert(entry.path().stem().string());
  }
  ASSERT_GE(scenes.size(), 6u);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const std::string shot = FreshDir("scene-" + scene) + "/frame.png";
    const ProcessResult r = RunVexa("--headless --frames 120 --scene " + scene + " --screenshot '" + shot + "'" + DataDir("d-" + scene));
    EXPECT_EQ(r.exitCode, 0) << r.All();
    EXPECT_NE(r.out.find("stopped after 120 frames"), std::string::npos) << r.All();
    testing_support::PixelProbe image;
    ASSERT_TRUE(image.Load(shot)) << r.All();
    EXPECT_GT(PixelsOffTheMostCommonColour(image), 500) << "a blank frame";
  }
}

TEST(AppStartTest, GameSceneShowsItsFloorLitAndTheLineSayingTheLevelIsBeingBuilt) {
  const std::string shot = FreshDir("game") + "/frame.png";
  // Long enough for the curtain to lift.
  const ProcessResult r = RunVexa("--headless --seconds 3 --scene SceneGameVexa --screenshot '" + shot + "'" + DataDir("game"));
  ASSERT_EQ(r.exitCode, 0) << r.All();
  testing_support::PixelProbe image;
  ASSERT_TRUE(image.Load(shot));
  // The floor fills the lower middle, lit grey rather than black; the notice is yellow text at the top.
  const auto floor = image.At(640, 150);
  EXPECT_GT(floor.r, 60) << floor.r << "," << floor.g << "," << floor.b;
  EXPECT_NEAR(floor.r, floor.b, 40);
  int yellow = 0;
  for (int y = 560; y < 720; ++y) {
    for (int x = 240; x < 1040; ++x) {
      const auto c = image.At(x, y);
      if (c.r > 200 && c.g > 160 && c.b < 120) ++yellow;
    }
  }
  EXPECT_GT(yellow, 300) << "the BuildingNotice text";
}

// Content the game ships with is checked before it runs: a fault exits 2 naming where it is.
TEST(AppStartTest, BadContentExitsTwoNamingTheFileAndThePlace) {
  struct Case {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"first scene's field of the wrong type", "scenes/SceneGameVexa.json", "\"fieldOfView\": 60", "\"fieldOfView\": \"x\"",
       {"SceneGameVexa.json", "node 'MainCamera'", "field 'fieldOfView'"}},
      {"broken settings", "config/settings.json", "\"name\": \"Vexa\",", "\"name\": \"Vexa\" \"x\",",
       {"settings.json", "line 3, column"}},
      {"broken layers", "config/layers.json", "\"Default\": 0,", "\"Default\": 0,,", {"layers.json", "line 3, column"}},
      {"scene without nodes", "scenes/SceneGameVexa.json", "\"nodes\":", "\"nodez\":", {"SceneGameVexa.json", "nodez"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string content = vexa_test::CopyOfContent("bad");
    Replace(content + "/" + c.file, c.from, c.to);
    const ProcessResult r = RunVexa("--headless --frames 60" + DataDir("bad"), "VEXA_CONTENT_DIR='" + content + "'");
    EXPECT_EQ(r.exitCode, 2) << r.All();
    for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.All();
  }
}

TEST(AppStartTest, SceneGivenAsAFilePathIsTakenAsItStands) {
  const std::string dir = FreshDir("paths");
  const std::string scene = R"({"name": "Mine", "nodes": [{"name": "CoreGame", "components": [{"type": "CoreGame"}]}]})";
  std::ofstream(dir + "/mine.json") << scene;
  std::filesystem::create_directories(dir + "/sub");
  std::ofstream(dir + "/sub/other") << scene;
  struct Case {
    const char* name;
    std::string arg;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {"absolute with .json", dir + "/mine.json", ""},
      {"relative with a slash and no .json", "sub/other", "cd '" + dir + "' &&"},
      {"relative ending in .json", "mine.json", "cd '" + dir + "' &&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = RunVexa("--headless --frames 5 --scene '" + c.arg + "'" + DataDir("paths"), c.prefix);
    EXPECT_EQ(r.exitCode, 0) << r.All();
    EXPECT_NE(r.out.find("first scene 'Mine'"), std::string::npos) << r.All();
  }
  const ProcessResult missing = RunVexa("--headless --frames 5 --scene '" + dir + "/none.json'" + DataDir("paths"));
  EXPECT_EQ(missing.exitCode, 2) << missing.All();
  EXPECT_NE(missing.err.find("cannot open " + dir + "/none.json"), std::string::npos) << missing.All();
  EXPECT_EQ(missing.err.find("content/scenes"), std::string::npos) << missing.All();
}

TEST(AppStartTest, NamedSceneStartsThroughTheBootSceneWithItsManagersAndSdk) {
  const ProcessResult r = RunVexa("--headless --frames 60 --scene SceneSandbox" + DataDir("named"));
  ASSERT_EQ(r.exitCode, 0) << r.All();
  EXPECT_NE(r.out.find("first scene 'Boot'"), std::string::npos) << r.All();
  EXPECT_NE(r.out.find("CoreGame booted"), std::string::npos) << r.All();
  EXPECT_NE(r.out.find("starting in 'SceneSandbox' in place of 'SceneGameVexa'"), std::string::npos) << r.All();
  EXPECT_EQ(r.All().find("SceneGameVexa.json"), std::string::npos) << r.All();

  // A scene holding its own boot object starts alone.
  const std::string file = FreshDir("alone") + "/alone.json";
  std::ofstream(file) << R"({"name": "Alone", "nodes": [{"name": "CoreGame", "components": [{"type": "CoreGame"}]}]})";
  const ProcessResult alone = RunVexa("--headless --frames 10 --scene '" + file + "'" + DataDir("alone"));
  ASSERT_EQ(alone.exitCode, 0) << alone.All();
  EXPECT_NE(alone.out.find("first scene 'Alone'"), std::string::npos) << alone.All();
  EXPECT_EQ(alone.out.find("starting in"), std::string::npos) << alone.All();
}

TEST(AppStartTest, ScreenshotIntoAMissingFolderIsRefusedBeforeTheFirstFrame) {
  const ProcessResult r = RunVexa("--headless --screenshot '" + FreshDir("shot") + "/no/such/frame.png'" + DataDir("shot"));
  EXPECT_EQ(r.exitCode, 2) << r.All();
  EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.All();
  EXPECT_EQ(r.out.find("CoreGame booted"), std::string::npos) << r.All();
}

TEST(AppStartTest, ScreenshotOfABoundedRunIsOfItsLastFrame) {
  const std::string shot = FreshDir("last") + "/frame.png";
  const ProcessResult r = RunVexa("--headless --seconds 1 --screenshot '" + shot + "'" + DataDir("last"));
  ASSERT_EQ(r.exitCode, 0) << r.All();
  // 144 frames a second once the boot object has set the rate: the shot comes after frame 120.
  EXPECT_NE(r.out.find("stopped after 144 frames"), std::string::npos) << r.All();
  const size_t progress = r.out.find("frame 120 at");
  const size_t written = r.out.find("screenshot written");
  ASSERT_NE(progress, std::string::npos) << r.All();
  ASSERT_NE(written, std::string::npos) << r.All();
  EXPECT_GT(written, progress) << r.All();
}

TEST(AppStartTest, SignalsEndAHeadlessRunThroughTheQuitPathWithTheSdkQueueSaved) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    const ProcessResult r =
        vexa_test::RunVexaUntilThenSignal("--headless" + DataDir("signal"), "frame 120 at", signal);
    EXPECT_EQ(r.signal, 0) << r.All();
    EXPECT_EQ(r.exitCode, 0) << r.All();
    for (const char* line : {"quitting on a signal", "On Game Stop", "Save Data finished", "stopped after"}) {
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.All();
    }
  }
}

// Numbers in the settings have a range; outside it the default holds, with one warning that
// names the setting and never shows the value.
TEST(AppStartTest, NumericSettingsOutsideTheirRangeKeepTheDefaultWithOneWarning) {
  const ProcessResult r = RunVexa("--headless --frames 30" + DataDir("ranges"),
                                  "VEXA_NORVO_COLLECTOR_FLUSH_SECONDS=0 VEXA_NORVO_QUIT_JOIN_MS=-4321 "
                                  "VEXA_NORVO_COLLECTOR_TIMEOUT_SECONDS=98765");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  for (const char* key : {"norvo.collector.flushSeconds", "norvo.quitJoinMs", "norvo.collector.timeoutSeconds"}) {
    EXPECT_EQ(Count(r.err, std::string("Setting ") + key + " must be a number"), 1u) << key << "\n" << r.All();
  }
  EXPECT_EQ(r.All().find("-4321"), std::string::npos) << r.All();
  EXPECT_EQ(r.All().find("98765"), std::string::npos) << r.All();
}

TEST(AppStartTest, UnwritableDataFolderIsReportedOnceWithTheRealReasonAndNeverAsASave) {
  // A plain file where the data folder would go: nobody, root included, can make the folder.
  const std::string dir = FreshDir("unwritable");
  std::ofstream(dir + "/file") << "x";
  const ProcessResult r = RunVexa("--headless --frames 30 --data-dir '" + dir + "/file/data'");
  EXPECT_EQ(r.exitCode, 0) << r.All();
  EXPECT_EQ(Count(r.All(), "cannot create the data folder"), 1u) << r.All();
  EXPECT_EQ(Count(r.All(), "Failed to save data to"), 1u) << r.All();
  EXPECT_NE(r.err.find("Not a directory"), std::string::npos) << r.All();
  EXPECT_EQ(r.All().find("Unsent requests Save success"), std::string::npos) << r.All();
  EXPECT_EQ(r.All().find("Save Data finished"), std::string::npos) << r.All();
}

TEST(AppStartTest, MissingDataFolderIsCreatedWithItsParents) {
  const std::string dir = FreshDir("created") + "/a/b/data";
  const ProcessResult r = RunVexa("--headless --frames 30 --data-dir '" + dir + "'");
  EXPECT_EQ(r.exitCode, 0) << r.All();
  EXPECT_TRUE(std::filesystem::exists(dir + "/data/Sdk/Data.txt")) << r.All();
}

// Information goes to standard output, warnings and errors to standard error, all without the
// SDK's colour markup; with no collector listening the SDK says so once, as a warning.
TEST(AppStartTest, TerminalGetsPlainLinesSplitByLevelAndOneWarningForTheMissingCollector) {
  const ProcessResult r = RunVexa("--headless --frames 120" + DataDir("terminal"));
  ASSERT_EQ(r.exitCode, 0) << r.All();
  EXPECT_NE(r.out.find("[info]"), std::string::npos);
  EXPECT_EQ(r.out.find("[warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("[info]"), std::string::npos) << r.err;
  EXPECT_EQ(r.All().find("<color"), std::string::npos) << r.All();
  EXPECT_EQ(r.All().find("</color>"), std::string::npos) << r.All();
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  EXPECT_EQ(Count(r.err, "cannot be reached"), 1u) << r.err;
}

}  // namespace

namespace {

// In a window with no sound card, the sound and video libraries' probing stays off the terminal;
// what failed for good is said once, in the game's own words.
TEST(AppStartTest, WindowedStartWithoutASoundCardIsQuietAndSaysOnceThatSoundIsOff) {
  ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is needed (Debian package xvfb)";
  const ProcessResult r = RunVexa("--frames 30" + DataDir("windowed"),
                                  "xvfb-run -a -s '-screen 0 1280x720x24' env -u XDG_RUNTIME_DIR -u ALSOFT_DRIVERS "
                                  "SDL_VIDEODRIVER=x11");
  ASSERT_EQ(r.exitCode, 0) << r.All();
  EXPECT_NE(r.out.find("on the 'x11' video driver"), std::string::npos) << r.All();
  // No line of the libraries' own (they start with their names), and no word of the runtime folder.
  for (const char* noise : {"\nALSA lib", "\nAL lib", "XDG_RUNTIME_DIR"}) {
    EXPECT_EQ(("\n" + r.All()).find(noise), std::string::npos) << noise << "\n" << r.All();
  }
  // Either the sound plays or the player is told once that it is off.
  EXPECT_EQ(Count(r.err, "sound is off") + Count(r.out, "playing through openal"), 1u) << r.All();
}

}  // namespace
