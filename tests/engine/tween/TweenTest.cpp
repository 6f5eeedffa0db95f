// Tweens: easing values, transform tweens, game and real time, kills, restarts, sequences, loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/HeadlessWorld.h"

using engine::Ease;
using engine::TweenHandle;
using engine::TweenSystem;
using engine::Vec3;
namespace tween = engine::tween;

namespace {

constexpr double kDt = 0.125;  // exact in binary, so frame counts land on tween times exactly

// The quadratic values can be checked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
// InOutQuad at 0.25 is 2 * 0.0625 = 0.125. The Back curves leave the range 0 to 1 on purpose, so
// code that uses an eased value must not expect it to stay inside.
TEST(EaseTest, ValuesAtKnownPoints) {
  struct Case {
    const char* name;
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {"Linear middle", Ease::Linear, 0.5f, 0.5f},
      {"OutQuad middle", Ease::OutQuad, 0.5f, 0.75f},
      {"InOutQuad quarter", Ease::InOutQuad, 0.25f, 0.125f},
      {"InOutQuad three quarters", Ease::InOutQuad, 0.75f, 0.875f},
      {"InBack dips below 0", Ease::InBack, 0.5f, -0.0876975f},
      {"OutBack overshoots 1", Ease::OutBack, 0.5f, 1.0876975f},
      {"InOutBack quarter dips", Ease::InOutBack, 0.25f, -0.0996818f},
      {"InOutBack three quarters overshoots", Ease::InOutBack, 0.75f, 1.0996818f},
      {"every curve starts at 0", Ease::OutBack, 0.0f, 0.0f},
      {"every curve ends at 1", Ease::InOutBack, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
  // Starts as a different curve, so the check after the call shows that the name was really looked
  // up.
  Ease parsed = Ease::Linear;
  EXPECT_TRUE(engine::EaseFromName("InOutBack", parsed));
  EXPECT_EQ(parsed, Ease::InOutBack);
  EXPECT_FALSE(engine::EaseFromName("Wobbly", parsed));
}

// Each test has its own world, and with it its own TweenSystem. Tweens move only when the world is
// stepped, so a position can be worked out from the number of frames times 0.125 s.
class TweenTest : public ::testing::Test {
 protected:
  TweenSystem& Tweens() { return world->GetSystem<TweenSystem>(); }
  engine::Node* NewNode(const char* name = "Box") { return world->CreateNode(name); }
  testing_support::HeadlessWorld world;
};

TEST_F(TweenTest, MoveFollowsItsEaseAndCompletesOnceAtTheEnd) {
  engine::Node* box = NewNode();
  int completions = 0;
  tween::Move(*box, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  // Four frames are 0.5 s of a 1 s move; with a linear ease that is half of 8.
  world.Step(4, kDt);
  EXPECT_NEAR(box->Position().x, 4.0f, 1e-4f);
  EXPECT_EQ(completions, 0);
  world.Step(4, kDt);
  EXPECT_FLOAT_EQ(box->Position().x, 8.0f);
  EXPECT_EQ(completions, 1);
  // Runs on past the end to show that the callback is not called again.
  world.Step(4, kDt);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
  engine::Node* box = NewNode();
  // The move begins 0.5 s after this call and ends at 1.0 s.
  tween::LocalMove(*box, {0, 4, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  world.Step(2, kDt);
  box->SetLocalPosition({0, 2, 0});  // moved by game code before the tween begins
  // Now at 0.5 s: the delay has just ended, and the node's present height of 2 becomes the start.
  world.Step(2, kDt);
  EXPECT_NEAR(box->LocalPosition().y, 2.0f, 1e-4f);
  // Halfway from 2 to 4 gives 3. Had the start been taken when the tween was made, it would be
  // halfway from 0 to 4, which is 2.
  world.Step(2, kDt);
  EXPECT_NEAR(box->LocalPosition().y, 3.0f, 1e-4f);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
  engine::Node* popup = NewNode("Popup");
  engine::Node* trap = NewNode("Trap");
  popup->SetLocalScale(Vec3(0.0f));
  bool popupDone = false;
  tween::Scale(*popup, Vec3(1.0f), 0.5f).SetRealTime().OnComplete([&] { popupDone = true; });
  tween::Move(*trap, {5, 0, 0}, 0.5f);
  int realCalls = 0;
  int gameCalls = 0;
  // The last argument asks for real time; the call below leaves it out and so follows game time.
  Tweens().DelayedCall(0.25f, [&] { ++realCalls; }, true);
  Tweens().DelayedCall(0.25f, [&] { ++gameCalls; });
  world->SetTimeScale(0.0);
  // Half a second of real time passes while game time stands still, enough for the popup and for
  // one of the two delayed calls.
  world.Step(4, kDt);
  EXPECT_TRUE(popupDone);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_FLOAT_EQ(popup->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(trap->Position().x, 0.0f) << "a game-time tween must stand still at time scale 0";
  world->SetTimeScale(1.0);
  // The trap needs its full 0.5 s from here on, so the time spent at scale 0 did not count towards
  // its move.
  world.Step(4, kDt);
  EXPECT_FLOAT_EQ(trap->Position().x, 5.0f);
}

TEST_F(TweenTest, KillWithoutCompletionStopsInPlaceAndSkipsTheCallback) {
  engine::Node* box = NewNode();
  int completions = 0;
  TweenHandle h = tween::Move(*box, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  world.Step(2, kDt);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  // Long enough for the move to have finished, had it not been killed. The node must stay at 2,
  // where 0.25 s had brought it.
  world.Step(8, kDt);
  EXPECT_NEAR(box->Position().x, 2.0f, 1e-4f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndCallsBack) {
  engine::Node* box = NewNode();
  int completions = 0;
  TweenHandle h = tween::Move(*box, {8, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  world.Step(1, kDt);
  // With true, the end value is set and the callback runs inside this call, without waiting for
  // the next frame.
  h.Kill(true);
  EXPECT_FLOAT_EQ(box->Position().x, 8.0f);
  EXPECT_EQ(completions, 1);
  world.Step(8, kDt);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAndRestartByTargetTouchOnlyThatTarget) {
  engine::Node* a = NewNode("A");
  engine::Node* b = NewNode("B");
  tween::Move(*a, {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
  tween::Scale(*a, Vec3(3.0f), 1.0f).SetEase(Ease::Linear);
  tween::Move(*b, {8, 0, 0}, 1.0f).SetEase(Ease::Linear);
  world.Step(4, kDt);
  // Returns how many tweens were restarted. The node goes back to its start at once, as the next
  // check shows before any further step.
  EXPECT_EQ(Tweens().RestartTarget(engine::TweenTarget(*b)), 1);
  EXPECT_FLOAT_EQ(b->Position().x, 0.0f);
  // Two, because both the move and the scale belong to this node.
  EXPECT_EQ(Tweens().KillTarget(engine::TweenTarget(*a)), 2);
  // After another 0.5 s the killed node is still at 4, where it was stopped, and the restarted one
  // has reached 4 for the second time.
  world.Step(4, kDt);
  EXPECT_NEAR(a->Position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(b->Position().x, 4.0f, 1e-4f);
  // Only the restarted move is left to kill.
  EXPECT_EQ(Tweens().KillAll(), 1);
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceRunsAppendJoinIntervalAndCallbacksInTimeOrder) {
  engine::Node* box = NewNode();
  std::vector<std::string> order;
  TweenHandle seq = Tweens().NewSequence();
  // Times in the sequence: move and scale run from 0 to 0.5, the interval lasts until 0.75, the
  // callback sits at 0.75, and the second move runs from there to 1.25. InsertCallback takes a
  // time counted from the start, so it fires first although it is added late.
  seq.Append(tween::Move(*box, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("moved"); }))
      .Join(tween::Scale(*box, Vec3(2.0f), 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { order.push_back("callback"); })
      .Append(tween::Move(*box, {4, 4, 0}, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { order.push_back("quarter"); })
      .OnComplete([&] { order.push_back("done"); });
  world.Step(2, kDt);
  EXPECT_EQ(order, std::vector<std::string>({"quarter"}));
  // Emptied so that the lists below start with "moved".
  order.clear();
  EXPECT_NEAR(box->Position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(box->LocalScale().x, 1.5f, 1e-4f) << "a joined tween runs beside the one before it";
  world.Step(3, kDt);  // 0.625 s: in the interval
  EXPECT_EQ(order, std::vector<std::string>({"moved"}));
  world.Step(1, kDt);  // 0.75 s
  EXPECT_EQ(order, std::vector<std::string>({"moved", "callback"}));
  EXPECT_FLOAT_EQ(box->Position().y, 0.0f);
  // At 1.0 s the second move is halfway: 0.25 of its 0.5 s.
  world.Step(2, kDt);
  EXPECT_NEAR(box->Position().y, 2.0f, 1e-4f) << "the last move starts from where the first ended";
  EXPECT_FLOAT_EQ(box->Position().x, 4.0f);
  // Reaches 1.25 s, the end of the last step, where the whole sequence completes.
  world.Step(2, kDt);
  EXPECT_EQ(order, std::vector<std::string>({"moved", "callback", "done"}));
  EXPECT_FLOAT_EQ(box->Position().y, 4.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndlessLoopsNeverComplete) {
  engine::Node* restart = NewNode("Restart");
  engine::Node* yoyo = NewNode("Yoyo");
  engine::Node* forever = NewNode("Forever");
  int completions = 0;
  // The number is the total of cycles, not of repeats: two cycles of 0.5 s end at 1.0 s.
  tween::Move(*restart, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2);
  tween::Move(*yoyo, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
  tween::Move(*forever, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
  // At 0.625 s both are 0.125 s into a cycle of 0.5 s. The restarting node has gone a quarter of
  // the way again, to 1; the other is a quarter of the way back, at 3.
  world.Step(5, kDt);  // a quarter into the second cycle
  EXPECT_NEAR(restart->Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(yoyo->Position().x, 3.0f, 1e-4f);
  world.Step(3, kDt);
  EXPECT_FLOAT_EQ(restart->Position().x, 4.0f);
  EXPECT_FLOAT_EQ(yoyo->Position().x, 0.0f) << "an even number of yoyo cycles ends at the start";
  // Five more seconds are ten more cycles of the endless tween, and still no completion.
  world.Step(40, kDt);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens().ActiveCount(), 1u);
}

TEST_F(TweenTest, SequenceRestartRewindsEveryStep) {
  engine::Node* box = NewNode();
  int calls = 0;
  TweenHandle seq = Tweens().NewSequence();
  seq.Append(tween::Move(*box, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .Append(tween::Move(*box, {4, 4, 0}, 0.5f).SetEase(Ease::Linear));
  // At 0.75 s the callback at 0.5 s has fired and the second move is halfway.
  world.Step(6, kDt);
  seq.Restart();
  // Both moves must be undone. Rewinding only the one that was playing would leave the node at x =
  // 4.
  EXPECT_FLOAT_EQ(box->Position().x, 0.0f);
  EXPECT_FLOAT_EQ(box->Position().y, 0.0f);
  world.Step(6, kDt);
  // Once in each run: a restart makes callbacks ready to fire again.
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(box->Position().y, 2.0f, 1e-4f);
}

TEST_F(TweenTest, ALoopingSequenceOfMovesThereAndBackKeepsItsShapeInEveryLoop) {
  // Two tweens drive one value: in later loops the back move, still ahead, must not hold the node
  // at its own start while the out move plays.
  engine::Node* arm = NewNode("Arm");
  engine::Node* swing = NewNode("Swing");
  TweenHandle loop = Tweens().NewSequence();
  // One loop takes 1.5 s or 12 frames: out during frames 1 to 4, wait until 6, back until 10, wait
  // until 12. Frame 21 is thus frame 9 of the second loop, three quarters of the way back, at x =
  // 1.
  loop.Append(tween::Move(*arm, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .Append(tween::Move(*arm, {0, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .SetLoops(-1);
  TweenHandle yoyo = Tweens().NewSequence();
  // One pass takes 8 frames, and every second pass runs backwards. Frame 13 is 5 frames into the
  // way back, the same place as frame 3 on the way out: x = 3, y = 0.
  yoyo.Append(tween::Move(*swing, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(tween::Move(*swing, {4, 4, 0}, 0.5f).SetEase(Ease::Linear))
      .SetLoops(-1, engine::LoopType::Yoyo);
  struct Sample {
    int steps;  // of 0.125 s, from the start
    float armX;
    Vec3 swing;
  };
  const Sample samples[] = {
      {1, 1, {1, 0, 0}},  {4, 4, {4, 0, 0}},  {6, 4, {4, 2, 0}},  {7, 3, {4, 3, 0}},   // the first loop
      {9, 1, {4, 3, 0}},  {10, 0, {4, 2, 0}}, {13, 1, {3, 0, 0}}, {15, 3, {1, 0, 0}},  // the arm's second, the swing back
      {17, 4, {1, 0, 0}}, {21, 1, {4, 1, 0}}, {25, 1, {4, 3, 0}}, {27, 3, {4, 1, 0}},  // later loops
  };
  int at = 0;
  for (const Sample& s : samples) {
    // Samples count frames from the start, so only the difference to the last one is stepped; they
    // must be listed in rising order.
    world.Step(s.steps - at, kDt);
    at = s.steps;
    SCOPED_TRACE(s.steps);
    EXPECT_NEAR(arm->Position().x, s.armX, 1e-4f);
    // The length of the difference checks all three axes in one go.
    EXPECT_NEAR(glm::length(swing->Position() - s.swing), 0.0f, 1e-4f);
  }
}

TEST_F(TweenTest, RotateInterpolatesTheAnglesAsNumbers) {
  engine::Node* wheel = NewNode("Wheel");
  // 0 and 360 degrees are the same pose, so a tween between poses would not move at all. Between
  // numbers it makes a full turn.
  tween::LocalRotate(*wheel, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
  world.Step(4, kDt);
  EXPECT_NEAR(wheel->LocalEulerAngles().y, 180.0f, 0.01f) << "a full turn, not the shortest way to the same pose";
  world.Step(2, kDt);
  EXPECT_NEAR(wheel->LocalEulerAngles().y, 270.0f, 0.01f);
}

TEST_F(TweenTest, JumpRisesByItsPowerMidwayAndLandsOnTheTarget) {
  engine::Node* frog = NewNode("Frog");
  // One jump with a power of 2, lasting 1 s. The node moves evenly along x while its height rises
  // to 2 at the middle and falls back.
  tween::Jump(*frog, {4, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
  world.Step(4, kDt);
  EXPECT_NEAR(frog->Position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(frog->Position().y, 2.0f, 1e-4f);
  world.Step(4, kDt);
  EXPECT_FLOAT_EQ(frog->Position().x, 4.0f);
  EXPECT_FLOAT_EQ(frog->Position().y, 0.0f);
}

TEST_F(TweenTest, AnyPropertyWithAGetterAndSetterTweens) {
  float alpha = 1.0f;
  engine::Color tint(1, 1, 1, 1);
  // The tween reads its start through the first function and writes through the second, here to
  // local variables. They must exist for as long as the tween is stepped.
  Tweens().To<float>({[&] { return alpha; }, [&](const float& v) { alpha = v; }, {}}, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tweens().To<engine::Color>({[&] { return tint; }, [&](const engine::Color& v) { tint = v; }, {}}, engine::Color(1, 0, 0, 1), 0.5f)
      .SetEase(Ease::Linear);
  world.Step(2, kDt);
  EXPECT_NEAR(alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(tint.g, 0.5f, 1e-5f);
  // Red starts and ends at 1, so it must not change while green fades.
  EXPECT_FLOAT_EQ(tint.r, 1.0f);
}

TEST_F(TweenTest, DestroyedNodeEndsItsTweensQuietly) {
  engine::Node* box = NewNode();
  int completions = 0;
  tween::Move(*box, {8, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
  world.Step(1, kDt);
  // Destroyed in the middle of the move. The tween must end without its callback, which would
  // otherwise report a move that never finished.
  box->Destroy();
  world.Step(8, kDt);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedNodeEndsASequenceOfItsTweensQuietly) {
  engine::Node* box = NewNode();
  int completions = 0;
  TweenHandle s = Tweens().NewSequence();
  s.Append(tween::Scale(*box, {2, 2, 2}, 0.5f));
  // Not begun yet when the node goes away, so the sequence must also cope with a step whose target
  // is gone before its turn.
  s.Append(tween::Scale(*box, {1, 1, 1}, 0.5f));
  s.OnComplete([&] { ++completions; });
  world.Step(1, kDt);
  box->Destroy();
  // Far beyond the 1 s the sequence would last, so a sequence left waiting for its lost steps
  // would show up in the active count.
  world.Step(60, kDt);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, CompletionCallbackCanStartTheNextTween) {
  engine::Node* box = NewNode();
  // The pointer is captured by value because the callback runs in a later frame. It adds a tween
  // while the system is working through its tweens, which must not disturb that pass.
  tween::Move(*box, {2, 0, 0}, 0.25f).OnComplete([box] { tween::Move(*box, {2, 2, 0}, 0.25f); });
  world.Step(2, kDt);
  EXPECT_FLOAT_EQ(box->Position().x, 2.0f);
  // Two frames are exactly the 0.25 s of the second move, so starting it from the callback must
  // not cost an extra frame.
  world.Step(2, kDt);
  EXPECT_FLOAT_EQ(box->Position().y, 2.0f);
}

}  // namespace
