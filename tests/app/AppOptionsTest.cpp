// The command line: accepted forms and refused ones.
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using vexa::AppOptions;
using vexa::ParseAppOptions;

namespace {

// Hands argument lists, without the program's name, to ParseAppOptions and checks the AppOptions
// it fills. The parser answers with text: an empty string means the list was accepted, anything
// else is a refusal. Each list gets a fresh AppOptions, so a value left by one parse cannot
// satisfy a check on another.
TEST(AppOptionsTest, ParsesEveryOption) {
  AppOptions o;
  EXPECT_EQ(ParseAppOptions({"--headless", "--frames", "120", "--seconds", "2.5", "--scene", "Level", "--data-dir", "/tmp/x"}, o), "");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120u);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.scene, "Level");
  EXPECT_EQ(o.dataDir, "/tmp/x");
  AppOptions shot;
  EXPECT_EQ(ParseAppOptions({"--screenshot", "out.png", "--size", "2400x1080"}, shot), "");
  EXPECT_EQ(shot.screenshot, "out.png");
  EXPECT_EQ(shot.width, 2400);
  EXPECT_EQ(shot.height, 1080);
  AppOptions seeded;
  // 4294967295 is the largest 32-bit unsigned value; one more, 4294967296, is among the refused
  // cases below.
  EXPECT_EQ(ParseAppOptions({"--seed", "4294967295"}, seeded), "");
  EXPECT_EQ(seeded.seed, 4294967295u);
}

// The word after --autoplay is a route file only if it is not itself an option: in `--autoplay
// --headless` the file stays empty and headless must still be set.
TEST(AppOptionsTest, AutoplayTakesAnOptionalRouteFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string file;
    bool headless;
  };
  const std::vector<Case> cases = {
      {"a file", {"--autoplay", "tests/routes/x.json", "--headless"}, "tests/routes/x.json", true},
      {"no file before an option", {"--autoplay", "--headless"}, "", true},
      {"no file at the end", {"--headless", "--autoplay"}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppOptions o;
    EXPECT_EQ(ParseAppOptions(c.args, o), "");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.autoplayFile, c.file);
    EXPECT_EQ(o.headless, c.headless);
  }
}

TEST(AppOptionsTest, RecordReplayAndShotsTakeTheirFileOrFolder) {
  AppOptions o;
  // --shots is accepted beside --autoplay or --replay; on its own it is refused, as the `--shots
  // pictures` case below checks.
  ASSERT_EQ(ParseAppOptions({"--autoplay", "--shots", "out", "--record", "s.replay"}, o), "");
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.autoplayFile, "");
  EXPECT_EQ(o.shots, "out");
  EXPECT_EQ(o.record, "s.replay");
  AppOptions r;
  ASSERT_EQ(ParseAppOptions({"--replay", "s.replay", "--shots", "out", "--headless"}, r), "");
  EXPECT_EQ(r.replay, "s.replay");
  EXPECT_EQ(r.shots, "out");
}

TEST(AppOptionsTest, RefusesBadArguments) {
  // Besides missing, malformed and out-of-range values (1e999 overflows a double), the last cases
  // pair --replay with options it does not go with: --autoplay, --record, --seed and --scene.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "12x"}, {"--frames", "-3"}, {"--seconds", "soon"},
      {"--seconds", "0"}, {"--seconds", "inf"}, {"--seconds", "infinity"}, {"--seconds", "nan"}, {"--seconds", "1e999"},
      {"--scene"}, {"--data-dir"}, {"--fly"}, {"--seed"}, {"--seed", "-1"}, {"--seed", "4294967296"}, {"--seed", "7.5"},
      {"--screenshot"}, {"--size"}, {"--size", "1280"}, {"--size", "8x8"}, {"--size", "1280x"}, {"--size", "99999x720"},
      {"--record"}, {"--replay"}, {"--shots"}, {"--shots", "pictures"}, {"--replay", "a.replay", "--autoplay"},
      {"--replay", "a.replay", "--record", "b.replay"}, {"--replay", "a.replay", "--seed", "3"},
      {"--replay", "a.replay", "--scene", "SceneSandbox"},
  };
  for (const auto& args : cases) {
    // Shows at most three arguments, so a four-argument case appears without its last one.
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : "") + (args.size() > 2 ? " " + args[2] : ""));
    AppOptions o;
    EXPECT_NE(ParseAppOptions(args, o), "");
  }
}

}  // namespace
