// The player's cameras: the orbit camera kept in front of walls by its obstacle avoidance, never
// nearer than its minimum, and the camera target switch (which camera is live, what the aim
// camera follows, where the look and aim points hang).
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "engine/camera/AimCamera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/render/Camera.h"
#include "game/player/CameraObstacles.h"
#include "game/player/Controls.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using engine::Vec3;

// Loads small levels of a floor and walls around the shipped player and reads back where the
// camera ends up and which virtual camera drives it.
class CameraTest : public testing_support::PlayerFixture {
 protected:
  static std::string Floor() { return Box("Floor", 8, {0, 0.5f, 0}, {40, 1, 40}); }
  engine::FreeLookCamera* Orbit() { return world->FindNode("OrbitCamera")->GetComponent<engine::FreeLookCamera>(); }
  Vec3 CameraPos() { return engine::Camera::Main(*world)->GetNode().Position(); }
  // Can be null when no virtual camera is live, so the tests assert on it before they read its
  // node.
  engine::VirtualCamera* Live() { return world->GetSystem<engine::CameraBrain>().Live(); }
};

TEST_F(CameraTest, AWallOfGroundBehindThePlayerPullsTheOrbitCameraInFrontOfItButNeverNearerThanTheMinimum) {
  struct Case {
    const char* name;
    /// The wall behind the player: the z of its face towards the player, and its layer.
    float face;
    int layer;
    /// 0 keeps the camera's own minimum (the player's 0.1).
    float minDistance;
    /// Where the camera ends, along the line from the look-at point towards its orbit position.
    enum class Ends { OnItsOrbit, InFrontOfTheWall, AtTheMinimum } ends;
  };
  // The rows change one thing at a time: no wall near, a wall in the way, the same wall on another
  // layer, and twice a minimum larger than the room in front of the wall.
  const Case cases[] = {
      {"no wall in the way", -8, 8, 0, Case::Ends::OnItsOrbit},
      {"a wall of ground in the way", -2.4f, 8, 0, Case::Ends::InFrontOfTheWall},
      {"a wall on a layer the camera ignores", -2.4f, 0, 0, Case::Ends::OnItsOrbit},
      {"a wall just behind the player, with a minimum of 1", -0.6f, 8, 1, Case::Ends::AtTheMinimum},
      {"a wall in the way while a hit holds the camera at 4", -2.4f, 8, 4, Case::Ends::AtTheMinimum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wall is 0.2 thick and centred 0.1 behind its face: a face at -2.4 puts the centre at
    // -2.5 and the surface towards the player at exactly -2.4.
    LoadLevel(Floor() + ", " + Box("Wall", c.layer, {0, 3, c.face - 0.1f}, {20, 6, 0.2f}), {0, 1, 0});
    engine::FreeLookCamera* orbit = Orbit();
    ASSERT_NE(orbit, nullptr);
    EXPECT_FLOAT_EQ(orbit->minDistance, 0.1f) << "the player's hit component sets its own minimum";
    // Set after the load, because the player's hit component writes its own 0.1 while the level
    // starts and would replace an earlier value.
    if (c.minDistance > 0) orbit->minDistance = c.minDistance;
    Frames(3);
    const Vec3 aim = player->Position();
    float height = 0;
    float radius = 0;
    // Asks the camera itself for the height and radius of its orbit at the current yAxis, so the
    // expected place follows the shipped settings instead of repeating them here.
    orbit->Ring(orbit->yAxis, height, radius);
    const Vec3 toOrbit = Vec3(0, height, -radius);
    const Vec3 along = glm::normalize(toOrbit);
    const Vec3 cam = CameraPos();
    // `along` has length 1, so the length of the cross product is the camera's distance from the
    // line through the look-at point. Near 0 means the camera was moved along its line of sight
    // and not sideways.
    EXPECT_LT(glm::length(glm::cross(cam - aim, along)), 1e-3f) << "on the line towards its orbit position";
    const float distance = glm::distance(cam, aim);
    switch (c.ends) {
      case Case::Ends::OnItsOrbit:
        EXPECT_NEAR(distance, glm::length(toOrbit), 1e-3f);
        break;
      case Case::Ends::InFrontOfTheWall:
        // The cast sphere's centre stops one radius before the face.
        EXPECT_NEAR(cam.z, c.face + orbit->collisionRadius, 0.02f);
        EXPECT_GT(distance, orbit->minDistance);
        break;
      case Case::Ends::AtTheMinimum:
        // The minimum wins over the wall: with the face 2.4 behind the player and a minimum of 4,
        // the camera stays 4 from the look-at point although the wall is in between.
        EXPECT_NEAR(distance, orbit->minDistance, 1e-3f);
        break;
    }
  }
}

TEST_F(CameraTest, TheObstacleCheckGoesWithTheComponent) {
  // The same wall as in the test above, with its face at z = -2.4, so the camera starts out pulled
  // in.
  LoadLevel(Floor() + ", " + Box("Wall", 8, {0, 3, -2.5f}, {20, 6, 0.2f}), {0, 1, 0});
  Frames(2);
  const float pulledIn = glm::distance(CameraPos(), player->Position());
  world->FindNode("OrbitCamera")->GetComponent<Lumo::CameraObstacles>()->SetEnabled(false);
  Frames(2);
  // With the component off, the camera must go back out by more than 1 unit; a smaller change
  // could be mere settling.
  EXPECT_GT(glm::distance(CameraPos(), player->Position()), pulledIn + 1) << "disabled, walls no longer count";
}

TEST_F(CameraTest, TheTargetSwitchKeepsTheOrbitLiveAndHangsTheLookAndAimPoints) {
  // What each call leaves: the live camera, what the aim camera follows, and the parents of the
  // look and aim points.
  struct Case {
    const char* name;
    std::function<void(Lumo::LogicCamera&)> act;
    const char* live;
    const char* aimFollows;
    const char* lookHangsOn;
    const char* aimPointHangsOn;
    const char* target;
  };
  const Case cases[] = {
      {"at the start it targets its unit", [](Lumo::LogicCamera&) {}, "OrbitCamera", "", "Player", "",
       "Player"},
      {"aiming: the aim camera follows the aim point on the visual; the orbit stays live",
       [](Lumo::LogicCamera& s) { s.OnAim(); }, "OrbitCamera", "AimPoint", "Player", "nVisual", "Player"},
      {"a missing unit is ignored",
       [](Lumo::LogicCamera& s) {
         // Aiming comes first so that there is a state to lose: the expected values equal those of
         // the aiming row, which shows that the null unit changed nothing.
         s.OnAim();
         s.OnTarget(nullptr);
       },
       "OrbitCamera", "AimPoint", "Player", "nVisual", "Player"},
      {"another unit: the look point moves to it and the aim camera follows nothing",
       [this](Lumo::LogicCamera& s) {
         // Aiming first gives the aim camera something to follow. The switch to another unit must
         // clear that, while the aim point itself stays on the player's visual.
         s.OnAim();
         s.OnTarget(UnitNamed("Other"));
       },
       "OrbitCamera", "", "Other", "nVisual", "Other"},
      {"the player's own aiming makes the aim camera live; targeting again hands back to the orbit",
       [this](Lumo::LogicCamera& s) {
         // This row goes through the input instead of OnAim: the aim area is switched on and held
         // down until the aim camera is live. As OnAim is not called, the aim point is expected to
         // have no parent at the end.
         world->FindNode("ControllerAim")->SetActive(true);
         PointerDown(CentreOf("ControllerAim"));
         Frames(2);
         // Inside a lambda this assertion leaves only the lambda; the checks after `act` still
         // run.
         ASSERT_NE(Live(), nullptr);
         EXPECT_EQ(Live()->GetNode().Name(), "AimCamera") << "while the aim area is held";
         // The pointer is still down here, so it is the call and not a release that hands the view
         // back to the orbit camera.
         s.OnTarget(player);
       },
       "OrbitCamera", "", "Player", "", "Player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The aim camera's node starts inactive, and the switch finds its cameras, points and unit by
    // the node names given in its fields.
    LoadLevel(Floor() + R"(,
        {"name": "AimCamera", "active": false, "components": [{"type": "AimCamera"}]},
        {"name": "LookPoint"}, {"name": "AimPoint"},
        {"name": "CameraSwitch", "components": [{"type": "LogicCamera", "CamOffAim": "OrbitCamera",
            "CamOnAim": "AimCamera", "targetLook": "LookPoint", "targetAim": "AimPoint", "target": "Player"}]},
        )" + UnitJson("Other", 1001, "[3, 1, 0]", 10),
              {0, 1, 0});
    auto* sw = world->FindNode("CameraSwitch")->GetComponent<Lumo::LogicCamera>();
    auto* aim = world->FindNode("AimCamera")->GetComponent<engine::AimCamera>();
    c.act(*sw);
    // The cameras are chosen and placed as frames run, so the result of the call is read only
    // after two of them.
    Frames(2);
    ASSERT_NE(Live(), nullptr);
    EXPECT_EQ(Live()->GetNode().Name(), c.live);
    // The aim camera's node must be active only if it is the live one, so a row that ends on the
    // orbit camera also checks that the aim camera was switched off.
    EXPECT_EQ(aim->GetNode().ActiveSelf(), std::string(c.live) == "AimCamera");
    // An empty name in the table stands for nothing followed here, and for no parent in the two
    // checks of the points below.
    EXPECT_EQ(aim->follow.Get() != nullptr ? aim->follow->Name() : "", c.aimFollows);
    engine::Node* look = sw->targetLook.Get();
    engine::Node* aimPoint = sw->targetAim.Get();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(aimPoint, nullptr);
    EXPECT_EQ(look->Parent() != nullptr ? look->Parent()->Name() : "", c.lookHangsOn);
    EXPECT_EQ(aimPoint->Parent() != nullptr ? aimPoint->Parent()->Name() : "", c.aimPointHangsOn);
    ASSERT_NE(sw->target.Get(), nullptr);
    EXPECT_EQ(sw->target->GetNode().Name(), c.target);
  }
}

}  // namespace
