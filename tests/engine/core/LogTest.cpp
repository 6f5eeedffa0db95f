// The terminal's view of the log: rich-text markup stripped, other angle brackets kept; and the
// quiet call that keeps what libraries print off the terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "engine/core/Log.h"

namespace {

TEST(LogTest, TerminalTextLosesMarkupButKeepsOtherBrackets) {
  struct Case {
    const char* name;
    const char* message;
    const char* terminal;
  };
  const Case cases[] = {
      {"SDK colour", "<color=#ecbd77> NFile init complete </color>", "NFile init complete"},
      {"nested tags", "<b>Clicked</b> <size=48><color=red>3</color></size> <link=https://x>times</link>", "Clicked 3 times"},
      {"comparison", "a < b and c > d", "a < b and c > d"},
      {"unknown tag", "<script>x</script>", "<script>x</script>"},
      {"plain", "stopped after 120 frames", "stopped after 120 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case also covers trimming: taking out its tags leaves a blank at both ends, and
    // the expected text has neither.
    EXPECT_EQ(engine::log::StripMarkup(c.message), c.terminal);
  }
}

TEST(LogTest, QuietlyKeepsWhatACallPrintsOffStandardErrorAndGivesItBack) {
  const std::string printed = engine::log::Quietly([] {
    // One line goes through stdio and the next straight to the descriptor, so the capture has to
    // work below stdio to get both. Standard error is unbuffered, which keeps them in this order.
    std::fputs("ALSA lib pcm.c: cannot find card '0'\n", stderr);
    // 24 is the exact length: 22 characters of text and two newlines.
    EXPECT_EQ(::write(STDERR_FILENO, "AL lib: (EE) no device\n\n", 24), 24);
  });
  EXPECT_EQ(printed, "ALSA lib pcm.c: cannot find card '0'\nAL lib: (EE) no device\n\n");
  // The text ends in an empty line, which is passed over to reach the last one with content.
  EXPECT_EQ(engine::log::LastLine(printed), "AL lib: (EE) no device");
  EXPECT_EQ(engine::log::LastLine(""), "");
  EXPECT_EQ(engine::log::Quietly([] {}), "");
}

}  // namespace
