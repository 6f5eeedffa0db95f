// The player's controls played through the input queue: the stick, modes, the camera drag,
// jumps and pads, the jetpack take-off, ledges and ladders, kill volumes and the shield, death,
// skins, the desktop keys and the mouse against their widgets, the tutorial panel, the follow
// cameras, and the checks that refuse bad scene values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/player/ControlClimb.h"
#include "game/player/Tutorial.h"
#include "game/unit/UnitAnimation.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StepUntil.h"

namespace {

using engine::Key;
using engine::Vec2;
using engine::Vec3;
using Lumo::ControlType;

// Holds the shared floor and two readers for the player's position and body; the scene, the frames
// and the input come from the base fixture. A test usually loads a level as scene text, injects
// key or pointer events, steps frames or seconds, and then reads the state back through player,
// center, controls and gravity. Input takes effect in the frames stepped after it, so the order of
// press, frame, move, frame and release matters. Some state lives in GlobalData and outlasts a
// level, which is why tests that load several levels reset the flags they spend.
class PlayerControlTest : public testing_support::PlayerFixture {
 protected:
  /// A floor of ground with its top at y = 1 under the whole test area.
  static std::string Floor() { return Box("Floor", 8, {0, 0.5f, 0}, {40, 1, 40}); }
  // Asks the player at the call, so a test that loads one level after another does not keep a
  // position from the previous one.
  Vec3 Pos() const { return player->Position(); }
  engine::Rigidbody* Body() const { return player->Rigidbody(); }
};

// The two distances stand either side of the 50 pixel limit: at 30 the knob is expected at
// start.x, at 51 it is expected at start.x + 51.
TEST_F(PlayerControlTest, TheKnobStaysCentredWithinFiftyPixelsAndFollowsTheFingerBeyond) {
  LoadLevel(Floor());
  auto* stick = controls->ControllerMove.Get();
  ASSERT_NE(stick, nullptr);
  ASSERT_NE(stick->rectBG.Get(), nullptr);
  for (float dx : {30.0f, 51.0f}) {
    SCOPED_TRACE(dx);
    const Vec2 start = CentreOf("ControllerMove");
    PointerDown(start);
    Frame();
    PointerMove(start + Vec2(dx, 0));
    Frame();
    // Lays the widgets out again after the move, so that the knob's screen position read next is
    // the current one.
    engine::UiSystem::Of(*world).Layout();
    const Vec2 knob = stick->KnobScreenPosition();
    if (dx < 50) {
      EXPECT_NEAR(knob.x, start.x, 1.0f) << "centred under the touch";
    } else {
      EXPECT_NEAR(knob.x, start.x + dx, 1.0f) << "at the finger";
    }
    PointerUp(start + Vec2(dx, 0));
    // Lets the release be handled before the next distance begins a new touch on the same stick.
    Frames(2);
  }
}

// The speed is read along z because a stick pushed straight up runs the player towards positive z
// from its start at z = -4.
TEST_F(PlayerControlTest, TheStickRunsThePlayerAndOneReleaseStopsIt) {
  LoadLevel(Floor());
  const Vec2 start = CentreOf("ControllerMove");
  PointerDown(start);
  Frame();
  PointerMove(start + Vec2(0, 100));
  Seconds(2);
  const float speed = std::abs(Body()->Velocity().z);
  EXPECT_GE(speed, 5.0f) << "a full stick runs 5 to 7 m/s";
  EXPECT_LE(speed, 7.0f);
  EXPECT_GT(Pos().z, -1.0f);
  PointerUp(start + Vec2(0, 100));
  Seconds(1);
  // The popup flag goes up only after the release has had a second to work. The position must then
  // hold for half a second: a player still running at 5 m/s would cover 2.5 m, far outside the 5
  // cm allowed.
  Lumo::GlobalData::isShowPopUp = true;
  const Vec3 stopped = Pos();
  Seconds(0.5);
  EXPECT_NEAR(Pos().z, stopped.z, 0.05f);
}

TEST_F(PlayerControlTest, LeavingTheStickReleasesItButTheTouchGoesOnUntilTheLift) {
  LoadLevel(Floor());
  auto* stick = controls->ControllerMove.Get();
  int releases = 0;
  // Wraps the handler instead of replacing it. The capture copies the old handler before the
  // assignment, so the controls still receive the release and zero their input while the test
  // counts it.
  stick->OnEventRelease = [&, inner = stick->OnEventRelease](const Vec3& v) {
    ++releases;
    inner(v);
  };
  const Vec2 start = CentreOf("ControllerMove");
  PointerDown(start);
  Frame();
  PointerMove(start + Vec2(0, 100));
  Frames(5);
  // Time tells whether the stick counts as held: zero or more during the drag, -1 once the pointer
  // has left the area. IsTouch is separate and stays true until the lift.
  EXPECT_GE(stick->Time, 0);
  EXPECT_FALSE(Lumo::IsZero(center->vInput));
  PointerMove(start + Vec2(900, 100));  // off the stick's area
  Frame();
  EXPECT_EQ(releases, 1) << "the exit reports a release";
  EXPECT_TRUE(stick->IsTouch);
  EXPECT_EQ(stick->Time, -1);
  // The second move is also outside the area, yet it must set vInput again. This is why the lift
  // has to report a release of its own: without it the input from this drag would remain.
  PointerMove(start + Vec2(900, 200));
  Frame();
  EXPECT_FALSE(Lumo::IsZero(center->vInput)) << "drags still come";
  PointerUp(start + Vec2(900, 200));
  Frame();
  EXPECT_EQ(releases, 2) << "and the lift reports it again";
  EXPECT_FALSE(stick->IsTouch);
  EXPECT_TRUE(Lumo::IsZero(center->vInput));
}

// RUN is the last row on purpose. It covers the change to the mode already set, and it leaves the
// player in the mode whose name is checked after the loop.
TEST_F(PlayerControlTest, EachModeEntersWithItsEffectsAndTheSameModeDoesNothing) {
  LoadLevel(Floor());
  struct Row {
    ControlType mode;
    bool colliderOn;
    bool gravityOn;
  };
  for (Row row : {Row{ControlType::CLIMB_LADDER, true, false}, Row{ControlType::CLIMB, false, false},
                  Row{ControlType::DOING, true, true}, Row{ControlType::RUN, true, true}}) {
    SCOPED_TRACE(std::string(Lumo::ControlTypeName(row.mode)));
    // Passing through RUN gives each row the same starting mode. The velocity is set after this
    // change, so that only the change under test can clear it.
    center->SetControlType(ControlType::RUN);
    Body()->SetVelocity({1, 0, 0});
    center->SetControlType(row.mode);
    EXPECT_EQ(center->GetControlType(), row.mode);
    if (row.mode == ControlType::RUN) {
      EXPECT_EQ(Body()->Velocity().x, 1) << "the same mode runs no entry effects";
    } else {
      EXPECT_EQ(Body()->Velocity().x, 0);
    }
    // CLIMB is the one row that loses both its collider and its gravity; the ladder keeps the
    // collider and loses only gravity. The DOING row comes after CLIMB, so it also shows that both
    // are switched back on.
    EXPECT_EQ(player->UnitCollider->Enabled(), row.colliderOn);
    EXPECT_EQ(gravity->GravityEnable, row.gravityOn);
  }
  EXPECT_EQ(Lumo::ControlCenter::PlayerModeName(*world), "RUN");
  EXPECT_EQ(Lumo::ControlTypeFromName("CLIMB_LADDER"), ControlType::CLIMB_LADDER);
  // An unknown name gives an empty optional and not some default mode, so a caller has to check
  // the result before using it.
  EXPECT_FALSE(Lumo::ControlTypeFromName("FLY").has_value());
}

TEST_F(PlayerControlTest, MovesAndJumpsAreIgnoredWhileClimbingBusyOrDead) {
  // The level is loaded again for each mode, because a dead player cannot be put back into RUN for
  // another round.
  for (ControlType mode : {ControlType::CLIMB, ControlType::DOING, ControlType::DEAD}) {
    SCOPED_TRACE(std::string(Lumo::ControlTypeName(mode)));
    LoadLevel(Floor());
    // Gives the player time to settle on the floor, so that the height taken below is a resting
    // height.
    Seconds(0.5);
    center->SetControlType(mode);
    Body()->SetVelocity(Vec3(0.0f));
    const Vec3 before = Pos();
    KeyDown(Key::W);
    KeyDown(Key::Space);
    Seconds(1);
    KeyUp(Key::W);
    KeyUp(Key::Space);
    Frame();
    EXPECT_NEAR(Pos().z, before.z, 0.05f);
    // Only a rise is refused. The check has no lower bound, so a mode that lets the player sink
    // would still pass here.
    EXPECT_LE(Pos().y, before.y + 0.05f) << "no jump";
  }
}

// Compares with the angle before the drag, so the orbit may start anywhere. The 120 pixels come to
// 120 * 100 / 600 * 0.5 = 10, the same sum that the aiming test writes out.
TEST_F(PlayerControlTest, ACameraDragOf120PixelsTurnsTheOrbitByTen) {
  LoadLevel(Floor());
  auto* orbit = Lumo::SceneOrbitCamera(*world);
  ASSERT_NE(orbit, nullptr);
  const float x0 = orbit->xAxis;
  // The touch starts away from the stick and the buttons, on the area that takes camera drags.
  const Vec2 start(1500, 600);
  PointerDown(start);
  Frame();
  PointerMove(start + Vec2(120, 0));
  Frame();
  EXPECT_NEAR(orbit->xAxis - x0, 10.0f, 1e-3f);
  PointerUp(start + Vec2(120, 0));
  Frame();
}

TEST_F(PlayerControlTest, AimingPitchesTheLookPivotBetweenMinus45And15) {
  LoadLevel(Floor() + R"(, {"name": "Pivot", "children": [{"name": "Look", "position": [0, 0, 5]}]})");
  auto* aim = player->GetComponent<Lumo::ControlAim>();
  ASSERT_NE(aim, nullptr);
  // The aim is given the child node, but the pitch is read from its parent: the drag turns the
  // pivot, and the look point five units ahead swings with it.
  aim->TargetLook = world->FindNode("Pivot")->FindChild("Look");
  engine::Node* pivot = world->FindNode("Pivot");
  // Euler angles can come back as 0 to 360, so values above 180 are brought below zero: 315
  // becomes -45, while 15 stays as it is.
  auto pitch = [&] {
    float p = pivot->LocalEulerAngles().x;
    return p > 180 ? p - 360 : p;
  };
  aim->OnAim(Vec3(0.0f));
  EXPECT_TRUE(aim->IsAiming());
  // Each vertical drag is long enough to end on a limit. The second one starts from -45 and has to
  // cover the whole range of 60 degrees to reach 15.
  aim->OnMoveCam({0, 600, 0});
  EXPECT_NEAR(pitch(), -45.0f, 1e-2f);
  aim->OnMoveCam({0, -600, 0});
  EXPECT_NEAR(pitch(), 15.0f, 1e-2f);
  aim->OnMoveCam({120, 0, 0});
  aim->OffAim(Vec3(0.0f));
  EXPECT_FALSE(aim->IsAiming());
  // A sideways drag made while aiming turns the orbit camera too, here 120 * 100 / 600 * 0.5 = 10.
  // The angle is compared with zero and not with an earlier reading, so it relies on the orbit
  // starting at 0.
  EXPECT_NEAR(Lumo::SceneOrbitCamera(*world)->xAxis, 120.0f * 100 / 600 * 0.5f, 1e-3f);
}

TEST_F(PlayerControlTest, AHeldJumpJumpsAgainOnTheFirstGroundedCheckAndNeverMidRise) {
  // The step is a 5 cm cube on the ground layer, hanging 0.3 above the floor in the player's own
  // column. A ground check made during the rise could find it and end the jump early.
  LoadLevel(Floor() + ", " + Box("Step", 8, {0, 1.3f, -4}, {0.05f, 0.05f, 0.05f}));
  Seconds(0.5);
  const float ground = Pos().y;
  KeyDown(Key::Space);
  Frame();
  EXPECT_LT(gravity->timerOnAir, 0) << "the up phase";
  // The press above is the first jump, counted here by hand. wasGrounded starts false so that the
  // loop does not count the same jump again.
  int jumps = 1;
  bool wasGrounded = false;
  float peak = ground;
  for (int f = 0; f < 200; ++f) {
    Frame();
    peak = std::max(peak, Pos().y);
    // A new jump shows as a rising frame straight after a grounded one. wasGrounded must therefore
    // be updated after this test, or it would describe the current frame and no jump would be
    // counted.
    if (gravity->timerOnAir < 0 && wasGrounded) ++jumps;
    wasGrounded = gravity->OnGround();
    if (gravity->timerOnAir < 0) {
      EXPECT_FALSE(gravity->OnGround()) << "no ground check while rising";
    }
  }
  KeyUp(Key::Space);
  Frame();
  EXPECT_GE(jumps, 2) << "landing with the button held jumps again";
  EXPECT_GE(peak - ground, 1.0f) << "a standing jump peaks at 1.0 to 1.6 m";
  EXPECT_LE(peak - ground, 1.6f);
}

// The limits belong to the milder level: exactly -80 is still 0 and exactly -120 is still 1, and
// half a unit more moves each up by one.
TEST_F(PlayerControlTest, HardDropLevels) {
  struct Row {
    float g;
    int level;
  };
  for (Row r : {Row{-80, 0}, Row{-80.5f, 1}, Row{-120, 1}, Row{-120.5f, 2}}) {
    EXPECT_EQ(Lumo::PlayerGravity::HardDropLevel(r.g), r.level) << r.g;
  }
}

TEST_F(PlayerControlTest, AJumpPadLendsItsStrengthUntilTheNextLanding) {
  // The pad's trigger spans y from 1 to 1.5 and z from -1 to 1, so it lies on the floor a few
  // metres ahead of the start.
  LoadLevel(Floor() + R"(, {"name": "Pad", "layer": 12, "position": [0, 1.25, 0],
      "components": [{"type": "BoxCollider", "size": [2, 0.5, 2], "isTrigger": true}, {"type": "JumpZone", "GravitySpeed": 200, "GravityTime": 2}]})");
  // Running over the pad: thrown up, landing well beyond it.
  KeyDown(Key::W);
  float speedSeen = 0;
  float peak = 0;
  // Stops at the first frame that shows the pad's strength and keeps the time that came with it.
  // If the pad is never reached, speedSeen stays 0 and the check after the loop fails.
  for (int f = 0; f < 150 && speedSeen == 0; ++f) {
    Frame();
    if (gravity->GravitySpeed == 200) speedSeen = gravity->GravityTime;
  }
  EXPECT_EQ(speedSeen, 2) << "the pad's values";
  // W stays down during the flight, which carries the player forward past the pad. That way it
  // comes down on plain floor and is not thrown up again.
  for (int f = 0; f < 250; ++f) {
    Frame();
    peak = std::max(peak, Pos().y);
  }
  KeyUp(Key::W);
  Frame();
  EXPECT_GT(Pos().z, 2.0f) << "beyond the pad";
  EXPECT_GT(peak, 4.0f) << "the pad throws far higher than a standing jump";
  // The pad overwrites GravitySpeed and GravityTime, and the landing puts back the player's own
  // pair from cJumpSpeed and cJumpTime. Without that, the next ordinary jump would use the pad's
  // strength.
  EXPECT_EQ(gravity->GravitySpeed, gravity->cJumpSpeed) << "the player's own values on the ground again";
  EXPECT_EQ(gravity->GravityTime, gravity->cJumpTime);
}

TEST_F(PlayerControlTest, TheJetpackTakesOffForSixTenthsBusyThenFliesAndTheSecondPressIsNotFree) {
  LoadLevel(Floor());
  bool firstUse = false;
  // Registered before the key is pressed, because the event is raised during the tap itself.
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_FIRST_USE_ITEM, [&] { firstUse = true; });
  Seconds(0.2);
  Tap(Key::F);
  EXPECT_EQ(center->GetControlType(), ControlType::DOING);
  EXPECT_TRUE(gravity->isFlying);
  EXPECT_TRUE(Lumo::GlobalData::FirstShoes());
  EXPECT_TRUE(firstUse);
  // The two waits bracket the take-off of 0.6 s: at 0.5 s the player is still busy, and at 0.65 s
  // it has returned to RUN.
  Seconds(0.5);
  EXPECT_EQ(center->GetControlType(), ControlType::DOING);
  Seconds(0.15);
  EXPECT_EQ(center->GetControlType(), ControlType::RUN);
  EXPECT_GT(Pos().y, 1.5f) << "lifted";
  EXPECT_TRUE(controls->BtnOption1->GetNode().ActiveSelf()) << "the fly-down button shows in flight";
  ASSERT_NE(gravity->imgFlyActive.Get(), nullptr);
  EXPECT_TRUE(gravity->imgFlyActive->GetNode().ActiveSelf());
  // Only a little fuel can be gone this early, so the gauge has to lie between 0.9 and 1: it has
  // started to empty but has lost less than a tenth.
  EXPECT_LT(gravity->imgFlyFill->FillAmount(), 1.0f) << "the fuel gauge empties";
  EXPECT_GT(gravity->imgFlyFill->FillAmount(), 0.9f);
  // Ends the first flight, so that isFlying can only be true afterwards if the second press starts
  // a new one. The first use was spent above.
  gravity->OnFly(0);
  Tap(Key::F);
  EXPECT_FALSE(gravity->isFlying) << "the paid use is not free";
}

TEST_F(PlayerControlTest, LedgeTopsAreGrabbedOnlyFromZeroToFiveCentimetresAboveTheFace) {
  // The player stands on a block that is not ground, so it counts as airborne while it pushes
  // against a wall of ground whose top is `dy` from its face point.
  struct Row {
    const char* what;
    float dy;
    bool blocked;
    bool onGround;
    bool climbs;
  };
  for (Row r : {Row{"0.04 above", 0.04f, false, false, true}, Row{"0.06 above", 0.06f, false, false, false},
                Row{"0.04 below", -0.04f, false, false, false}, Row{"no room", 0.04f, true, false, false},
                Row{"grounded", 0.04f, false, true, false}}) {
    SCOPED_TRACE(r.what);
    // The face point is 1.5 above the feet, and the feet rest on the block's top at y = 1, which
    // gives 2.5. A row with dy 0.04 therefore builds a wall 2.54 high.
    const float faceY = 1.0f + 1.5f;
    const float top = faceY + r.dy;
    // The layer of the block decides whether the player is grounded: 8 is ground, 0 is not. The
    // grounded row has the same wall as the first row, so the layer alone is what stops the grab.
    std::string level = Box("Stand", r.onGround ? 8 : 0, {0, 0.5f, -4}, {4, 1, 4}) + ", " +
                        Box("Wall", 8, {0, top / 2, -1.5f}, {4, top, 1});
    // The roof's underside is 0.3 above the ledge, too low for the player to stand there. It
    // starts at the wall's near face, z = -2, and so covers the spot the climb would lead to.
    if (r.blocked) level += ", " + Box("Roof", 8, {0, top + 0.4f, -1.7f}, {4, 0.2f, 0.6f});
    LoadLevel(level, {0, 1, -2.7f});
    KeyDown(Key::W);
    bool climbed = false;
    for (int f = 0; f < 40 && !climbed; ++f) {
      Frame();
      climbed = center->GetControlType() == ControlType::CLIMB;
    }
    // The key is released and a frame stepped, so that the next row's level does not begin with W
    // still held.
    KeyUp(Key::W);
    Frame();
    EXPECT_EQ(climbed, r.climbs);
  }
}

TEST_F(PlayerControlTest, ALedgeClimbLiftsPullsUpAndEndsInRun) {
  // This is the height of the 0.04 case in the ledge test: 1 for the block, 1.5 up to the face and
  // 0.04 above it.
  const float top = 2.54f;
  LoadLevel(Box("Stand", 0, {0, 0.5f, -4}, {4, 1, 4}) + ", " + Box("Wall", 8, {0, top / 2, -1.5f}, {4, top, 1}), {0, 1, -2.7f});
  KeyDown(Key::W);
  // Waits for the grab and gives up after 40 frames; the assertion below then stops the test,
  // since nothing later means anything without a climb.
  for (int f = 0; f < 40 && center->GetControlType() != ControlType::CLIMB; ++f) Frame();
  KeyUp(Key::W);
  ASSERT_EQ(center->GetControlType(), ControlType::CLIMB);
  // With the collider off, the body can be moved up and over the edge without the wall pushing it
  // back.
  EXPECT_FALSE(player->UnitCollider->Enabled());
  Seconds(2);
  EXPECT_EQ(center->GetControlType(), ControlType::RUN) << "the animation's events finish the climb";
  EXPECT_NEAR(Pos().y, top, 0.1f);
  // The wall's near face is at z = -2, so a larger z shows that the climb carried the player
  // forward as well as up.
  EXPECT_GT(Pos().z, -2.0f) << "on top of the wall";
}

TEST_F(PlayerControlTest, ALadderTakesThePlayerAndLetsGoAtTheFootOrOnAJump) {
  // The ladder reaches from y = 1 to 5 with its near face at z = -3.1, half a metre ahead of the
  // player, so holding W soon brings the player to it.
  LoadLevel(Floor() + ", " + Box("Ladder", 14, {0, 3, -3}, {1, 4, 0.2f}), {0, 1, -3.6f});
  KeyDown(Key::W);
  for (int f = 0; f < 30 && center->GetControlType() != ControlType::CLIMB_LADDER; ++f) Frame();
  ASSERT_EQ(center->GetControlType(), ControlType::CLIMB_LADDER);
  Seconds(0.6);
  KeyUp(Key::W);
  Frame();
  const float high = Pos().y;
  EXPECT_GT(high, 1.6f) << "the stick up climbs";
  // Down with no ground within half a metre: stays on.
  KeyDown(Key::S);
  Frame();
  EXPECT_EQ(center->GetControlType(), ControlType::CLIMB_LADDER);
  // Climbs down until the ladder lets go, with a cap of 200 frames so that a player who stays on
  // fails the check below and does not hang the test.
  for (int f = 0; f < 200 && center->GetControlType() == ControlType::CLIMB_LADDER; ++f) Frame();
  KeyUp(Key::S);
  EXPECT_EQ(center->GetControlType(), ControlType::RUN) << "ground at the foot lets go";
  EXPECT_LT(Pos().y, 1.5f);
  // On again, then a jump pushes away from the ladder.
  KeyDown(Key::W);
  for (int f = 0; f < 30 && center->GetControlType() != ControlType::CLIMB_LADDER; ++f) Frame();
  KeyUp(Key::W);
  Frame();
  ASSERT_EQ(center->GetControlType(), ControlType::CLIMB_LADDER);
  // W was released before the jump, so the velocity read next comes from the push and not from the
  // stick. The ladder is on the positive z side, which makes away from it negative.
  Tap(Key::Space);
  EXPECT_EQ(center->GetControlType(), ControlType::RUN);
  EXPECT_LT(Body()->Velocity().z, -1.0f) << "pushed away";
}

TEST_F(PlayerControlTest, NeitherClimberReactsInFlight) {
  const float top = 2.54f;
  // The ladder and the climbable wall stand two units to either side, so W together with A and
  // then with D tries one and the other.
  LoadLevel(Floor() + ", " + Box("Ladder", 14, {-2, 3, -3}, {1, 4, 0.2f}) + ", " + Box("Wall", 8, {2, top / 2, -3}, {1, top, 0.2f}),
            {0, 1, -3.6f});
  Tap(Key::F);
  // Waits out the take-off of 0.6 s. The player must be in RUN and still flying, or the loop below
  // would pass without testing flight at all.
  Seconds(0.7);
  ASSERT_TRUE(gravity->isFlying);
  ASSERT_EQ(center->GetControlType(), ControlType::RUN);
  for (Key k : {Key::A, Key::D}) {
    KeyDown(k);
    KeyDown(Key::W);
    for (int f = 0; f < 60; ++f) {
      Frame();
      EXPECT_EQ(center->GetControlType(), ControlType::RUN);
    }
    KeyUp(Key::W);
    KeyUp(k);
    Frame();
  }
}

// The rows place the end of the shield at 30 s. Two of them enter the volume at 20 s and stay
// inside: the player is alive at 29.9 and dead by 30.1, so the volume has to act on a player who
// was already in it when the shield ended.
TEST_F(PlayerControlTest, AKillVolumeWaitsForTheShieldToEnd) {
  struct Row {
    double enterAt;
    double checkAt;
    bool dead;
  };
  for (Row r : {Row{29.9, 29.92, false}, Row{30.1, 30.15, true}, Row{20, 29.9, false}, Row{20, 30.1, true}}) {
    SCOPED_TRACE(testing::Message() << r.enterAt << " -> " << r.checkAt);
    // The pit encloses the player's start but is inactive at first, so switching it on at a chosen
    // time stands for walking in.
    LoadLevel(Floor() + R"(, {"name": "Pit", "active": false, "layer": 12, "position": [0, 1.5, -4],
        "components": [{"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": true}, {"type": "DeadObject"}]})");
    // The row before has used up the first shield, and that flag outlasts the level, so it is
    // cleared for G to work again.
    Lumo::GlobalData::SetFirstShield(false);
    // Taken before the tap, so the row times count from just before the shield starts. The rows
    // keep a tenth of a second from the 30 s mark to leave room for that.
    const double t0 = world->Time().time;
    Tap(Key::G);
    EXPECT_TRUE(player->Stats->GOD_MODE);
    auto* shieldHit = player->GetComponent<Lumo::PlayerGetHit>();
    ASSERT_NE(shieldHit->imgShieldActive.Get(), nullptr);
    EXPECT_TRUE(shieldHit->imgShieldActive->GetNode().ActiveSelf());
    while (world->Time().time - t0 < r.enterAt) Frame();
    world->FindNode("Pit")->SetActive(true);
    while (world->Time().time - t0 < r.checkAt) Frame();
    EXPECT_EQ(center->GetControlType() == ControlType::DEAD, r.dead);
    if (r.dead) {
      EXPECT_EQ(player->Stats->HP(), 0);
    }
  }
}

// The pit is active from the start and lies around the player, so the death comes within the first
// frames without any input.
TEST_F(PlayerControlTest, DeathIsFinalAndEndsTheGameAfterItsAnimation) {
  LoadLevel(Floor() + R"(, {"name": "Pit", "layer": 12, "position": [0, 1.5, -4],
      "components": [{"type": "BoxCollider", "size": [3, 2, 3], "isTrigger": true}, {"type": "DeadObject"}]})");
  int endGame = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_END_GAME, [&] { ++endGame; });
  Frames(2);
  ASSERT_EQ(center->GetControlType(), ControlType::DEAD);
  EXPECT_EQ(player->Stats->HP(), 0) << "a kill volume's death takes the life too";
  EXPECT_FALSE(player->IsActive()) << "nothing can hit the corpse";
  EXPECT_EQ(endGame, 0) << "only at the end of the animation";
  // By now the death animation has run out. The count must be exactly 1, so an event raised twice
  // fails as well.
  Seconds(1.5);
  EXPECT_EQ(endGame, 1);
  // Nothing brings it back: not the mode, the jetpack, the shield button or the shield event.
  center->SetControlType(ControlType::RUN);
  Tap(Key::F);
  Tap(Key::G);
  Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_SHIELD_UP);
  EXPECT_EQ(center->GetControlType(), ControlType::DEAD);
  EXPECT_FALSE(Lumo::GlobalData::FirstShoes()) << "the free jetpack is not spent on a corpse";
  EXPECT_FALSE(Lumo::GlobalData::FirstShield());
  EXPECT_FALSE(player->Stats->GOD_MODE);
  EXPECT_EQ(player->Stats->HP(), 0);
}

// The bot has the same hit and animation components as the player but is a plain unit. The test
// checks that sharing them does not give it the shield button, the time freeze or the end of the
// game.
TEST_F(PlayerControlTest, AUnitThatIsNotThePlayerDiesAtOnceOnAHitWithNoneOfThePlayersBindings) {
  LoadLevel(Floor() + ", " +
            UnitJson("Bot", 1, "[3, 1, 0]", 11, R"({"type": "PlayerGetHit"})",
                     R"({"name": "nAnim", "components": [{"type": "Animator", "graph": "anim/Player"}, {"type": "PlayerListerner"}]})"));
  Lumo::Unit* bot = UnitNamed("Bot");
  ASSERT_NE(bot, nullptr);
  // A unit sets itself up over some frames, so its components are not used before it reports that
  // it is done.
  testing_support::StepUntil(world, [&] { return bot->InitDone(); });
  int endGame = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_END_GAME, [&] { ++endGame; });
  auto* hit = bot->GetComponent<Lumo::PlayerGetHit>();
  Tap(Key::G);
  EXPECT_TRUE(player->Stats->GOD_MODE) << "the shield button stays the player's";
  EXPECT_FALSE(bot->Stats->GOD_MODE);
  hit->OnHit(nullptr);
  EXPECT_EQ(bot->Stats->HP(), 0);
  EXPECT_EQ(world->Time().timeScale, 1) << "no freeze";
  hit->PlayAnimDead();
  // The same wait that brings the end of the game in the player's death test, so a zero here is
  // not just a count read too early.
  Seconds(1.5);
  EXPECT_EQ(endGame, 0) << "a bot's death ends nothing";
}

TEST_F(PlayerControlTest, ASkinIdWrapsIntoTheList) {
  std::string skins, models;
  // Builds two matching lists, the paths Runner/S0, Runner/S1 and so on for listSkins, and the
  // child nodes they refer to. The doubled braces are how fmt writes a single one.
  for (int i = 0; i < Lumo::GlobalData::kSkins; ++i) {
    skins += fmt::format(R"({}"Runner/S{}")", i ? ", " : "", i);
    models += fmt::format(R"({}{{"name": "S{}"}})", i ? ", " : "", i);
  }
  LoadLevel(Floor() + R"(, {"name": "Runner", "components": [{"type": "Player", "ID": 1, "listSkins": [)" + skins +
            R"(]}], "children": [)" + models + "]}");
  auto* runner = world->FindNode("Runner")->GetComponent<Lumo::Player>();
  // With sixteen skins 23 becomes 23 - 16 = 7 and 16 becomes 0. The -1 must become 15, which a
  // plain remainder would not give, because in C++ -1 % 16 is -1.
  for (auto [id, index] : {std::pair{23, 7}, std::pair{-1, 15}, std::pair{16, 0}}) {
    Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_CHANGE_SKIN, int32_t{id});
    EXPECT_EQ(runner->ShownSkin(), index) << id;
    EXPECT_EQ(Lumo::GlobalData::SkinSelected(), index);
  }
  player->ChangeSkin(7);
  EXPECT_EQ(player->ShownSkin(), 7) << "the shipped player has sixteen";
  ASSERT_EQ(player->listSkins.size(), 16u);
  // A set drops duplicates, so its size equals the number of skins only if no two share a colour.
  // The channels are cut to whole steps of 1/255, so a smaller difference counts as the same
  // colour.
  std::set<std::tuple<int, int, int>> colours;
  for (const auto& skin : player->listSkins) {
    auto* m = skin->GetComponent<engine::Material>();
    ASSERT_NE(m, nullptr);
    colours.insert({static_cast<int>(m->color.r * 255), static_cast<int>(m->color.g * 255), static_cast<int>(m->color.b * 255)});
  }
  EXPECT_EQ(colours.size(), 16u) << "a colour of its own for each skin";
}

TEST_F(PlayerControlTest, EachKeyDoesWhatATouchOnItsWidgetDoes) {
  struct Row {
    const char* what;
    std::function<void()> byKey;
    std::function<void()> byTouch;
    // Turns the result into one number, so that flags and positions go through the same
    // comparison. untouched is what it reads when nothing has happened.
    std::function<float()> seen;
    float untouched;
  };
  // Looks up the widget's centre when it is called, after the level has been loaded, and not when
  // the table of rows is built.
  auto press = [this](const char* widget, int frames) {
    const Vec2 c = CentreOf(widget);
    PointerDown(c);
    Frames(frames);
    PointerUp(c);
    Frame();
  };
  const Row rows[] = {
      {"F and the jetpack button", [this] { Tap(Key::F); }, [&] { press("BtnFly", 1); },
       [this] { return gravity->isFlying ? 1.0f : 0.0f; }, 0},
      {"G and the shield button", [this] { Tap(Key::G); }, [&] { press("BtnShield", 1); },
       [this] { return player->Stats->GOD_MODE ? 1.0f : 0.0f; }, 0},
      {"Space and the jump button", [this] { Tap(Key::Space, 10); }, [&] { press("BtnMain", 10); },
       [this] { return Pos().y; }, 1},
      {"W and the stick pushed up", [this] { Tap(Key::W, 50); },
       [this] {
         const Vec2 c = CentreOf("ControllerMove");
         PointerDown(c);
         Frame();
         PointerMove(c + Vec2(0, 100));
         // One frame for the press and 49 for the drag make the same 50 frames that the key is
         // held.
         Frames(49);
         PointerUp(c + Vec2(0, 100));
         Frame();
       },
       [this] { return Pos().z; }, -4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    float seen[2];
    for (int way = 0; way < 2; ++way) {
      // Clears the first use of the jetpack and of the shield before each way. Otherwise the key
      // would spend it and the touch after it would no longer be free.
      Lumo::GlobalData::SetFirstShoes(false);
      Lumo::GlobalData::SetFirstShield(false);
      LoadLevel(Floor());
      Seconds(0.3);
      (way == 0 ? r.byKey : r.byTouch)();
      seen[way] = r.seen();
    }
    EXPECT_NEAR(seen[0], seen[1], 0.25f) << "a frame apart at most";
    // Guards against both ways agreeing because neither did anything. For the flags, 0 against 1
    // also fails the tolerance of 0.25 above.
    EXPECT_GT(std::abs(seen[0] - r.untouched), 0.2f) << "it did something";
  }
}

TEST_F(PlayerControlTest, TheButtonsShowTheirKeysOnlyWithAKeyboardAndTheKeysWorkEitherWay) {
  Lumo::GlobalData::SetStatusHand(2);  // both hands unlocked: their buttons are shown
  LoadLevel(Floor());
  std::vector<engine::Text*> labels;
  // The search includes hidden nodes. That is how it finds the labels of buttons that are not on
  // screen, which makes eight although none is shown yet.
  for (engine::Text* t : world->FindComponents<engine::Text>(true)) {
    if (t->GetNode().Name() == "txtKey") labels.push_back(t);
  }
  ASSERT_EQ(labels.size(), 8u) << "the stick and seven buttons";
  const auto shown = [&] {
    int n = 0;
    for (engine::Text* t : labels) n += t->IsActiveAndEnabled() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 0) << "headless: no keyboard";
  In().SetHasKeyboard(true);
  Frame();
  EXPECT_EQ(shown(), 6) << "all but the fly-down button's and the door button's, which show in flight and beside a door only";
  controls->BtnOption1->GetNode().SetActive(true);
  // No frame is stepped after the button is switched on, so its label must already be set to show
  // and cannot wait for a later update.
  EXPECT_EQ(shown(), 7) << "a button shown later shows its key at once";
  In().SetHasKeyboard(false);
  Frame();
  EXPECT_EQ(shown(), 0);
  // The keyboard flag is off again here, so this shows that it governs the labels alone and not
  // the keys.
  const float z = Pos().z;
  KeyDown(Key::W);
  Seconds(0.5);
  KeyUp(Key::W);
  Frame();
  EXPECT_GT(Pos().z, z + 0.5f) << "the keys still drive the stick";
}

TEST_F(PlayerControlTest, EachShortcutDoesWhatItsWidgetDoesAndNothingWhenTheWidgetIsCovered) {
  LoadLevel(Floor());
  Seconds(0.2);
  // G and a click on the shield button.
  Tap(Key::G);
  EXPECT_TRUE(player->Stats->GOD_MODE);
  // Space and a press on the jump button.
  const float ground = Pos().y;
  const Vec2 jump = CentreOf("BtnMain");
  PointerDown(jump);
  Frames(10);
  PointerUp(jump);
  const float touchJump = Pos().y - ground;
  // Lets the first jump land, so that the second one starts from the height stored in ground and
  // the two rises can be compared.
  Seconds(2);
  Tap(Key::Space, 10);
  const float keyJump = Pos().y - ground;
  EXPECT_GT(touchJump, 0.3f);
  EXPECT_NEAR(keyJump, touchJump, 0.1f);
  Seconds(2);
  // A panel over the jetpack button: F does nothing; without it F flies like a click.
  auto* cover = world->CreateNode("Cover", world->FindNode("Hud"));
  auto* rect = cover->AddComponent<engine::UiRect>();
  // Stretched across the whole Hud, the cover lies over the jetpack button as well, and the key
  // has to respect that just as a click would.
  rect->Stretch();
  cover->AddComponent<engine::Image>();
  Frame();
  Tap(Key::F);
  EXPECT_FALSE(gravity->isFlying) << "covered";
  cover->SetActive(false);
  Frame();
  // The covered press must not have spent the free first use, because this one still has to start
  // a flight.
  Tap(Key::F);
  EXPECT_TRUE(gravity->isFlying);
}

TEST_F(PlayerControlTest, TheCapturedMouseLooksAndClicksTheHandsUntilReleased) {
  Lumo::GlobalData::SetStatusHand(2);  // both hands unlocked: their buttons are shown
  LoadLevel(Floor());
  EXPECT_TRUE(In().MouseCaptured()) << "captured when the game scene starts";
  int left = 0;
  int right = 0;
  // Puts counters in place of the hand buttons' own actions, so the clicks are counted without
  // setting off what the hands do.
  controls->BtnHandL->act = [&] { ++left; };
  controls->BtnHandR->act = [&] { ++right; };
  auto* orbit = Lumo::SceneOrbitCamera(*world);
  const float x0 = orbit->xAxis;
  In().Inject(engine::InputEvent::MouseMotion({120, 0}));
  Frame();
  EXPECT_NEAR(orbit->xAxis - x0, 10.0f, 1e-3f) << "the camera area's drag";
  // The left mouse button stands for the left hand and the right one for the right hand. Press and
  // release fall in separate frames, which makes each a full click.
  for (auto b : {engine::MouseButton::Left, engine::MouseButton::Right}) {
    In().Inject(engine::InputEvent::MouseDown(b));
    Frame();
    In().Inject(engine::InputEvent::MouseUp(b));
    Frame();
  }
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
  // Escape lets go; motion is the pointer's again.
  Tap(Key::Escape);
  EXPECT_FALSE(In().MouseCaptured());
  In().Inject(engine::InputEvent::MouseMotion({120, 0}));
  Frame();
  // The same 120 pixels as before, but the angle stays at the 10 of the first motion, because a
  // mouse that is not captured no longer drags the camera.
  EXPECT_NEAR(orbit->xAxis - x0, 10.0f, 1e-3f);
  // A click on a button does not take it back; a click on the camera area does.
  const Vec2 shield = CentreOf("BtnShield");
  PointerDown(shield, 0);
  Frame();
  PointerUp(shield, 0);
  Frame();
  EXPECT_FALSE(In().MouseCaptured());
  // A point on the camera area, clear of the buttons, so this click takes the mouse back where the
  // one on the shield button did not.
  PointerDown({1200, 700}, 0);
  Frame();
  PointerUp({1200, 700}, 0);
  Frame();
  EXPECT_TRUE(In().MouseCaptured());
  // A panel takes it and gives it back when it goes.
  Lumo::GlobalData::isShowPopUp = true;
  Frame();
  EXPECT_FALSE(In().MouseCaptured());
  Lumo::GlobalData::isShowPopUp = false;
  Frame();
  // The capture won by the click above returns once the popup flag is cleared, without another
  // click.
  EXPECT_TRUE(In().MouseCaptured());
}

TEST_F(PlayerControlTest, KeysTypedIntoATextFieldDoNotMoveThePlayer) {
  LoadLevel(Floor());
  auto* field = world->CreateNode("Field", world->FindNode("Hud"));
  field->AddComponent<engine::UiRect>();
  auto* input = field->AddComponent<engine::TextInput>();
  Frame();
  // While the field has the focus, key presses belong to it. Both kinds of key are tried, W as a
  // held direction and G as a shortcut.
  engine::UiSystem::Of(*world).Focus(input);
  const Vec3 before = Pos();
  KeyDown(Key::W);
  Seconds(1);
  KeyUp(Key::W);
  Tap(Key::G);
  EXPECT_NEAR(Pos().z, before.z, 0.01f);
  EXPECT_FALSE(player->Stats->GOD_MODE);
  // Focusing nothing hands the keys back. The second run with W shows that the first one failed
  // because of the focus and not because the player could not move.
  engine::UiSystem::Of(*world).Focus(nullptr);
  KeyDown(Key::W);
  Seconds(1);
  KeyUp(Key::W);
  EXPECT_GT(Pos().z, before.z + 1) << "the keys are the game's again";
}

TEST_F(PlayerControlTest, TheHandHintAfterACloseShowsThePanelAgain) {
  LoadLevel(Floor() + R"(, {"name": "Tut", "components": [{"type": "LogicTutorial", "nHandTut": "Tut/Hand", "nLTut": "Tut/Hand/L",
      "nRTut": "Tut/Hand/R", "nMoveTut": "Tut/Move", "nBG": "Tut/BG"}],
      "children": [{"name": "BG"}, {"name": "Move", "active": false}, {"name": "Hand", "active": false, "children": [{"name": "L"}, {"name": "R"}]}]})");
  auto* tut = world->FindNode("Tut")->GetComponent<Lumo::LogicTutorial>();
  EXPECT_TRUE(world->FindNode("Tut")->FindChild("Move")->ActiveSelf()) << "the movement hint, once per run";
  EXPECT_FALSE(Lumo::GlobalData::MoveTut);
  // Closing also clears the popup flag, so the later check that it is true can only be met by
  // ShowHandTut.
  tut->Close();
  EXPECT_FALSE(Lumo::GlobalData::isShowPopUp);
  // The argument picks the hand: false shows R and hides L. The call must also bring back the
  // panel itself and its background, and leave the movement hint hidden.
  tut->ShowHandTut(false);
  engine::Node* t = world->FindNode("Tut");
  EXPECT_TRUE(t->ActiveSelf());
  EXPECT_TRUE(t->FindChild("BG")->ActiveSelf());
  EXPECT_FALSE(t->FindChild("Move")->ActiveSelf());
  EXPECT_TRUE(t->Find("Hand/R")->ActiveSelf());
  EXPECT_FALSE(t->Find("Hand/L")->ActiveSelf());
  EXPECT_TRUE(Lumo::GlobalData::isShowPopUp);
  // PositionAt can be asked without a scene. Its x goes 0, 200, 0 at 0, a half pi and pi, as 200
  // times the sine would, and y is back at 0 at the far end.
  Lumo::HandTutorial hand;
  EXPECT_NEAR(hand.PositionAt(0).x, 0, 1e-4f);
  EXPECT_NEAR(hand.PositionAt(static_cast<float>(M_PI / 2)).x, 200, 1e-3f);
  EXPECT_NEAR(hand.PositionAt(static_cast<float>(M_PI / 2)).y, 0, 1e-3f);
  EXPECT_NEAR(hand.PositionAt(static_cast<float>(M_PI)).x, 0, 1e-3f);
}

TEST_F(PlayerControlTest, AMissingWidgetSkipsItsBindingWithAWarningNamingTheSlot) {
  // Starts listening before the scene is loaded, so that warnings given while the controls bind
  // their slots are caught too.
  testing_support::LogCapture log(engine::log::Level::Warn);
  // A scene whose controls hold no widgets.
  LoadNodes(R"([{"name": "Bare", "components": [{"type": "LogicControl"}]}, )" + Floor() +
            R"(, {"name": "Hud", "children": [{"name": "target", "components": [{"type": "UiRect"}]}]}, {"template": "Player", "name": "Player"}])");
  // This scene is loaded from bare nodes and not through LoadLevel, so the player has to be looked
  // up here before it is used.
  FindPlayer();
  testing_support::StepUntil(world, [&] { return player->InitDone(); });
  for (const char* slot : {"ControllerMove", "BtnMain", "BtnOption1", "BtnFly", "BtnShield", "ControllerCam"}) {
    EXPECT_TRUE(log.Contains(std::string("LogicControl.") + slot)) << slot;
  }
  Tap(Key::F);
  EXPECT_FALSE(gravity->isFlying) << "no widget, no shortcut";
  EXPECT_EQ(center->GetControlType(), ControlType::RUN);
}

TEST_F(PlayerControlTest, FollowCamerasCloseInAtFortyUnitsASecondAndTheFreeMoverMovesByItsKeys) {
  LoadNodes(R"([{"name": "T", "position": [10, 5, 0], "rotation": [0, 90, 0]},
      {"name": "Cam3", "components": [{"type": "CameraFollow3D", "target": "T", "offSet": [0, 2, -4]}]},
      {"name": "Cam2", "components": [{"type": "CameraFollow2D", "target": "T"}]},
      {"name": "Free", "components": [{"type": "EasyKeyboardController", "value": 2}]}])");
  engine::Node* cam3 = world->FindNode("Cam3");
  engine::Node* cam2 = world->FindNode("Cam2");
  // Both cameras start from the origin, so the distance covered can be read as the length of the
  // position.
  cam3->SetPosition(Vec3(0.0f));
  cam2->SetPosition(Vec3(0.0f));
  Frame(0.1);
  // One frame of 0.1 s at 40 units a second makes 4. The destination is about 12.8 away, so four
  // such frames reach it and the twenty that follow are more than enough.
  EXPECT_NEAR(glm::length(cam3->Position()), 4.0f, 1e-3f) << "40 units a second for a tenth of a second";
  Frames(20, 0.1);
  // The offset is added in world axes: (10, 5, 0) plus (0, 2, -4) gives (10, 7, -4). If it turned
  // with the target's yaw of 90, the -4 would fall along x.
  EXPECT_NEAR(glm::length(cam3->Position() - Vec3(10, 7, -4)), 0, 1e-3f) << "on the destination";
  // The sine of 90 degrees is 1, so x is 10 + 1 = 11, and y is 5 - 2 = 3.
  EXPECT_NEAR(glm::length(cam2->Position() - Vec3(11, 3, 0)), 0, 1e-3f) << "beside the target by the sine of its yaw, 2 below";
  engine::Node* free = world->FindNode("Free");
  KeyDown(Key::W);
  KeyDown(Key::E);
  Frames(10, 0.1);
  KeyUp(Key::W);
  KeyUp(Key::E);
  Frame(0.1);
  // Ten frames of 0.1 s at a value of 2 make 2 units on each axis. The tolerance leaves room for
  // one frame more or less, which is 0.2.
  EXPECT_NEAR(free->Position().z, 2.0f, 0.25f);
  EXPECT_NEAR(free->Position().y, 2.0f, 0.25f);
  EXPECT_NEAR(free->Position().x, 0.0f, 1e-4f);
}

TEST_F(PlayerControlTest, BadValuesAreRefusedAtLoadNamingTheField) {
  struct Row {
    const char* component;
    const char* field;
  };
  // Each entry is pasted between the brackets of a component list. That is why the ControlClimb
  // row can close one object and open another: it puts a Unit and the climber on the same node.
  for (Row r : {Row{R"({"type": "ControlGravity", "GravityTime": 0})", "GravityTime"},
                Row{R"({"type": "JumpZone", "GravityTime": -1})", "GravityTime"},
                Row{R"({"type": "ControlGravity", "CheckRadius": 0})", "CheckRadius"},
                Row{R"({"type": "ControlClimbLadder", "Speed": -1})", "Speed"},
                Row{R"({"type": "Player", "listSkins": []})", "listSkins"},
                Row{R"({"type": "Player", "listSkins": ["N", "N", "N", "N", "N"]})", "listSkins"},
                Row{R"({"type": "Unit", "ID": 1}, {"type": "ControlClimb"})", "nFace"},
                Row{R"({"type": "ControlClimbLadder"})", "nFace"}}) {
    // Loading reports a refusal through the returned text, and the field's name has to appear in
    // it so that the bad value can be found in the scene.
    const std::string error = world.LoadSceneText(std::string(R"({"name": "bad", "nodes": [{"name": "N", "components": [)") + r.component + "]}]}");
    EXPECT_NE(error.find(r.field), std::string::npos) << error;
    EXPECT_NE(error.find("N"), std::string::npos) << error;
  }
}

}  // namespace
