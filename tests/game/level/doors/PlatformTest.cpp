// The powered platform: a charged shot sends it to its far end and straight back, carrying
// whatever of the player's stands in its trigger by exactly the platform's own movement.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/level/doors/ElectricPoint.h"
#include "game/level/doors/RoadElectric.h"
#include "tests/game/hands/HandsFixture.h"

namespace {

class PlatformTest : public testing_support::HandsFixture {
 protected:
  struct Step {
    engine::Vec3 road, rider;
    int32_t moving;
  };
  /// A charge point, the platform "Road" on the aim ray with its ends 4 apart along the ray and
  /// a rider of the player's (a body without gravity, so only the carry moves it) on it.
  void Load() {
    LoadRig(Target("Point", {1, 1, 0.2f}, R"({"type": "ElectricPoint", "electricTime": 30})") + R"(,
        {"name": "Road", "layer": 13, "components": [
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
          {"type": "BoxCollider", "size": [1, 1, 0.2]},
          {"type": "BoxCollider", "size": [3, 3, 3], "center": [0, 1.5, 0], "isTrigger": true, "layer": 12},
          {"type": "RoadElectric", "From": "From", "To": "To", "moveSpeed": 2}]},
        {"name": "From"}, {"name": "To"},
        {"name": "Rider", "tag": "Player", "position": [0, 20, 0], "layer": 9, "components": [{"type": "Rigidbody", "useGravity": false, "sleepThreshold": 0}],
         "children": [{"name": "Feet", "layer": 9, "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}]})");
    PlaceOnAim("Point", 3, 0.2f);
    Frame();
    Fire(false);
    ASSERT_TRUE(UntilHome(*right));
    ASSERT_TRUE(right->IsCharged());
    NodeNamed("Point")->SetPosition({40, 0, 0});
    PlaceOnAim("Road", 3, 0.2f);
    const engine::Vec3 from = NodeNamed("Road")->Position();
    dir = Aim().direction;
    NodeNamed("From")->SetPosition(from);
    NodeNamed("To")->SetPosition(from + dir * 4.0f);
    road = NodeNamed("Road")->GetComponent<Lumo::RoadElectric>();
    Frames(2);  // the platform's jump onto the ray is its own step's movement: no rider then
    NodeNamed("Rider")->SetPosition(from + engine::Vec3(0, 1.3f, 0));
    Frames(3);
  }
  Step Now() { return {NodeNamed("Road")->Position(), NodeNamed("Rider")->Position(), road->dMoving}; }
  Lumo::RoadElectric* road = nullptr;
  engine::Vec3 dir{0.0f};
};

TEST_F(PlatformTest, OneLegIsTheRangeOverTheSpeedAndTheWayBackStartsInTheStepThatReachesTheEnd) {
  Load();
  ASSERT_TRUE(road->playerBody.Get() != nullptr) << "the rider is on the platform";
  const engine::Vec3 rider0 = NodeNamed("Rider")->Position();
  Fire(false);
  std::vector<Step> ride;
  for (int f = 0; f < 100 && road->dMoving == 0; ++f) Frame();
  ASSERT_EQ(road->dMoving, 1);
  EXPECT_FLOAT_EQ(road->Range, 4);
  EXPECT_LT(glm::distance(NodeNamed("Rider")->Position(), rider0), 1e-5f) << "nothing moved the rider before the ride";
  Step last = Now();
  bool shotAgain = false;
  while (road->dMoving != 0 && ride.size() < 400) {
    Frame();
    ride.push_back(Now());
    if (!shotAgain && ride.size() == 25 && Home(*right)) {
      Fire(false);  // a charged shot while riding
      shotAgain = true;
    }
  }
  ASSERT_TRUE(shotAgain);
  // 2 s out and 2 s back at 50 steps a second; the step that reaches the far end already heads back.
  size_t out = 0;
  while (out < ride.size() && ride[out].moving == 1) ++out;
  EXPECT_NEAR(static_cast<double>(out + 1), 100, 1);
  EXPECT_NEAR(static_cast<double>(ride.size()), 199, 1) << "the shot while riding changed nothing";
  ASSERT_LT(out, ride.size());
  const engine::Vec3 to = NodeNamed("To")->Position();
  EXPECT_NEAR(glm::distance(ride[out].road, to), 2 * 0.02, 0.002) << "the step that reaches the far end already heads back one step";
  EXPECT_LT(glm::distance(ride.back().road, NodeNamed("From")->Position()), 1e-4f);
  float farthest = 0;
  for (const Step& s : ride) {
    farthest = std::max(farthest, glm::dot(s.road - NodeNamed("From")->Position(), dir));
    // The rider moves by exactly the platform's step.
    EXPECT_LT(glm::distance(s.rider - last.rider, s.road - last.road), 1e-4f);
    last = s;
  }
  EXPECT_NEAR(farthest, 4, 1e-3f);
  EXPECT_TRUE(UntilHome(*right));
}

TEST_F(PlatformTest, SteppingOffStopsTheCarry) {
  Load();
  Fire(false);
  for (int f = 0; f < 100 && road->dMoving == 0; ++f) Frame();
  Seconds(0.5);
  NodeNamed("Rider")->SetPosition(NodeNamed("Road")->Position() + engine::Vec3(0, 8, 0));
  Frames(2);
  const engine::Vec3 off = NodeNamed("Rider")->Position();
  Seconds(1);
  EXPECT_EQ(road->dMoving, 1);
  EXPECT_LT(glm::distance(NodeNamed("Rider")->Position(), off), 1e-5f);
  EXPECT_TRUE(road->playerBody.Get() == nullptr);
}

}  // namespace
