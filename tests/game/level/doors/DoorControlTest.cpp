// The button door: the button shows while the player is beside the closed door, E (or a tap)
// swings it open while the player's opening move holds the controls for half a second.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/level/doors/DoorControl.h"
#include "game/player/ControlCenter.h"
#include "tests/game/hands/HandsFixture.h"

namespace {

using engine::Key;
using Lumo::ControlType;

// Walks a player into and out of a door's trigger zone with held keys and checks the button, the
// swing and the control state as frames pass. Load must come first in each test, because it builds
// the scene and fills button and door, which WalkUntil and the tests then use. A test walks up
// with WalkUntil, taps E, and from there compares elapsed time with the leaf's yaw and the
// player's control type.
class DoorControlTest : public testing_support::HandsFixture {
 protected:
  void Load() {
    LoadPlayer(Box("Floor", 8, {0, -0.5f, 0}, {20, 1, 40}) + R"(,
        {"name": "DoorZone", "layer": 12, "position": [0, 1, 8], "components": [
          {"type": "BoxCollider", "size": [6, 3, 4], "isTrigger": true},
          {"type": "DoorControl", "btnOpenDoor": "Hud/btnOpenDoor", "door": "Leaf", "nTut": "Hint", "pos": 90}]},
        {"name": "Leaf", "position": [-1, 1.5, 11]},
        {"name": "Hint"},
        {"name": "Pit", "layer": 12, "position": [0, -20, 0], "components": [
          {"type": "BoxCollider", "size": [3, 4, 3], "isTrigger": true}, {"type": "DeadObject"}]})",
               2, {0, 0, 0});
    button = NodeNamed("Hud/btnOpenDoor");
    door = NodeNamed("DoorZone")->GetComponent<Lumo::DoorControl>();
    ASSERT_NE(button, nullptr);
  }
  // The loop stops when the button's state equals shown or after 400 frames, so a button that
  // never changes cannot hang the test; callers check the outcome themselves. If the state already
  // matches, no frame runs while the key is down.
  void WalkUntil(Key k, bool shown) {
    KeyDown(k);
    for (int f = 0; f < 400 && button->ActiveInHierarchy() != shown; ++f) Frame();
    KeyUp(k);
    Frames(15);
  }
  float Yaw() { return NodeNamed("Leaf")->EulerAngles().y; }
  engine::Node* button = nullptr;
  Lumo::DoorControl* door = nullptr;
};

TEST_F(DoorControlTest, TheButtonShowsBesideTheClosedDoorAndOpensItOnce) {
  Lumo::GlobalData::SetFirstOpenDoor(false);
  int first = 0, done = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_FIRST_OPEN_DOOR, [&first] { ++first; });
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_DONE_TUTORIAL, [&done] { ++done; });
  Load();
  EXPECT_FALSE(button->ActiveInHierarchy());
  WalkUntil(Key::W, true);
  ASSERT_TRUE(button->ActiveInHierarchy()) << "beside the door";
  EXPECT_EQ(first, 1) << "once, though the player has two capsules";
  WalkUntil(Key::S, false);
  EXPECT_FALSE(button->ActiveInHierarchy()) << "away from it";
  WalkUntil(Key::W, true);
  ASSERT_TRUE(button->ActiveInHierarchy()) << "back again";
  EXPECT_EQ(first, 2) << "the hint asks again while the door has never been opened";
  Tap(Key::E);
  EXPECT_TRUE(door->isOpen);
  EXPECT_FALSE(button->ActiveInHierarchy());
  EXPECT_FALSE(NodeNamed("Hint")->ActiveSelf());
  EXPECT_EQ(center->GetControlType(), ControlType::DOING);
  Seconds(0.46);
  EXPECT_EQ(center->GetControlType(), ControlType::DOING);
  // 45 degrees near the half second means about one second for the full 90, so the later waits,
  // 1.12 s in all, see the swing finished.
  EXPECT_NEAR(Yaw(), 45, 4) << "a steady swing";
  Seconds(0.06);
  EXPECT_EQ(center->GetControlType(), ControlType::RUN) << "the controls come back after half a second";
  Seconds(0.6);
  EXPECT_NEAR(Yaw(), 90, 0.01);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Lumo::GlobalData::FirstOpenDoor());
  // Open for good: no button on the way out and back in.
  WalkUntil(Key::S, true);
  // The walk before this waits for a button that must not appear, so it uses up its 400 frames; a
  // button showing at any frame would stop it early.
  EXPECT_FALSE(button->ActiveInHierarchy());
  Tap(Key::E);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(first, 2);
}

TEST_F(DoorControlTest, APlayerWhoDiesDuringTheOpeningMoveStaysDead) {
  Load();
  WalkUntil(Key::W, true);
  ASSERT_TRUE(button->ActiveInHierarchy());
  Tap(Key::E);
  ASSERT_EQ(center->GetControlType(), ControlType::DOING);
  Frames(2);
  // Moving the pit onto the player brings death while DOING still holds: 2 frames plus at most 20
  // make 0.44 s, inside the half second. The one-second wait afterwards outlasts the moment when
  // the controls would go back to RUN.
  NodeNamed("Pit")->SetPosition(player->Position());
  for (int f = 0; f < 20 && center->GetControlType() != ControlType::DEAD; ++f) Frame();
  ASSERT_EQ(center->GetControlType(), ControlType::DEAD);
  Seconds(1);
  EXPECT_EQ(center->GetControlType(), ControlType::DEAD);
}

}  // namespace
