// The plain door: opened by any hand, and its hand icon near the closed door.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/level/doors/Door.h"
#include "tests/game/hands/HandsFixture.h"

namespace {

using engine::Key;

// Fires hands at a door panel and walks a player up to it, checking the gate, the icon and the
// sound. The door reacts to two separate things: a hand arriving on the panel opens it, and the
// player standing in the panel's trigger zone shows the icon. The tests take these one at a time
// and then together, with the scene from DoorNodes at depth 0 for firing alone and at depth 8 when
// the player has to walk.
class DoorTest : public testing_support::HandsFixture {
 protected:
  /// A panel on the HandTarget layer with a trigger zone of the player's around it; the door
  /// leaf "Gate" blocks the way beside it.
  static std::string DoorNodes(float z) {
    // Doubled braces come out as plain JSON braces; {0} is the depth and {1} the sound node. The
    // zone reaches from 6 in front of the panel up to it, so with z = 8 it spans z 2 to 8 and a
    // player starting at 0 is outside.
    return fmt::format(R"({{"name": "Panel", "layer": 13, "position": [0, 1.5, {0}], "components": [
        {{"type": "BoxCollider", "size": [1, 1, 0.2]}},
        {{"type": "BoxCollider", "size": [6, 3, 6], "center": [0, 0, -3], "isTrigger": true, "layer": 12}},
        {{"type": "Door", "nDoor": "Gate", "colDoor": "Gate", "nIconHand": "Panel/Icon"}}],
        "children": [{{"name": "Icon", "active": false}}]}},
      {{"name": "Gate", "layer": 8, "position": [3, 1.5, {0}], "components": [{{"type": "BoxCollider", "size": [3, 3, 0.5]}}]}}, {1})",
                       z, SoundNode(R"("aNormalDoorOpen": "door_open")"));
  }
  Lumo::Door* TheDoor() { return NodeNamed("Panel")->GetComponent<Lumo::Door>(); }
};

TEST_F(DoorTest, AnyHandOpensThePlainDoorForGood) {
  for (bool isLeft : {true, false}) {
    SCOPED_TRACE(isLeft ? "left" : "right");
    LoadRig(DoorNodes(0));
    PlaceOnAim("Panel", 3, 0.2f);
    // The scene starts with the icon off, so without this the later check that opening hides it
    // would prove nothing.
    NodeNamed("Panel/Icon")->SetActive(true);
    Frame();
    Lumo::ControlHand& hand = isLeft ? *left : static_cast<Lumo::ControlHand&>(*right);
    Fire(isLeft);
    ASSERT_TRUE(UntilHome(hand));
    Lumo::Door* door = TheDoor();
    EXPECT_TRUE(door->isOpen);
    EXPECT_FALSE(NodeNamed("Gate")->ActiveSelf()) << "the door is gone";
    EXPECT_FALSE(NodeNamed("Gate")->GetComponent<engine::BoxCollider>()->Enabled()) << "and so is what blocked the way";
    EXPECT_FALSE(NodeNamed("Panel/Icon")->ActiveSelf());
    EXPECT_TRUE(Playing("door_open"));
  }
}

TEST_F(DoorTest, TheIconShowsWhileThePlayerIsNearTheClosedDoorAndAsksOnceForTheFirstScan) {
  struct Case {
    const char* name;
    bool firstScanSet;
    int events;
  };
  for (const Case& c : {Case{"first time", false, 1}, Case{"after a scan door", true, 0}}) {
    SCOPED_TRACE(c.name);
    Lumo::GlobalData::SetFirstScan(c.firstScanSet);
    LoadPlayer(Box("Floor", 8, {0, -0.5f, 0}, {20, 1, 30}) + ", " + DoorNodes(8), 2, {0, 0, 0});
    int raised = 0;
    Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_FIRST_SCAN, [&raised] { ++raised; });
    engine::Node* icon = NodeNamed("Panel/Icon");
    KeyDown(Key::W);
    for (int f = 0; f < 300 && !icon->ActiveSelf(); ++f) Frame();
    KeyUp(Key::W);
    Frames(20);
    EXPECT_TRUE(icon->ActiveSelf()) << "near the door";
    EXPECT_EQ(raised, c.events) << "once, though the player has more than one collider";
    KeyDown(Key::S);
    // Back at z 0 the player is 2 short of the zone's near edge; the frame limit ends the walk if
    // the player gets stuck.
    for (int f = 0; f < 300 && player->Position().z > 0; ++f) Frame();
    KeyUp(Key::S);
    Frames(10);
    EXPECT_FALSE(icon->ActiveSelf()) << "away from it";
    EXPECT_EQ(raised, c.events);
  }
}

TEST_F(DoorTest, AnOpenDoorShowsNoIcon) {
  LoadPlayer(Box("Floor", 8, {0, -0.5f, 0}, {20, 1, 30}) + ", " + DoorNodes(8), 2, {0, 0, 0});
  Seconds(1);
  PlaceOnAim("Panel", 9, 0.2f);  // the panel, out of its own zone's reach of the player
  Frame();
  Fire(true);
  ASSERT_TRUE(UntilHome(*left));
  ASSERT_TRUE(TheDoor()->isOpen);
  // The walk starts only once the door is known to be open, so the player comes near an open door
  // and not a closed one.
  KeyDown(Key::W);
  Seconds(3);
  KeyUp(Key::W);
  EXPECT_FALSE(NodeNamed("Panel/Icon")->ActiveSelf());
}

}  // namespace
