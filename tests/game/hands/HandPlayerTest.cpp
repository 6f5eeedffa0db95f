// The hands on the shipped player: unlocking them by walking into pick-ups (with the hint), the
// stored progress, and swinging.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "framework/data/GlobalData.h"
#include "game/hands/SwingPoint.h"
#include "tests/game/hands/HandsFixture.h"

namespace {

using engine::Key;
using engine::Vec3;
using Lumo::ControlType;

// Builds small levels from JSON text, drives the player with simulated keys and taps, and compares
// hand, HUD and movement state after a bounded number of frames. A test loads its level first,
// because the load fills the player and hand pointers used by the other helpers. The swing tests
// extend the walking ones: they put a target on the aim ray, fire at it and keep the swing's start
// and expected end in `from` and `to`. The formula for that end is checked on its own, without a
// world, so the swing tests can use it as their yardstick.
class HandPlayerTest : public testing_support::HandsFixture {
 protected:
  // Centred at y -0.5 and 1 high, so the walking surface is y 0. It runs from z -10 to 30, well
  // past the farthest walk, to 10.5.
  static std::string Floor() { return Box("Floor", 8, {0, -0.5f, 10}, {20, 1, 40}); }
  // BG and HandTut start switched off, while L and R have no such flag. A test that finds L off
  // therefore sees that the hint switched it off. The btnClose node must keep its name, since the
  // tests find it by that name to tap it.
  static std::string Tutorial() {
    return R"({"name": "Tutorial", "components": [{"type": "Canvas", "sortOrder": 10}, {"type": "LogicTutorial",
        "nHandTut": "Tutorial/HandTut", "nLTut": "Tutorial/HandTut/L", "nRTut": "Tutorial/HandTut/R", "nBG": "Tutorial/BG",
        "btnClose": "Tutorial/HandTut/btnClose"}], "children": [
        {"name": "BG", "active": false, "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
        {"name": "HandTut", "active": false, "components": [{"type": "UiRect", "sizeDelta": [800, 400]}, {"type": "Image"}], "children": [
          {"name": "L"}, {"name": "R"},
          {"name": "btnClose", "components": [{"type": "UiRect", "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "EasyButton"}]}]}]})";
  }
  // Yields two sibling nodes, the trigger and its switched-off hint, so the result goes into a
  // node list as it is. "Left" at z 4 gives a trigger from z 3.5 to 4.5 and a node "LeftHint".
  static std::string PickUp(const std::string& name, bool isLeft, float z) {
    return fmt::format(R"({{"name": "{0}", "layer": 12, "position": [0, 1, {1}], "components": [
        {{"type": "BoxCollider", "size": [3, 2, 1], "isTrigger": true}},
        {{"type": "HandObject", "isLeft": {2}, "tutHand": "{0}Hint"}}]}}, {{"name": "{0}Hint", "active": false}})",
                       name, z, isLeft ? "true" : "false");
  }
  // All three must be on for true, so a false result tells only that at least one is off. The
  // button is judged by its own flag, whatever its parents' state.
  bool Shown(Lumo::ControlHand& h, const char* button) {
    return h.Arm->ActiveInHierarchy() && h.Hand->ActiveInHierarchy() && NodeNamed(std::string("Hud/") + button)->ActiveSelf();
  }
  /// Walks forward until past `z`, closing the hand hint each time it comes up.
  void WalkPast(float z) {
    KeyDown(Key::W);
    // The frame cap keeps a blocked player from hanging the test; the loop then ends quietly and
    // the caller's expectations show the failure.
    for (int f = 0; f < 600 && player->Position().z < z; ++f) {
      Frame();
      if (Lumo::GlobalData::isShowPopUp) {
        // Walking stops before the tap and resumes after it, so the player does not move on while
        // the hint is being closed.
        KeyUp(Key::W);
        Frames(5);
        const engine::Vec2 at = CentreOf("btnClose");
        PointerDown(at, 3);
        Frame();
        // Down and up fall in separate frames, so the button sees a press first and then its
        // release.
        PointerUp(at, 3);
        Frame();
        KeyDown(Key::W);
      }
    }
    KeyUp(Key::W);
    Frame();
  }
};

TEST_F(HandPlayerTest, StoredProgressAndPickUpsShowTheHandsTheyUnlock) {
  struct Case {
    const char* name;
    int32_t stored;
    bool rightFirst;  // the right pick-up stands before the left one
    int32_t walkTo;   // 0: stand, 1: past the first pick-up, 2: past both
    int32_t status;
    bool leftShown, rightShown;
  };
  const Case cases[] = {
      {"nothing stored", 0, false, 0, 0, false, false},
      {"the left hand stored", 1, false, 0, 1, true, false},
      {"both stored", 2, false, 0, 2, true, true},
      {"the left pick-up", 0, false, 1, 1, true, false},
      {"the right pick-up then the left", 0, true, 2, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The swap changes name and side together: with rightFirst, "Right" with isLeft false stands
    // at z 4 and "Left" with isLeft true at z 9.
    LoadPlayer(Floor() + ", " + Tutorial() + ", " + PickUp(c.rightFirst ? "Right" : "Left", !c.rightFirst, 4) + ", " +
                   PickUp(c.rightFirst ? "Left" : "Right", c.rightFirst, 9),
               c.stored);
    // 5.5 lies behind the first trigger, which ends at 4.5, and short of the second, which starts
    // at 8.5. 10.5 is behind both.
    if (c.walkTo > 0) WalkPast(c.walkTo == 1 ? 5.5f : 10.5f);
    // The names below are fixed to "Left", so a row that stops after the first pick-up has to put
    // the left one first.
    if (c.walkTo == 1) {
      EXPECT_FALSE(NodeNamed("Left")->ActiveSelf()) << "the pick-up is gone";
      EXPECT_TRUE(NodeNamed("LeftHint")->ActiveSelf()) << "its hint is out";
    }
    EXPECT_EQ(Lumo::GlobalData::StatusHand(), c.status);
    EXPECT_EQ(Shown(*left, "BtnHandL"), c.leftShown);
    EXPECT_EQ(Shown(*right, "BtnHandR"), c.rightShown);
  }
}

TEST_F(HandPlayerTest, TheHintNamesTheSideAndHoldsThePlayerUntilClosed) {
  LoadPlayer(Floor() + ", " + Tutorial() + ", " + PickUp("Right", false, 3), 0);
  // W stays down until after the standstill is measured; otherwise the player would stand still
  // for lack of input and the check would prove nothing.
  KeyDown(Key::W);
  for (int f = 0; f < 200 && !Lumo::GlobalData::isShowPopUp; ++f) Frame();
  ASSERT_TRUE(Lumo::GlobalData::isShowPopUp);
  EXPECT_TRUE(NodeNamed("Tutorial/HandTut/R")->ActiveSelf());
  EXPECT_FALSE(NodeNamed("Tutorial/HandTut/L")->ActiveSelf());
  Frames(60);  // the slide of the last step dies out
  const float z = player->Position().z;
  Frames(50);
  EXPECT_NEAR(player->Position().z, z, 0.05f) << "the player stands still behind the hint";
  KeyUp(Key::W);
  const engine::Vec2 at = CentreOf("btnClose");
  PointerDown(at, 3);
  Frame();
  PointerUp(at, 3);
  Frame();
  EXPECT_FALSE(Lumo::GlobalData::isShowPopUp);
}

TEST_F(HandPlayerTest, OnlyCollidersOfAPlayerWithHandsTakeAPickUp) {
  // A cart rolls in: its collider's parent carries no hands.
  LoadPlayer(Floor() + ", " + PickUp("Left", true, 6) +
                 R"(, {"name": "Cart", "position": [0, 4, 6], "components": [{"type": "Rigidbody"}], "children": [
                   {"name": "Body", "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})",
             0);
  Seconds(2);
  // Guards against an empty pass: the trigger spans y 0 to 2, so a cart below 1 has really been
  // inside it when the pick-up is found untouched.
  EXPECT_LT(NodeNamed("Cart")->Position().y, 1.0f) << "the cart fell through the pick-up";
  EXPECT_TRUE(NodeNamed("Left")->ActiveSelf());
  EXPECT_EQ(Lumo::GlobalData::StatusHand(), 0);
}

TEST(SwingEndTest, ASwingEndsPastThePointAlongTheBisector) {
  struct Case {
    const char* name;
    Vec3 toPoint;
    float length;
    Vec3 direction;
  };
  // The unit vector to (4, 3, 0) is (0.8, 0.6, 0) and its level part points along (1, 0, 0). The
  // sum of two unit vectors halves the angle between them.
  const Vec3 bisector = glm::normalize(Vec3(0.8f, 0.6f, 0) + Vec3(1, 0, 0));
  // The expected length is 2.2 times the level distance: 4 across gives 8.8 and 2 gives 4.4.
  // Straight above there is nothing across, so the swing has no length.
  const Case cases[] = {
      {"4 across and 3 up", {4, 3, 0}, 8.8f, bisector},
      {"level", {0, 0, 2}, 4.4f, {0, 0, 1}},
      {"straight above", {0, 5, 0}, 0, {0, 0, 0}},
      {"on the point", {0, 0, 0}, 0, {0, 0, 0}},
  };
  // A start away from the origin shows up an end that is computed from the point alone.
  const Vec3 from(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 to = Lumo::SwingPoint::SwingEnd(from, from + c.toPoint);
    EXPECT_NEAR(glm::length(to - from), c.length, 1e-4f);
    // A zero vector has no direction and normalising it would divide by zero, so those rows check
    // the length only.
    if (c.length > 0) {
      EXPECT_LT(glm::length(glm::normalize(to - from) - c.direction), 1e-5f);
    }
  }
}

// Adds a swing point to the walking fixture. Each test calls LoadSwing, then places or waits for
// what it needs, then fires.
class SwingTest : public HandPlayerTest {
 protected:
  /// The player on a floor with a swing point on the aim, `across` units ahead on the level.
  void LoadSwing(float swingSpeed, const std::string& more = "") {
    LoadPlayer(Floor() + ", " +
                   Target("Swing", {2, 2, 0.2f}, fmt::format(R"({{"type": "SwingPoint", "SwingSpeed": {}}})", swingSpeed)) +
                   more,
               2, {0, 0, 0});
    // The player and the camera get a second to settle before the aim ray is read, so the point is
    // placed where the later shot will go.
    Seconds(1);
    PlaceOnAim("Swing", 8, 0.2f);
    Frame();
  }
  /// Fires the left hand at the point; true once the swing has begun, with where it began and
  /// where it is to end.
  bool StartSwing(Vec3& from, Vec3& to) {
    Fire(true);
    // DOING marks a swing under way. The start is read in the first frame that shows it, and the
    // end is worked out from that start and the spot the hand hit.
    for (int f = 0; f < 100 && center->GetControlType() != ControlType::DOING; ++f) Frame();
    from = player->Position();
    to = Lumo::SwingPoint::SwingEnd(from, left->HitPos);
    // Both vectors are filled in even when no swing began, so they mean something only after a
    // true result.
    return center->GetControlType() == ControlType::DOING;
  }
  Vec3 from{0.0f};
  Vec3 to{0.0f};
};

TEST_F(SwingTest, TheSwingCarriesThePlayerInAStraightLineToItsEnd) {
  LoadSwing(10);
  ASSERT_TRUE(StartSwing(from, to));
  // The line's direction comes from normalising this difference, which needs a length clearly
  // above zero.
  ASSERT_GT(glm::length(to - from), 1.0f);
  const Vec3 way = glm::normalize(to - from);
  int frames = 0;
  while (center->GetControlType() == ControlType::DOING && frames < 200) {
    Frame();
    ++frames;
    const Vec3 d = player->Position() - from;
    // Taking away the part of the movement that lies along the line leaves the sideways distance
    // from it.
    EXPECT_LT(glm::length(d - way * glm::dot(d, way)), 0.05f) << "off the line at frame " << frames;
  }
  EXPECT_EQ(center->GetControlType(), ControlType::RUN);
  EXPECT_LT(glm::length(player->Position() - to), 0.05f);
  // Frames last 0.02 s, so a swing of 8 units at speed 10 would take 0.8 s or 40 frames. The
  // tolerance is three frames.
  EXPECT_NEAR(frames * 0.02, glm::length(to - from) / 10, 0.06) << "at the swing speed";
  EXPECT_TRUE(UntilHome(*left));
}

TEST_F(SwingTest, GroundInTheWayEndsTheSwingOnTheSpot) {
  // The beam waits far below the floor because the swing's path is known only once it has begun.
  LoadSwing(10, ", " + Box("Beam", 8, {0, -40, 0}, {20, 0.4f, 0.4f}));
  ASSERT_TRUE(StartSwing(from, to));
  // A beam across the way, a third of it on, at the height of the body's middle.
  NodeNamed("Beam")->SetPosition(from + (to - from) / 3.0f + Vec3(0, 0.9f, 0));
  for (int f = 0; f < 200 && center->GetControlType() == ControlType::DOING; ++f) Frame();
  EXPECT_EQ(center->GetControlType(), ControlType::RUN);
  // The beam stands a third of the way along; half leaves room for the thickness of the body and
  // the beam.
  EXPECT_LT(glm::length(player->Position() - from), glm::length(to - from) / 2) << "stopped at the beam";
  EXPECT_TRUE(UntilHome(*left));
}

TEST_F(SwingTest, ASecondHandAtABusySwingGoesHomeAndTheFirstHandComesHomeAtTheEnd) {
  // At speed 2 the swing lasts five times as long as at 10, which gives the right hand time to go
  // out and return while it is still on.
  LoadSwing(2);
  ASSERT_TRUE(StartSwing(from, to));
  Fire(false);
  int f = 0;
  for (; f < 100 && !Home(*right); ++f) Frame();
  EXPECT_TRUE(Home(*right)) << "the right hand bounced home";
  EXPECT_EQ(center->GetControlType(), ControlType::DOING) << "the first swing goes on";
  EXPECT_TRUE(left->isFiring);
  for (f = 0; f < 600 && center->GetControlType() == ControlType::DOING; ++f) Frame();
  EXPECT_LT(glm::length(player->Position() - to), 0.05f) << "one swing, to its own end";
  EXPECT_TRUE(UntilHome(*left)) << "the swing's end sends its own hand home";
  Fire(true);
  EXPECT_TRUE(left->isFiring) << "and it fires again";
}

TEST_F(SwingTest, ADeadPlayerDoesNotSwing) {
  // The deadly trigger surrounds the spawn point, so the player dies without having to walk.
  LoadSwing(10, R"(, {"name": "Pit", "layer": 12, "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "DeadObject"}]})");
  for (int f = 0; f < 100 && center->GetControlType() != ControlType::DEAD; ++f) Frame();
  ASSERT_EQ(center->GetControlType(), ControlType::DEAD);
  const Vec3 at = player->Position();
  Fire(true);
  // Waits until the hand has reached its hit point, or has already finished its trip.
  for (int f = 0; f < 100 && left->isFiring && left->HitPos != left->Hand->Position(); ++f) Frame();
  // Shows that the shot did meet the swing point, so the missing swing is down to the player's
  // state and not to a miss.
  ASSERT_EQ(left->raycastHit.GetCollider(), NodeNamed("Swing")->GetComponent<engine::BoxCollider>()) << "aimed at the point";
  EXPECT_TRUE(UntilHome(*left));
  EXPECT_EQ(center->GetControlType(), ControlType::DEAD);
  EXPECT_LT(glm::length(player->Position() - at), 0.05f);
}

}  // namespace
