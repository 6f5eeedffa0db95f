// The debug console overlay: log lines with levels, its commands, and plugging into the world.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/ui/ConsoleOverlay.h"
#include "tests/support/HeadlessWorld.h"

using engine::ConsoleOverlay;
using engine::log::Level;

namespace {

// Puts a console with the given line limit into a headless world and opens the log level to Trace,
// so no message is held back before it reaches the console. The level is shared by the whole
// process, so the old one is read before the constructor body changes it and is put back by the
// destructor.
struct ConsoleFixture {
  testing_support::HeadlessWorld world;
  ConsoleOverlay* console = nullptr;
  Level previous = engine::log::GetLevel();
  explicit ConsoleFixture(size_t maxLines = 500) {
    engine::log::SetLevel(Level::Trace);
    auto owned = std::make_unique<ConsoleOverlay>(world.Get(), maxLines);
    // The raw pointer is taken before the move, because the world owns the console from then on.
    console = owned.get();
    world->SetConsole(std::move(owned));
  }
  ~ConsoleFixture() { engine::log::SetLevel(previous); }
};

std::vector<std::string> Messages(const ConsoleOverlay& c) {
  std::vector<std::string> out;
  for (const auto& l : c.Lines()) out.push_back(std::string(engine::log::LevelName(l.level)) + " " + l.category + ": " + l.message);
  return out;
}

}  // namespace

TEST(ConsoleOverlay, KeepsLogLinesWithLevelsAndFiltersByTheShownLevel) {
  ConsoleFixture f;
  f.world->Console().Start();
  EXPECT_TRUE(f.world->Console().IsStarted());
  // Drops whatever was logged during set-up, so the exact list below holds only this test's three
  // lines.
  f.console->Clear();
  engine::log::Debug("net", "retry {}", 1);
  engine::log::Warn("ads", "no fill");
  engine::log::Error("save", "corrupt file kept aside");
  EXPECT_EQ(Messages(*f.console), (std::vector<std::string>{"debug net: retry 1", "warn ads: no fill",
                                                            "error save: corrupt file kept aside"}));
  f.console->input = "level warn";
  EXPECT_EQ(f.console->SubmitInput(), "showing warn and above");
  EXPECT_TRUE(f.console->input.empty());
  auto shown = Messages(*f.console);
  // The new level also applies to lines already stored: the debug line logged earlier is no longer
  // listed.
  EXPECT_EQ(shown.front(), "warn ads: no fill");
  for (const auto& l : f.console->Lines()) EXPECT_GE(l.level, Level::Warn);
  EXPECT_EQ(f.console->Execute("level loud"), "usage: level trace|debug|info|warn|error");
}

TEST(ConsoleOverlay, DropsTheOldestLinesBeyondItsLimit) {
  ConsoleFixture f(3);
  for (int i = 0; i < 5; ++i) engine::log::Info("t", "line {}", i);
  EXPECT_EQ(Messages(*f.console), (std::vector<std::string>{"info t: line 2", "info t: line 3", "info t: line 4"}));
}

TEST(ConsoleOverlay, CommandsChangeTheWorldAndRejectBadArguments) {
  ConsoleFixture f;
  struct Case {
    const char* line;
    const char* output;
    double timeScale;
  };
  // The cases share one world and run in order: a rejected line must leave the scale at the last
  // accepted value, 0.5 at first and 0 later.
  const Case cases[] = {
      {"timescale 0.5", "time scale 0.5", 0.5},
      {"timescale -1", "time scale must be a number from 0 to 100", 0.5},
      {"timescale fast", "time scale must be a number from 0 to 100", 0.5},
      {"timescale", "usage: timescale X", 0.5},
      {"timescale 0", "time scale 0", 0},
      {"nosuch", "unknown command 'nosuch' (try help)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(f.console->Execute(c.line), c.output);
    EXPECT_EQ(f.world->TimeScale(), c.timeScale);
  }
  EXPECT_NE(f.console->Execute("help").find("timescale"), std::string::npos);
  f.console->Execute("clear");
  // Only the echo of the clear command itself is left.
  ASSERT_EQ(f.console->Lines().size(), 1u);
  EXPECT_NE(f.console->Lines()[0].message.find("> clear"), std::string::npos);
}

TEST(ConsoleOverlay, TakesLinesFromOtherThreadsAndStopsListeningWhenGone) {
  auto f = std::make_unique<ConsoleFixture>();
  f->console->Clear();
  std::thread worker([] {
    for (int i = 0; i < 100; ++i) engine::log::Info("worker", "tick {}", i);
  });
  // Joined before the count is read, so all 100 lines have been logged by then; the default limit
  // of 500 drops none of them.
  worker.join();
  EXPECT_EQ(f->console->Lines().size(), 100u);
  f.reset();
  // A line after the console is gone must not reach it.
  engine::log::Info("t", "after");
}
