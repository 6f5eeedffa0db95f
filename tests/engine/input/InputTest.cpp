// Input phases per frame, and injected input reaching components through the frame loop.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardMover.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

// Each test gets a fresh world, so held keys and open touches cannot leak from one test to the
// next. `world` must stay declared above `input`: members are initialised in declaration order,
// and the reference is obtained from the world.
class InputTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;
  engine::Input& input = engine::Input::Of(*world);
  // Injected events show up in the queries only after a step, so each test injects first, calls
  // this, then reads the state of the frame just run.
  void Frame() { world.Step(1); }
};

TEST_F(InputTest, KeyReportsDownHeldAndUpInTheirFrames) {
  input.Inject(InputEvent::KeyDown(Key::Space));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
  input.Inject(InputEvent::KeyDown(Key::Space));  // a repeat while held is not a new press
  Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.Inject(InputEvent::KeyUp(Key::Space));
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
  // Nothing is injected here, which shows that the up report lasts a single frame and clears by
  // itself.
  Frame();
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST_F(InputTest, WhatTakesTheKeyboardGetsEveryKeyUntilItLetsGoWhateverTheHolderSays) {
  // The holder callback answers false throughout, so the `KeyboardHeld()` result below can only
  // come from `TakeKeyboard()`.
  input.SetKeyboardHolder([] { return false; });
  input.TakeKeyboard();
  input.Inject(InputEvent::KeyDown(Key::Escape));
  input.Inject(InputEvent::Text("w"));
  Frame();
  EXPECT_TRUE(input.KeyboardHeld());
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  // While the keyboard is taken, the same press is hidden from `GetKeyDown` but readable through
  // `TypingKeyDown`. The injected text is withheld from `TextThisFrame` as well.
  EXPECT_TRUE(input.TypingKeyDown(Key::Escape)) << "the taker reads it";
  EXPECT_EQ(input.TextThisFrame(), "");
  input.ReleaseKeyboard();
  Frame();
  EXPECT_FALSE(input.KeyboardHeld());
  EXPECT_FALSE(input.GetKey(Key::Escape)) << "a key pressed meanwhile stays hidden until released";
  // Escape went down while the keyboard was taken and has to come up before it counts again. W is
  // pressed after the release, so it reports normally at once.
  input.Inject(InputEvent::KeyUp(Key::Escape));
  input.Inject(InputEvent::KeyDown(Key::W));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::W));
}

TEST_F(InputTest, MouseButtonsAndRelativeMotionAreTheirOwnAndCaptureIsAFlag) {
  EXPECT_FALSE(input.MouseCaptured());
  input.SetMouseCaptured(true);
  input.Inject(InputEvent::MouseDown(engine::MouseButton::Right));
  input.Inject(InputEvent::MouseMotion({3, 4}));
  // The two motions sum per axis: 3 + 1 = 4 and 4 - 1 = 3. The total drops to zero in the next
  // frame, while the button stays held.
  input.Inject(InputEvent::MouseMotion({1, -1}));
  Frame();
  EXPECT_TRUE(input.MouseCaptured());
  EXPECT_TRUE(input.GetMouseButtonDown(engine::MouseButton::Right));
  EXPECT_TRUE(input.GetMouseButtonHeld(engine::MouseButton::Right));
  EXPECT_FALSE(input.GetMouseButtonHeld(engine::MouseButton::Left));
  EXPECT_EQ(input.MouseMotion(), Vec2(4, 3)) << "motion adds up within a frame";
  EXPECT_EQ(input.TouchCount(), 0u) << "a button is not a touch";
  Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(engine::MouseButton::Right));
  EXPECT_TRUE(input.GetMouseButtonHeld(engine::MouseButton::Right));
  EXPECT_EQ(input.MouseMotion(), Vec2(0, 0));
  input.ReleaseAll();  // focus loss lets the button go
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(engine::MouseButton::Right));
  EXPECT_FALSE(input.GetMouseButtonHeld(engine::MouseButton::Right));
}

TEST_F(InputTest, KeyTappedWithinOneFrameReportsBothDownAndUp) {
  input.Inject(InputEvent::KeyDown(Key::E));
  // Both edges are reported for the one frame, but the held state is what remains after the last
  // event, so `GetKey` is false. A touch behaves differently: its lift waits a frame.
  input.Inject(InputEvent::KeyUp(Key::E));
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::E));
  EXPECT_TRUE(input.GetKeyUp(Key::E));
  EXPECT_FALSE(input.GetKey(Key::E));
}

TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEndedThenDisappears) {
  input.Inject(InputEvent::PointerDown(3, {100, 200}));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1u);
  EXPECT_EQ(input.Touches()[0].id, 3);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  input.Inject(InputEvent::PointerMove(3, {110, 190}));
  // Delta is measured from the previous frame's position, not from the previous event: (130, 180)
  // - (100, 200) = (30, -20). Measuring from the first move would give (20, -10).
  input.Inject(InputEvent::PointerMove(3, {130, 180}));
  Frame();
  EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.FindTouch(3)->delta, Vec2(30, -20));
  Frame();
  EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.FindTouch(3)->delta, Vec2(0));
  // A lifted touch stays findable for one frame with phase Ended and is dropped in the frame
  // after.
  input.Inject(InputEvent::PointerUp(3, {130, 180}));
  Frame();
  EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0u);
}

TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEndedNextFrame) {
  input.Inject(InputEvent::PointerDown(0, {5, 5}));
  // A touch holds one phase at a time, so the lift is put off to let Began be seen. Ended then
  // arrives in the second frame with no further event injected.
  input.Inject(InputEvent::PointerUp(0, {5, 5}));
  Frame();
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
  Frame();
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.FindTouch(0), nullptr);
}

TEST_F(InputTest, TwoFingersKeepTheirOwnIdsAndTheMouseIsTouchZero) {
  input.Inject(InputEvent::PointerDown(0, {1, 1}));
  input.Inject(InputEvent::PointerDown(1, {50, 50}));
  input.Inject(InputEvent::PointerDown(2, {90, 90}));
  Frame();
  ASSERT_EQ(input.TouchCount(), 3u);
  input.Inject(InputEvent::PointerUp(1, {50, 50}));
  input.Inject(InputEvent::PointerMove(2, {95, 90}));
  Frame();
  // The first frame still counts finger 1 as Ended; the second removes it, leaving touches 0 and
  // 2.
  Frame();
  ASSERT_EQ(input.TouchCount(), 2u);
  EXPECT_EQ(input.FindTouch(2)->position, Vec2(95, 90));
  // Pointer 0 drives the mouse queries. It never moved or lifted, so the position stays (1, 1) and
  // the button reads as down, whatever the other fingers did.
  EXPECT_EQ(input.MousePosition(), Vec2(1, 1));
  EXPECT_TRUE(input.GetMouseButton());
}

TEST_F(InputTest, HoveringMouseMovesThePointerWithoutMakingATouch) {
  // No PointerDown came first, so only the pointer position changes.
  input.Inject(InputEvent::PointerMove(0, {40, 60}));
  Frame();
  EXPECT_EQ(input.TouchCount(), 0u);
  EXPECT_EQ(input.MousePosition(), Vec2(40, 60));
}

TEST_F(InputTest, TextTypedInAFrameIsThereForThatFrameOnly) {
  input.Inject(InputEvent::Text("he"));
  input.Inject(InputEvent::Text("llo"));
  Frame();
  EXPECT_EQ(input.TextThisFrame(), "hello");
  Frame();
  EXPECT_EQ(input.TextThisFrame(), "");
}

TEST_F(InputTest, ReleaseAllLiftsHeldKeysAndCancelsTouches) {
  input.Inject(InputEvent::KeyDown(Key::W));
  input.Inject(InputEvent::PointerDown(4, {10, 10}));
  Frame();
  // The release is seen after the next frame. Keys report an ordinary up, but touches end as
  // Canceled, so a reader can tell this from a real lift.
  input.ReleaseAll();
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::W));
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_EQ(input.FindTouch(4)->phase, TouchPhase::Canceled);
}

struct KeyWatcher : engine::Component {
  int framesHeld = 0;
  bool sawDown = false;
  void OnFrame() override {
    auto& in = engine::Input::Of(GetWorld());
    if (in.GetKeyDown(Key::Space)) sawDown = true;
    if (in.GetKey(Key::Space)) ++framesHeld;
  }
};

TEST_F(InputTest, TheQueueHookSeesEachFramesEventsInOrderAndMayReplaceThem) {
  std::vector<std::vector<engine::InputEvent::Kind>> seen;
  bool replace = false;
  // The hook records the kinds before replacing anything, so `seen` holds what arrived, one inner
  // list per frame, even when the events are then discarded.
  input.SetQueueHook([&](std::vector<InputEvent>& events) {
    seen.emplace_back();
    for (const InputEvent& e : events) seen.back().push_back(e.kind);
    if (replace) events = {InputEvent::KeyDown(Key::E)};
  });
  input.Inject(InputEvent::KeyDown(Key::W));
  input.Inject(InputEvent::PointerDown(1, {5, 5}));
  input.Inject(InputEvent::PointerUp(1, {5, 5}));
  Frame();
  // The lift of a touch that began this frame waits for the next one, and is seen again there.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::vector<InputEvent::Kind>{InputEvent::Kind::KeyDown, InputEvent::Kind::PointerDown,
                                                     InputEvent::Kind::PointerUp}));
  EXPECT_TRUE(input.GetKeyDown(Key::W));
  replace = true;
  input.Inject(InputEvent::KeyUp(Key::W));
  Frame();
  // The lift deferred from the first frame comes ahead of the newly injected KeyUp. Replacing the
  // list drops both, so W stays held and touch 1 survives.
  EXPECT_EQ(seen[1], (std::vector<InputEvent::Kind>{InputEvent::Kind::PointerUp, InputEvent::Kind::KeyUp}));
  EXPECT_TRUE(input.GetKey(Key::W)) << "the replaced events never arrived";
  EXPECT_TRUE(input.GetKeyDown(Key::E));
  EXPECT_NE(input.FindTouch(1), nullptr) << "nor did the deferred lift";
  // The hook captures `seen` and `replace` by reference, and these locals die before the fixture's
  // world does, so it is removed here.
  input.SetQueueHook({});
}

TEST(KeyNameTest, EveryKeyWithANameReadsBackAsItself) {
  // Every value from 1 up to `Count` needs a name that maps back to it, so a key added without one
  // fails here. `Unknown` has an empty name and is checked separately.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    SCOPED_TRACE(k);
    ASSERT_FALSE(engine::KeyName(key).empty());
    EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key);
  }
  EXPECT_EQ(engine::KeyName(Key::Unknown), "");
}

TEST_F(InputTest, InjectedInputReachesComponentsInTheNextFrame) {
  auto* watcher = world->CreateNode("watcher")->AddComponent<KeyWatcher>();
  input.Inject(InputEvent::KeyDown(Key::Space));
  Frame();
  Frame();
  input.Inject(InputEvent::KeyUp(Key::Space));
  Frame();
  EXPECT_TRUE(watcher->sawDown);
  // The key is down for the first two steps and released before the third, giving 2.
  EXPECT_EQ(watcher->framesHeld, 2);
}

TEST_F(InputTest, KeyboardMoverWalksAlongTheHeldKeysAxes) {
  engine::Node* n = world->CreateNode("mover");
  n->AddComponent<engine::KeyboardMover>()->speed = 6;
  input.Inject(InputEvent::KeyDown(Key::D));
  input.Inject(InputEvent::KeyDown(Key::W));
  // Thirty steps of 1/60 s make 0.5 s, and at speed 6 that is 3 units on each axis. The diagonal
  // is not normalised, or each axis would reach only about 2.12.
  world.Step(30, 1.0 / 60.0);
  EXPECT_NEAR(n->Position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(n->Position().z, 3.0f, 1e-3f);
  EXPECT_NEAR(n->Position().y, 0.0f, 1e-6f);
}

TEST(KeyNames, NamesMapToKeys) {
  // Letter case does not matter for "w", and a name that matches no key yields `Key::Unknown`.
  const std::pair<const char*, Key> cases[] = {
      {"w", Key::W}, {"W", Key::W}, {"7", Key::Num7}, {"Space", Key::Space}, {"F12", Key::F12}, {"Nope", Key::Unknown}, {"", Key::Unknown}};
  for (const auto& [name, key] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine::KeyFromName(name), key);
  }
}

}  // namespace
