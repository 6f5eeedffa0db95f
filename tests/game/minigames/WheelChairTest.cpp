// The wheelchair: parked until a hand hits it, then pushed along the ground under it once per
// physics step whatever the frame rate; each hand rides its grip for a second; the barrier breaks
// on each "Finish" entry unless the chair is set not to; and the re-parenting helper.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/minigames/RegisterMiniGameComponents.h"
#include "game/minigames/SetPapa.h"
#include "game/minigames/WheelChair.h"
#include "tests/game/hands/HandsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Vec3;

// Stands a wheelchair on the aim ray, hits it with a fired hand and follows what the hit sets off:
// the push, the hand's ride on the grip and the breaking of the barrier. LoadChair builds the
// scene and must come first; HitChair then fires and waits until the chair reports the connection.
// Results are read from the chair's last push, node positions, the hands' parents and the log. The
// last test needs neither hands nor chair and checks the re-parenting helper on plain nodes.
class WheelChairTest : public testing_support::HandsFixture {
 protected:
  /// The chair on the aim ray 4 m out, standing on ground tilted `tilt` degrees about x (negative:
  /// falling towards -z), or over no ground at all.
  void LoadChair(bool ground, float tilt = 0, bool isTrigger = false, const std::string& extra = "", float force = 10) {
    Lumo::RegisterMiniGameComponents();
    // The chair names its own node as its body, which starts kinematic so that nothing moves it
    // before the hit. Literal braces are doubled for fmt; the two single pairs take the trigger
    // flag and the force.
    const std::string chairJson = fmt::format(
        R"({{"name": "Chair", "layer": 13, "components": [{{"type": "Rigidbody", "isKinematic": true, "mass": 1}},
          {{"type": "BoxCollider", "center": [0, 0.25, 0], "size": [0.6, 0.6, 0.6]}},
          {{"type": "WheelChair", "rb": "Chair", "InteractivePoint": "Chair/Grip", "isTrigger": {}, "initForce": {},
            "listWoodenBar": ["Bar1", "Bar2"], "listBroken": ["Piece1", "Piece2"]}}],
          "children": [{{"name": "Grip", "position": [0, 0.5, 0.3]}}]}},
        {{"name": "Bar1"}}, {{"name": "Bar2"}}, {{"name": "Piece1", "active": false}}, {{"name": "Piece2", "active": false}})",
        isTrigger ? "true" : "false", force);
    // Starts with a comma because it is added to the chair's node list; without ground it is
    // empty.
    const std::string floor = ground ? fmt::format(R"(, {{"name": "Ground", "layer": 8, "rotation": [{}, 0, 0],
        "components": [{{"type": "BoxCollider", "size": [30, 1, 60]}}]}})", tilt) : "";
    LoadRig(chairJson + floor + extra);
    const engine::Ray r = Aim();
    chairNode = NodeNamed("Chair");
    // The box reaches 0.3 towards the player, so its near face is about 4 m away.
    const Vec3 at = r.GetPoint(4.3f);
    chairNode->SetPosition(at);
    chair = chairNode->GetComponent<Lumo::WheelChair>();
    if (ground) {
      // The ground's top just under the chair's origin, through the chair's foot.
      engine::Node* g = NodeNamed("Ground");
      const Vec3 up = g->Rotation() * Vec3(0, 1, 0);
      // Half the slab's thickness of 1, plus 0.05. The chair's box is centred at 0.25 and 0.6
      // high, so its underside is also 0.05 below the origin and rests on the ground. Moving along
      // the normal keeps this true for a tilted slab.
      g->SetPosition(at - up * (0.5f + 0.05f));
    }
    Frame();
  }
  void HitChair() {
    Fire(true);
    // Waits up to 2 s and stops at the first frame that shows the connection, so callers can count
    // from there.
    for (int f = 0; f < 100 && !chair->isConnect; ++f) Frame();
    ASSERT_TRUE(chair->isConnect);
  }

  engine::Node* chairNode = nullptr;
  Lumo::WheelChair* chair = nullptr;
};

TEST_F(WheelChairTest, ThePushFollowsTheGroundUnderTheChairOncePerStep) {
  const float tilt = -8;
  const float t = glm::radians(tilt);
  // The up axis turned by the tilt about x. At -8 degrees it is about (0, 0.990, -0.139), leaning
  // towards -z.
  const Vec3 n(0, std::cos(t), std::sin(t));
  // Takes the part of the z axis that lies in the slope, makes it length 1, then turns it round
  // and scales it to the force of 10. At -8 degrees this gives about (0, -1.39, -9.90): downhill,
  // and as strong as on the flat.
  const Vec3 alongSlope = -glm::normalize(Vec3(0, 0, 1) - n * glm::dot(n, Vec3(0, 0, 1))) * 10.0f;
  struct Case {
    const char* name;
    bool ground;
    float tilt;
    bool hit;
    Vec3 push;
  };
  // Without ground the push falls back to the flat direction.
  const std::vector<Case> cases = {
      {"flat", true, 0, true, {0, 0, -10}},
      {"slope falling towards -z", true, tilt, true, alongSlope},
      {"no ground within 0.1", false, 0, true, {0, 0, -10}},
      {"before the hit", true, 0, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadChair(c.ground, c.tilt);
    const Vec3 start = chairNode->Position();
    if (c.hit) HitChair();
    // One frame after the hit is enough to record a push; an untouched chair gets 20 frames to
    // show that it stays parked.
    Frames(c.hit ? 1 : 20);
    EXPECT_NEAR(chair->lastPush.x, c.push.x, 1e-3f);
    EXPECT_NEAR(chair->lastPush.y, c.push.y, 1e-3f);
    EXPECT_NEAR(chair->lastPush.z, c.push.z, 1e-3f);
    if (!c.hit) {
      EXPECT_TRUE(chair->rb->isKinematic);
      EXPECT_EQ(chairNode->Position(), start);
    } else {
      // The hit has to release the body from kinematic, or forces could not move it.
      EXPECT_FALSE(chair->rb->isKinematic);
      Frames(10);
      EXPECT_LT(chairNode->Position().z, start.z) << "rolling towards -z";
    }
  }
}

TEST_F(WheelChairTest, TheRideIsTheSameAtEveryFrameRate) {
  std::vector<Vec3> ends;
  for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
    SCOPED_TRACE(dt);
    LoadChair(true, -8);
    const Vec3 start = chairNode->Position();
    Fire(true);
    while (!chair->isConnect) Frame(dt);
    // The ride is measured in physics steps from the connection. A frame of 1/30 s holds at most
    // two steps of 0.02 s, so stopping the fast loop about three short of the hundredth cannot
    // overshoot it.
    const uint64_t first = world->Time().stepCount;
    // Frames of the rate under test, then single steps to land on the hundredth exactly.
    while (world->Time().stepCount + 3 < first + 100) Frame(dt);
    while (world->Time().stepCount < first + 100) Frame(0.02);
    ASSERT_EQ(world->Time().stepCount, first + 100);
    EXPECT_LT(chairNode->Position().z, start.z - 5) << "it rolled";
    // Measured from the ground, which is placed relative to the chair, so a different starting
    // point does not count as a difference in the ride.
    ends.push_back(chairNode->Position() - NodeNamed("Ground")->Position());
  }
  for (size_t i = 1; i < ends.size(); ++i) {
    EXPECT_NEAR(ends[i].x, ends[0].x, 1e-3f);
    EXPECT_NEAR(ends[i].y, ends[0].y, 1e-3f);
    EXPECT_NEAR(ends[i].z, ends[0].z, 1e-3f);
  }
}

TEST_F(WheelChairTest, EachHandRidesTheGripForOneSecondFromItsOwnArrival) {
  LoadChair(true, 0, false, "", 0);  // a chair that stays put, so both hands find it
  engine::Node* grip = NodeNamed("Chair/Grip");
  // A hand counts as riding while it is parented to the grip.
  auto riding = [&](Lumo::ControlHand& h) { return h.Hand->Parent() == grip; };
  Fire(true);
  int f = 0;
  for (; f < 100 && !riding(*left); ++f) Frame();
  ASSERT_TRUE(riding(*left));
  Frames(25);
  Fire(false);
  int leftLeft = -1;
  int rightArrived = -1;
  int rightLeft = -1;
  // Starts at 25 because that many frames have passed since the left hand arrived, so leftLeft
  // reads directly as the length of its ride.
  for (int g = 25; g < 200; ++g) {
    Frame();
    if (rightArrived < 0 && riding(*right)) rightArrived = g;
    if (leftLeft < 0 && !riding(*left)) leftLeft = g;
    if (rightArrived >= 0 && rightLeft < 0 && !riding(*right)) rightLeft = g;
  }
  EXPECT_NEAR(leftLeft, 50, 2) << "the first hand starts home 1 s after it arrived";
  ASSERT_GE(rightArrived, 0);
  // A timer shared by both hands would show here: the second would leave with the first, about
  // half a second early, or would hold the first back.
  EXPECT_NEAR(rightLeft - rightArrived, 50, 2) << "the second one 1 s after its own arrival";
  ASSERT_TRUE(UntilHome(*left));
  ASSERT_TRUE(UntilHome(*right));
  EXPECT_FALSE(left->isFiring);
  EXPECT_FALSE(right->isFiring);
  Fire(true);
  Frame();
  EXPECT_TRUE(left->isFiring) << "fires again";
}

TEST_F(WheelChairTest, AFinishVolumeBreaksTheBarrierEachTimeUnlessTheChairIsSetNotTo) {
  // Loaded 50 below, out of the chair's way, until the test moves it.
  const std::string finish = R"(, {"name": "Finish", "tag": "Finish", "position": [0, -50, 0], "components": [{"type": "BoxCollider", "size": [6, 3, 0.5], "isTrigger": true}]})";
  for (bool isTrigger : {false, true}) {
    SCOPED_TRACE(isTrigger ? "isTrigger" : "plain");
    LoadChair(true, 0, isTrigger, finish);
    // Puts the volume 1.5 ahead on the way the chair rolls. Their half depths of 0.25 and 0.3
    // leave a gap of about 0.95, so the chair has to roll in.
    NodeNamed("Finish")->SetPosition(chairNode->Position() + Vec3(0, 0.3f, -1.5f));
    testing_support::LogCapture log;
    HitChair();
    int hidden = -1;
    int shown = -1;
    for (int f = 0; f < 150 && shown < 0; ++f) {
      Frame();
      if (hidden < 0 && !NodeNamed("Bar1")->ActiveSelf()) hidden = f;
      if (hidden >= 0 && NodeNamed("Piece1")->ActiveSelf()) shown = f;
    }
    if (isTrigger) {
      // Nothing ends the loop early in this case, so the barrier was watched for the full 150
      // frames.
      EXPECT_EQ(hidden, -1);
      EXPECT_FALSE(log.Contains("wheelchair: crashed"));
      continue;
    }
    ASSERT_GE(hidden, 0);
    EXPECT_NEAR(shown - hidden, 10, 1) << "the pieces come 0.2 s after the bars go";
    EXPECT_FALSE(NodeNamed("Bar2")->ActiveSelf());
    EXPECT_TRUE(NodeNamed("Piece2")->ActiveSelf());
    // A second entry plays it all again.
    NodeNamed("Piece1")->SetActive(false);
    // Back on the near side, about 0.45 clear of the volume, so that rolling on makes a new entry.
    // The -0.3 undoes the height the volume was given above the chair.
    chairNode->SetPosition(NodeNamed("Finish")->Position() + Vec3(0, -0.3f, 1.0f));
    for (int f = 0; f < 150 && !NodeNamed("Piece1")->ActiveSelf(); ++f) Frame();
    EXPECT_TRUE(NodeNamed("Piece1")->ActiveSelf());
    // Exactly two: one crash per entry, with none added while the chair is inside the volume.
    EXPECT_EQ(log.Count("wheelchair: crashed"), 2u);
  }
}

TEST_F(WheelChairTest, SetPapaMovesTheNodeUnderItsParentWhereItStands) {
  Lumo::RegisterMiniGameComponents();
  LoadNodes(R"([{"name": "Papa", "position": [3, 1, 2], "rotation": [0, 90, 0]},
      {"name": "Kid", "position": [1, 2, 3], "components": [{"type": "SetPapa", "papa": "Papa"}]},
      {"name": "Hidden", "position": [0, 0, 5], "components": [{"type": "SetPapa", "papa": "Papa", "show": false}]}])");
  // Finding the node under its new path shows that it was moved.
  engine::Node* kid = NodeNamed("Papa/Kid");
  ASSERT_NE(kid, nullptr);
  // The parent is both shifted and turned, so keeping the local values instead of the world
  // position would put the node somewhere else.
  EXPECT_NEAR(glm::length(kid->Position() - Vec3(1, 2, 3)), 0.0f, 1e-4f);
  EXPECT_TRUE(kid->ActiveSelf());
  engine::Node* hidden = NodeNamed("Papa/Hidden");
  ASSERT_NE(hidden, nullptr);
  // With show off the node is still moved, then left inactive.
  EXPECT_FALSE(hidden->ActiveSelf());
}

}  // namespace
