// Keyed timers: countdown frames, cycles, progress calls, keyed operations, re-arming.
#include <gtest/gtest.h>

#include "framework/core/ManagerGame.h"
#include "framework/timer/ManagerTimer.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Lumo;

namespace {

// Arms timers in a local group and lets the fixture's frames tick them, so the tests also cover
// the group's registration with the framework's pump. Set returns a reference that the tests keep
// reading over later frames and keyed calls. Most frames last 0.25 s, which a float holds exactly,
// so countdowns land on exact values.
class ManagerTimerTest : public testing_support::FrameworkFixture {
 protected:
  ManagerTimer timers;
};

TEST_F(ManagerTimerTest, CompletionComesTheFrameAfterTheCountdownReachesZero) {
  struct Case {
    const char* name;
    double time;
    int frameOfZero;
    int frameOfDone;
  };
  // One second takes four frames to reach zero and completes in the fifth; a timer of zero seconds
  // is at zero from the start and completes in frame 1.
  const std::vector<Case> cases = {{"zero seconds", 0, 0, 1}, {"one second at 0.25 s frames", 1.0, 4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int done = 0;
    EasyTimer& t = timers.Set(c.name, c.time, [&] { ++done; });
    // No frame can observe the moment a zero-second timer reaches zero, so frame 0 is entered
    // beforehand.
    int zeroAt = c.time == 0 ? 0 : -1;
    int doneAt = -1;
    for (int frame = 1; frame <= 8 && doneAt < 0; ++frame) {
      Frame(0.25);
      if (zeroAt < 0 && t.Remain() == 0) zeroAt = frame;
      if (done == 1) doneAt = frame;
    }
    EXPECT_EQ(zeroAt, c.frameOfZero);
    EXPECT_EQ(doneAt, c.frameOfDone);
    EXPECT_FALSE(t.IsRunning());
    // A finished timer reads -1, which sets it apart from one standing at zero and waiting to
    // complete.
    EXPECT_EQ(t.Remain(), -1.0f);
  }
}

TEST_F(ManagerTimerTest, ProgressCallsEveryFrameOrWhenTheIntervalIsExceeded) {
  std::vector<float> every;
  timers.Set("EVERY", 10, {}, [&](float remaining, float) { every.push_back(remaining); });
  std::vector<float> spaced;
  timers.Set("SPACED", 10, {}, [&](float remaining, float total) {
    spaced.push_back(remaining);
    EXPECT_EQ(total, 10.0f);
  }, 0.5f);
  for (int i = 0; i < 6; ++i) Frame(0.25);
  EXPECT_EQ(every.size(), 6u);
  // 0.25, 0.5 (not above 0.5), 0.75 -> call, restart; 0.25, 0.5, 0.75 -> call.
  ASSERT_EQ(spaced.size(), 2u);
  // The first call falls in frame 3, after two countdowns: 10 - 2 * 0.25 = 9.5. The second falls
  // in frame 6, after five: 8.75.
  EXPECT_FLOAT_EQ(spaced[0], 9.5f);  // called before this frame's countdown
  EXPECT_FLOAT_EQ(spaced[1], 8.75f);
}

TEST_F(ManagerTimerTest, StockAddsCyclesEachEndingWithACompletion) {
  int done = 0;
  EasyTimer& t = timers.Set("CYCLE", 0.5, [&] { ++done; });
  // Set gives a stock of 1, so adding 2 makes three cycles. Each needs two frames to reach zero
  // and one to complete, which fits in 12 frames.
  timers.AddStock("CYCLE", 2);
  EXPECT_EQ(t.Stock(), 3);
  for (int i = 0; i < 12; ++i) Frame(0.25);
  EXPECT_EQ(done, 3);
  EXPECT_FALSE(t.IsRunning());
}

TEST_F(ManagerTimerTest, CompletionMayReArmItsOwnTimer) {
  int done = 0;
  // The function captures itself by reference to pass itself on, so it must live as long as the
  // timer can fire.
  std::function<void()> again = [&] {
    if (++done < 3) timers.Set("LOOP", 0.25, again);
  };
  timers.Set("LOOP", 0.25, again);
  for (int i = 0; i < 10; ++i) Frame(0.25);
  EXPECT_EQ(done, 3);
  // Arming the same key again reuses its entry instead of adding one.
  EXPECT_EQ(timers.ListTimer().size(), 1u);
}

TEST_F(ManagerTimerTest, KeyedOperationsActOnTheNewestTimerOrOnAllWithAnEmptyKey) {
  // Two timers of one key can only come from outside Get; build them through RemoveTimer-free means.
  EasyTimer& a = timers.Set("A", 5);
  EasyTimer& b = timers.Set("B", 5);
  timers.Stop("A");
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  // A was stopped above and is armed again so that the pause for all keys has two running timers
  // to act on.
  timers.Set("A", 5);
  timers.Pause("");
  EXPECT_FALSE(a.IsRunning());
  EXPECT_FALSE(b.IsRunning());
  timers.Resume("B");
  EXPECT_TRUE(b.IsRunning());
  timers.Stop("");
  // Stop, unlike Pause, also empties the stock and the countdown, so nothing is left to resume.
  EXPECT_EQ(a.Stock(), 0);
  EXPECT_EQ(b.Stock(), 0);
  EXPECT_EQ(b.Remain(), -1.0f);
  timers.Stop("missing");  // a key without a timer does nothing
  // The reference a must not be read after this, as its timer is gone.
  timers.RemoveTimer("A");
  ASSERT_EQ(timers.ListTimer().size(), 1u);
  EXPECT_EQ(timers.ListTimer()[0]->Key(), "B");
}

TEST_F(ManagerTimerTest, GroupIsTickedOnceAFrameHoweverOftenGetIsCalled) {
  EasyTimer& t = timers.Set("T", 10);
  for (int i = 0; i < 5; ++i) timers.Get("T");
  Frame(0.25);
  // A group registered twice would lose 0.5 s in this frame and read 9.5.
  EXPECT_FLOAT_EQ(t.Remain(), 9.75f);
  EXPECT_EQ(std::count(ManagerGame::ListTimer().begin(), ManagerGame::ListTimer().end(), &timers), 1);
}

TEST_F(ManagerTimerTest, GameTimeStandsStillAtTimeScaleZeroAndFollowsTheFrameworkScale) {
  EasyTimer& t = timers.Set("T", 10);
  world->SetTimeScale(0);
  Frame(0.25);
  EXPECT_FLOAT_EQ(t.Remain(), 10.0f);
  world->SetTimeScale(1);
  ManagerGame::TIME_SCALE = 2;
  Frame(0.25);
  // The two scales multiply: 0.25 * 1 * 2 takes 0.5 s off.
  EXPECT_FLOAT_EQ(t.Remain(), 9.5f);
}

TEST_F(ManagerTimerTest, TimerRemovedByItsOwnCallbackIsSafe) {
  int done = 0;
  timers.Set("SELF", 0, [&] {
    ++done;
    // This removes the entry the group is working on at that moment; the second frame shows that
    // it does not fire again.
    timers.RemoveTimer("SELF");
  });
  Frame();
  Frame();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(timers.ListTimer().empty());
}

TEST_F(ManagerTimerTest, AbsenceCatchUpRunsWholeCycles) {
  int done = 0;
  EasyTimer& t = timers.Set("AWAY", 10, [&] { ++done; });
  t.SetStock(3);
  // Pass applies elapsed seconds directly, without a frame, and runs the completions inside the
  // call.
  t.Pass(25);  // two cycles of 10 complete; 5 seconds into the third
  EXPECT_EQ(done, 2);
  EXPECT_EQ(t.Stock(), 1);
  EXPECT_FLOAT_EQ(t.Remain(), 5.0f);
}

TEST_F(ManagerTimerTest, TextShowsWholeSecondsLeftPlusOne) {
  EasyTimer& t = timers.Set("T", 64.5);
  // 64.5 has 64 whole seconds left; plus one makes 65, shown as 1 minute 5 seconds.
  EXPECT_EQ(t.Text(), "00:01:05");
}

}  // namespace
