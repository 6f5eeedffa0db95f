// Modifiable values: merging rules of keys and kinds, the value formula, timed modifiers in
// scaled game time, scene-change clears, distinct timer keys, and moving the base.
#include <gtest/gtest.h>

#include "framework/core/ManagerGame.h"
#include "framework/data/MODableValue.h"
#include "tests/framework/FrameworkFixture.h"

using Lumo::MODableValue;

namespace {

// One SetValue call of a table row; proportional picks a share of the value over a flat amount.
struct Mod {
  const char* key;
  float value;
  bool proportional;
};

// The value is (base + flat amounts) × (1 + sum of the gains) × each (1 + loss). In the worked
// example that is (10 + 2) × 1.75 × 0.8 = 16.8. Within one key and kind the largest number counts,
// so of -0.2 and -0.5 the -0.2 applies and 10 becomes 8.
TEST(MODableValueTest, ModifiersOfOneKeyAndKindNeverStack) {
  struct Case {
    const char* name;
    float base;
    std::vector<Mod> mods;
    float expected;
  };
  const std::vector<Case> cases = {
      {"same key and kind keeps the largest", 10, {{"BUFF", 0.3f, true}, {"BUFF", 0.5f, true}}, 15},
      {"order does not matter", 10, {{"BUFF", 0.5f, true}, {"BUFF", 0.3f, true}}, 15},
      {"same key, other kind stacks", 10, {{"BUFF", 2, false}, {"BUFF", 0.5f, true}}, 18},
      {"different keys stack", 10, {{"A", 2, false}, {"B", 3, false}}, 15},
      {"the worked example", 10, {{"F", 2, false}, {"P1", 0.5f, true}, {"P2", 0.25f, true}, {"P3", -0.2f, true}}, 16.8f},
      {"slows multiply", 10, {{"S1", -0.5f, true}, {"S2", -0.5f, true}}, 2.5f},
      {"of two slows of one key the milder counts", 10, {{"S", -0.2f, true}, {"S", -0.5f, true}}, 8},
      {"-100 % gives 0 whatever else", 10, {{"STOP", -1, true}, {"F", 5, false}, {"P", 3, true}}, 0},
      {"no modifiers", 7, {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MODableValue v(c.base);
    // A duration of -1 makes the modifier permanent, so no timer or running world is needed here.
    for (const Mod& m : c.mods) v.SetValue(m.key, m.value, -1, m.proportional);
    EXPECT_NEAR(v.Value(), c.expected, 1e-5);
    EXPECT_NEAR(v.GetValue(), c.expected, 1e-5);
  }
}

TEST(MODableValueTest, PermanentModifiersStayUntilRemovedByTheirComposedKey) {
  MODableValue v(10);
  v.SetValue("A", 2);
  v.SetValue("A", 3);
  v.SetValue("B", 0.5f, -1, true);
  // Of the two flat "A" values the larger counts: (10 + 3) × 1.5 = 19.5.
  EXPECT_FLOAT_EQ(v.Value(), 19.5f);
  v.RemoveValue("A");  // a bare key names no modifier
  EXPECT_FLOAT_EQ(v.Value(), 19.5f);
  v.RemoveValue(MODableValue::ComposeKey("A", 3, false));
  // The smaller "A" of 2 was kept all along and counts again now: (10 + 2) × 1.5 = 18.
  EXPECT_FLOAT_EQ(v.Value(), 18);
  v.RemoveValue("");
  EXPECT_FLOAT_EQ(v.Value(), 10);
  EXPECT_TRUE(v.ListAffected().empty());
}

TEST(MODableValueTest, BaseChangesCountFromTheNextRecompute) {
  MODableValue v(10);
  v.SetValue("P", 1, -1, true);
  v.SetBaseValue(20);
  // This 20 is still the old result, 10 × 2, and not the new base. Value returns the last result,
  // while GetValue works it out again: 20 × 2 = 40.
  EXPECT_FLOAT_EQ(v.Value(), 20);
  EXPECT_FLOAT_EQ(v.GetValue(), 40);
}

TEST(MODableValueTest, ChangeValueMovesTheBaseThroughTheProportionalModifiers) {
  MODableValue v(10);
  v.SetValue("P", 1, -1, true);    // gain 2
  v.SetValue("S", -0.5f, -1, true);  // loss 0.5
  v.SetValue("F", 4);                // flat: ignored by ChangeValue
  // The gain of 2 and the loss of 0.5 multiply to 1, so the base moves by exactly 3. With the flat
  // 4 the value is then (13 + 4) × 1 = 17.
  v.ChangeValue(3);
  EXPECT_FLOAT_EQ(v.BaseValue(), 13);
  EXPECT_FLOAT_EQ(v.GetValue(), 17);

  MODableValue pinned(10);
  pinned.SetValue("STOP", -1, -1, true);
  pinned.ChangeValue(5);
  EXPECT_FLOAT_EQ(pinned.BaseValue(), 10);  // nothing moves a value pinned at 0
}

// Timed modifiers count down as frames pass, so these tests need the fixture's running world;
// Frame advances it by the given seconds.
class TimedModifierTest : public testing_support::FrameworkFixture {};

TEST_F(TimedModifierTest, ExpiresInScaledGameTimeAndReportsTheNewValue) {
  MODableValue speed(100);
  std::vector<float> reported;
  speed.SetValue("FLY", 1, 1, true, [&](float now) { reported.push_back(now); });
  EXPECT_FLOAT_EQ(speed.Value(), 200);

  world->SetTimeScale(0);
  // Five seconds of frames at time scale 0 add up to no game time at all.
  for (int i = 0; i < 20; ++i) Frame(0.25);
  EXPECT_FLOAT_EQ(speed.Value(), 200);  // frozen game, frozen modifiers

  world->SetTimeScale(0.5);
  // Eight frames of 0.25 s at half speed make 8 × 0.125 = 1 s.
  for (int i = 0; i < 8; ++i) Frame(0.25);  // 1 s of game time: the countdown reaches 0
  EXPECT_FLOAT_EQ(speed.Value(), 200);
  EXPECT_TRUE(reported.empty());
  Frame(0.25);  // completion comes the frame after
  EXPECT_FLOAT_EQ(speed.Value(), 100);
  EXPECT_EQ(reported, std::vector<float>{100});
}

TEST_F(TimedModifierTest, ReapplyingRestartsTheTimeAndBothCopiesEndTogether) {
  MODableValue speed(100);
  speed.SetValue("FLY", 1, 1, true);
  Frame(0.25);
  Frame(0.25);
  // Half a second has passed. The new call starts a full second again, so the end moves from 1 s
  // to 1.5 s, plus the frame in which completion is handled.
  speed.SetValue("FLY", 1, 1, true);
  EXPECT_FLOAT_EQ(speed.Value(), 200);  // counted once
  for (int i = 0; i < 4; ++i) Frame(0.25);
  EXPECT_FLOAT_EQ(speed.Value(), 200);  // the first second would have ended here
  Frame(0.25);
  EXPECT_FLOAT_EQ(speed.Value(), 100);
  EXPECT_TRUE(speed.ListAffected().empty());
}

TEST_F(TimedModifierTest, DifferentModifiersNeverShareATimer) {
  // Key "a" with 11 and key "a1" with 1 once spelled the same timer name.
  MODableValue v(0);
  // Written without a separator, both would read "a11", and one timer would replace the other.
  v.SetValue("a", 11, 1);
  v.SetValue("a1", 1, 3);
  EXPECT_FLOAT_EQ(v.Value(), 12);
  EXPECT_NE(MODableValue::ComposeKey("a", 11, false), MODableValue::ComposeKey("a1", 1, false));
  // The key may itself contain the separator, and the composed names must still differ.
  EXPECT_NE(MODableValue::ComposeKey("a|1", 1, true), MODableValue::ComposeKey("a", 1, true));
  // 1.25 s covers the first modifier's second and its completion frame, but not the 3 s of the
  // other.
  for (int i = 0; i < 5; ++i) Frame(0.25);
  EXPECT_FLOAT_EQ(v.Value(), 1);  // only "a" ended
  v.RemoveValue(MODableValue::ComposeKey("a1", 1, false));
  EXPECT_FLOAT_EQ(v.Value(), 0);
  // Both timers are still listed: neither running out nor removing the modifier by hand takes its
  // timer off the list.
  EXPECT_EQ(v.Timers().ListTimer().size(), 2u);
}

TEST_F(TimedModifierTest, SceneChangeDropsTheTimersWithoutRunningTheRemoval) {
  MODableValue v(10);
  int called = 0;
  v.SetValue("SLOW", -0.5f, 0.5f, true, [&](float) { ++called; });
  // With its timer gone, the slow no longer ends by itself. After 2.5 s, well past its 0.5 s, the
  // value is still 10 × 0.5 = 5, and the callback has not run.
  Lumo::ManagerGame::Clear();
  for (int i = 0; i < 10; ++i) Frame(0.25);
  EXPECT_FLOAT_EQ(v.Value(), 5);
  EXPECT_EQ(called, 0);
}

}  // namespace
