// The command line: accepted forms and refused ones.
#include <gtest/gtest.h>

#include "app/AppOptions.h"

using vexa::AppOptions;
using vexa::ParseAppOptions;

namespace {

// Passes argument lists straight to ParseAppOptions, whose returned text is empty on success and
// an error otherwise. One list gives valid options and has its parsed values checked; the others
// must each be refused.
TEST(AppOptionsTest, ParsesEveryOption) {
  AppOptions o;
  EXPECT_EQ(ParseAppOptions({"--headless", "--frames", "120", "--seconds", "2.5", "--scene", "Level", "--data-dir", "/tmp/x"}, o), "");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120u);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.scene, "Level");
  EXPECT_EQ(o.dataDir, "/tmp/x");
}

TEST(AppOptionsTest, RefusesBadArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "12x"}, {"--frames", "-3"}, {"--seconds", "soon"},
      {"--seconds", "0"}, {"--scene"}, {"--data-dir"}, {"--fly"},
  };
  for (const auto& args : cases) {
    // The cases share one assertion, so the trace names the arguments that failed.
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    AppOptions o;
    EXPECT_NE(ParseAppOptions(args, o), "");
  }
}

}  // namespace
