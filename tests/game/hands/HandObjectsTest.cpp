// What the hands act on: taking, putting down, sockets, yanking, the stair; and the files that
// are refused.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hands/InteractiveObjectHold.h"
#include "game/hands/InteractiveObjectPlace.h"
#include "game/hands/InteractiveObjectPull.h"
#include "game/hands/IronStair.h"
#include "tests/game/hands/HandsFixture.h"

namespace {

using engine::Vec3;

// Fires a hand at level objects and checks what the contact leaves behind: parents, the hand's
// `something`, body and collider states. LoadRig builds the rig together with the objects a test
// describes, and FireAt puts one object on the aim line, fires and waits for the hand to come
// home. Objects share that line, so a test moves the others off with Away before it shoots. Tests
// that need to look in the middle of a flight call PlaceOnAim, Frame and Fire themselves.
class HandObjectsTest : public testing_support::HandsFixture {
 protected:
  /// A loose object a hand takes: a kinematic-free body with a HandTarget box.
  static std::string Loose(const std::string& name, const std::string& type = "InteractiveObjectHold") {
    // Without gravity the body stays where it is placed while the hand is on its way. `type` is
    // written without any fields, so it suits components that load on their defaults.
    return Target(name, {0.6f, 0.6f, 0.6f}, R"({"type": "Rigidbody", "useGravity": false}, {"type": ")" + type + R"("})");
  }
  /// Fires `hand` at `node` placed `distance` along the aim and waits until the hand is home.
  void FireAt(Lumo::ControlHand& hand, const std::string& node, float distance = 3, float depth = 0.6f) {
    // The object is moved and a frame run before the shot, so the hand is fired into a level that
    // has already taken in the move.
    PlaceOnAim(node, distance, depth);
    Frame();
    // Fire takes true for the left hand; comparing addresses means that a hand other than `left`
    // fires the right one.
    Fire(&hand == left);
    ASSERT_TRUE(UntilHome(hand)) << node;
  }
  /// Moves a level object out of the aim's way.
  void Away(const std::string& node) { NodeNamed(node)->SetPosition({0, -50, 0}); }
};

TEST_F(HandObjectsTest, ASecondTakeLeavesBothOnTheHandAndNamesOnlyTheSecond) {
  LoadRig(Loose("A") + ", " + Loose("B"));
  // Both objects are loaded at once, so B has to leave the aim line or it could be hit in place of
  // A.
  Away("B");
  FireAt(*left, "A");
  EXPECT_EQ(left->something.Get(), NodeNamed("A")->GetComponent<Lumo::InteractiveObjectHold>());
  EXPECT_TRUE(NodeNamed("A")->GetComponent<engine::Rigidbody>()->isKinematic);
  FireAt(*left, "B");
  engine::Node* point = left->HandPoint.Get();
  EXPECT_TRUE(point->FindChild("A") != nullptr && point->FindChild("B") != nullptr) << "both ride on the hand";
  // `something` holds a single reference, so the second take overwrites it, while A stays a child
  // of the hand's point.
  EXPECT_EQ(left->something.Get(), point->FindChild("B")->GetComponent<Lumo::InteractiveObjectHold>());
  EXPECT_LT(glm::length(point->FindChild("B")->Position() - point->Position()), 1e-4f) << "held at the point";
}

TEST_F(HandObjectsTest, APutDownLetsGoAndLaterPutDownsFindTheHandEmpty) {
  LoadRig(Target("Pin", {0.6f, 0.6f, 0.6f}, R"({"type": "Rigidbody", "useGravity": false}, {"type": "Pin", "box": "Pin", "ps": "Pin/Glow"})",
                 R"({"name": "Glow"})") + ", " +
          Target("Socket", {1, 1, 0.6f},
                 R"({"type": "PinAttach", "placeAttach": "Socket/Seat", "iconTutHand": "Socket/Icon", "box": "Step"})",
                 R"({"name": "Seat", "position": [0, 0.2, -0.5]}, {"name": "Icon", "active": false})") +
          ", " + Target("Floor", {1, 1, 0.6f}, R"({"type": "InteractiveObjectPlace"})") + ", " +
          R"({"name": "Step", "layer": 8, "position": [0, -30, 0], "components": [{"type": "BoxCollider", "enabled": false}]})");
  Away("Socket");
  Away("Floor");
  engine::Node* pin = NodeNamed("Pin");
  FireAt(*left, "Pin");
  ASSERT_EQ(pin->Parent(), left->HandPoint.Get());
  EXPECT_FALSE(pin->GetComponent<engine::BoxCollider>()->Enabled()) << "the pin's own box is off while carried";
  // The pin hangs under the hand by now, so its glow is reached by the path through the rig.
  EXPECT_FALSE(NodeNamed("Rig")->Find("ArmL/HandL/PointL/Pin/Glow")->ActiveSelf());

  FireAt(*left, "Socket", 4);
  engine::Node* seat = NodeNamed("Socket/Seat");
  EXPECT_EQ(pin->Parent(), seat);
  EXPECT_EQ(left->something.Get(), nullptr) << "the hand let go";
  // The step's collider was loaded disabled and the icon inactive, so finding both on shows that
  // seating the pin switched them.
  EXPECT_TRUE(NodeNamed("Step")->GetComponent<engine::BoxCollider>()->Enabled()) << "the step it switches on";
  EXPECT_TRUE(NodeNamed("Socket/Icon")->ActiveSelf());

  // Firing the same hand at the socket and at a place again puts down nothing: the pin stays in.
  FireAt(*left, "Socket", 4);
  EXPECT_EQ(pin->Parent(), seat);
  // The pin is a descendant of the socket and moves away with it, which leaves the aim line free
  // for the floor.
  Away("Socket");
  FireAt(*left, "Floor", 4);
  EXPECT_EQ(pin->Parent(), seat);
  EXPECT_TRUE(pin->GetComponent<engine::Rigidbody>()->isKinematic);
}

TEST_F(HandObjectsTest, APutDownWithAnEmptyHandOnlyBringsItHome) {
  LoadRig(Target("Floor", {1, 1, 0.6f}, R"({"type": "InteractiveObjectPlace"})"));
  FireAt(*left, "Floor");
  EXPECT_EQ(left->something.Get(), nullptr);
  Fire(true);
  EXPECT_TRUE(left->isFiring) << "home and free to fire";
}

TEST_F(HandObjectsTest, ASocketSeatsTheThingAtItsPointTurnedByItsOffset) {
  struct Case {
    const char* name;
    Vec3 seatEuler;
    Vec3 offset;
  };
  // The expected turn is the sum of the two sets of angles: (0, 90, 0) with (0, 0, 30) gives (0,
  // 90, 30), and 10 with 45 about x gives 55.
  const Case cases[] = {{"no offset", {0, 0, 0}, {0, 0, 0}},
                        {"offset on a turned seat", {0, 90, 0}, {0, 0, 30}},
                        {"offset about x", {10, 0, 0}, {45, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRig(Loose("Valve") + ", " +
            Target("Socket", {1, 1, 0.6f},
                   fmt::format(R"({{"type": "ObjectValveAttach", "placeAttach": "Socket/Seat", "offset": [{}, {}, {}],
                       "poison": "Gas", "iconWarning": "Warn"}})",
                               c.offset.x, c.offset.y, c.offset.z),
                   fmt::format(R"({{"name": "Seat", "position": [0.1, 0.2, -0.5], "rotation": [{}, {}, {}]}})", c.seatEuler.x,
                               c.seatEuler.y, c.seatEuler.z)) +
            R"(, {"name": "Gas"}, {"name": "Warn"})");
    Away("Socket");
    FireAt(*left, "Valve");
    FireAt(*left, "Socket", 4);
    // Looking the valve up under the seat already proves that it changed parents.
    engine::Node* valve = NodeNamed("Socket/Seat/Valve");
    ASSERT_NE(valve, nullptr);
    engine::Node* seat = NodeNamed("Socket/Seat");
    EXPECT_LT(glm::length(valve->Position() - seat->Position()), 1e-4f);
    const engine::Quat want = engine::QuatFromEuler(seat->EulerAngles() + c.offset);
    // A quaternion and its negative are the same turn, so the sign is dropped. A dot of 0.9999
    // allows roughly 1.6 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(valve->Rotation(), want)), 0.9999f);
    EXPECT_TRUE(valve->GetComponent<engine::Rigidbody>()->isKinematic);
    // Both nodes were loaded active, so the socket must have switched them off.
    EXPECT_FALSE(NodeNamed("Gas")->ActiveSelf());
    EXPECT_FALSE(NodeNamed("Warn")->ActiveSelf());
  }
}

TEST_F(HandObjectsTest, AYankIsAnImpulseOfItsPowerTowardsThePlayer) {
  // The crate starts kinematic, which makes its release visible, and has no gravity, so no fall is
  // mixed into the velocity measured below.
  LoadRig(Target("Crate", {0.6f, 0.6f, 0.6f},
                 R"({"type": "Rigidbody", "mass": 4, "useGravity": false, "isKinematic": true}, {"type": "InteractiveObjectPull", "Power": 100})"));
  PlaceOnAim("Crate", 3, 0.6f);
  Frame();
  engine::Node* crate = NodeNamed("Crate");
  auto* body = crate->GetComponent<engine::Rigidbody>();
  Fire(true);
  Vec3 from(0.0f);
  // `from` is taken before each frame, so when the loop ends it holds the crate's position just
  // before the frame that freed it, and the expected direction is worked out from there. The limit
  // of 30 frames keeps a missed shot from looping forever.
  for (int f = 0; f < 30 && body->isKinematic; ++f) {
    from = crate->Position();
    Frame();
  }
  ASSERT_FALSE(body->isKinematic) << "yanked free";
  // One more frame lets the physics turn the impulse into a velocity.
  Frame();
  // Impulse over mass gives the speed: 100 / 4 = 25.
  const Vec3 want = glm::normalize(NodeNamed("Rig")->Position() - from) * (100.0f / 4.0f);
  EXPECT_LT(glm::length(body->Velocity() - want), 0.05f) << "25 units a second towards the rig";
}

TEST_F(HandObjectsTest, AStairSlidesOnceWhileTheHandRidesItsGripAndABusyStairSendsAnotherHandHome) {
  LoadRig(Target("Stair", {1, 1, 0.6f}, R"({"type": "IronStair", "target": [0, 2, 0], "InteractivePoint": "Stair/Grip"})",
                 R"({"name": "Grip", "position": [0, 0, -0.4]})"));
  PlaceOnAim("Stair", 3, 0.6f);
  Frame();
  engine::Node* stair = NodeNamed("Stair");
  // Taken after PlaceOnAim has moved the stair, because `target` is checked as a shift from where
  // the stair stands, not as a place in the level.
  const Vec3 start = stair->Position();
  auto* iron = stair->GetComponent<Lumo::IronStair>();
  Fire(true);
  for (int f = 0; f < 30 && !iron->isMove; ++f) Frame();
  ASSERT_TRUE(iron->isMove);
  EXPECT_EQ(left->Hand->Parent(), NodeNamed("Stair/Grip")) << "the hand rides the grip";
  Fire(false);  // the right hand reaches the sliding stair
  // The limit of one second matters together with the next check: the left hand is still on the
  // grip, so the right one came home before the slide was over.
  EXPECT_TRUE(UntilHome(*right, 1)) << "sent straight home";
  EXPECT_EQ(left->Hand->Parent(), NodeNamed("Stair/Grip")) << "the first hand keeps its grip";
  ASSERT_TRUE(UntilHome(*left, 3)) << "the slide's end sends the first hand home";
  EXPECT_LT(glm::length(stair->Position() - (start + Vec3(0, 2, 0))), 1e-3f);
  EXPECT_TRUE(UntilHome(*right));

  // Once moved it never moves again; both hands bounce and come home.
  for (bool isLeft : {true, false}) {
    Fire(isLeft);
    // The cast gives both branches the common base type, so the conditional can yield either hand
    // by reference.
    EXPECT_TRUE(UntilHome(isLeft ? *left : static_cast<Lumo::ControlHand&>(*right), 3));
  }
  // A second slide would have left the stair 4 up from its start instead of 2.
  EXPECT_LT(glm::length(stair->Position() - (start + Vec3(0, 2, 0))), 1e-3f);
}

TEST_F(HandObjectsTest, BadHandFilesAreRefusedNamingFileNodeAndField) {
  struct Case {
    const char* name;
    std::string component;
    const char* field;
  };
  // The references a hand needs, in valid form, so that the cases adding a bad Range or Speed have
  // nothing else wrong with them.
  const std::string hand = R"("Hand": "Rig/H", "HandPoint": "Rig/H/P", "target": "Hud/target")";
  const Case cases[] = {
      {"a hand without Hand", R"({"type": "ControlHandL", "HandPoint": "Rig/H/P", "target": "Hud/target"})", "field 'Hand'"},
      {"a hand without HandPoint", R"({"type": "ControlHandR", "Hand": "Rig/H", "target": "Hud/target"})", "field 'HandPoint'"},
      {"a hand without target", R"({"type": "ControlHandL", "Hand": "Rig/H", "HandPoint": "Rig/H/P"})", "field 'target'"},
      {"a target that is no interface element", R"({"type": "ControlHandL", "Hand": "Rig/H", "HandPoint": "Rig/H/P", "target": "Rig/H"})",
       "field 'target'"},
      {"a range of 0", R"({"type": "ControlHandL", )" + hand + R"(, "Range": 0})", "field 'Range'"},
      {"a negative speed", R"({"type": "ControlHandR", )" + hand + R"(, "Speed": -1})", "field 'Speed'"},
      {"a swing speed of 0", R"({"type": "SwingPoint", "SwingSpeed": 0})", "field 'SwingSpeed'"},
      {"a negative power", R"({"type": "InteractiveObjectPull", "Power": -5})", "field 'Power'"},
      {"a pin socket without its point", R"({"type": "PinAttach"})", "field 'placeAttach'"},
      {"a valve socket without its point", R"({"type": "ObjectValveAttach", "offset": [0, 90, 0]})", "field 'placeAttach'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same small level serves each case: Hud/target carries a UiRect, while Rig/H exists
    // without one, which makes it a node of the wrong kind for `target`.
    const std::string text = R"({"nodes": [{"name": "Hud", "children": [{"name": "target", "components": [{"type": "UiRect"}]}]},
        {"name": "Rig", "components": [)" + c.component + R"(], "children": [{"name": "H", "children": [{"name": "P"}]}]}]})";
    std::string error;
    EXPECT_EQ(engine::LoadSceneText(*world, text, "hands.json", error), nullptr);
    // The message must name the file, the node and the field, so that a bad entry can be found
    // from the error alone.
    for (const char* part : {"hands.json", "node 'Rig'", c.field}) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  std::string error;
  // The same level with a correct hand loads, which shows that the refusals above come from the
  // broken field and not from the level around it.
  const std::string good = R"({"nodes": [{"name": "Hud", "children": [{"name": "target", "components": [{"type": "UiRect"}]}]},
      {"name": "Rig", "components": [{"type": "ControlHandL", )" + hand + R"(}], "children": [{"name": "H", "children": [{"name": "P"}]}]}]})";
  EXPECT_NE(engine::LoadSceneText(*world, good, "hands.json", error), nullptr) << error;
}

}  // namespace
