// The run loop's frame time: measured in a window, one frame of the target rate headless, and
// what the caller chooses over either.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runner.h"
#include "engine/core/World.h"

namespace {

/// A clock that moves 0.05 s each time it is read.
class SteppingClock : public engine::Clock {
 public:
  double Now() override { return now += 0.05; }
  double now = 0;
};

TEST(RunnerTest, AChosenFrameTimeReplacesTheMeasuredOneInAWindowAndHeadless) {
  for (const bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    engine::World world;
    world.SetTargetFrameRate(50);
    SteppingClock clock;
    std::vector<double> measured;
    engine::RunOptions options;
    options.headless = headless;
    options.frames = 3;
    options.frameTime = [&](engine::World&, double dt) {
      measured.push_back(dt);
      return 0.004 * static_cast<double>(measured.size());
    };
    engine::RunWorld(world, options, clock);
    ASSERT_EQ(measured.size(), 3u);
    EXPECT_DOUBLE_EQ(measured[0], headless ? 0.02 : 0.05);
    EXPECT_DOUBLE_EQ(world.Time().unscaledTime, 0.004 + 0.008 + 0.012);
  }
}

}  // namespace
