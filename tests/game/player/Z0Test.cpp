// The first zone as shipped, played from the spawn with the desktop keys: the floor under the
// start, the ladder onto the platform, the wall from a standing jump, the pad onto its ledge and
// the pit's kill volume, and the camera in front of the walls.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "framework/core/ManagerEvent.h"
#include "game/player/ControlGravity.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

using engine::Key;
using Lumo::ControlType;

class Z0Test : public testing_support::PlayerFixture {
 protected:
  /// Holds `k` until `done` or `seconds` pass; true when done.
  template <class F>
  bool HoldUntil(Key k, double seconds, F done) {
    KeyDown(k);
    bool ok = false;
    for (int f = 0; f < static_cast<int>(seconds * 50) && !(ok = done()); ++f) Frame();
    KeyUp(k);
    Frame();
    return ok;
  }
  engine::Vec3 Pos() const { return player->Position(); }
  ControlType Mode() const { return center->GetControlType(); }
};

TEST_F(Z0Test, ThePlayerStandsOnTheFloorAtTheStart) {
  LoadGameScene();
  Seconds(1);
  EXPECT_NEAR(Pos().y, 1.0f, 0.05f);
  EXPECT_TRUE(gravity->OnGround());
  EXPECT_EQ(Mode(), ControlType::RUN);
}

TEST_F(Z0Test, TheCameraStaysInFrontOfTheBackWall) {
  // Its orbit lies some four metres behind the player, beyond the back wall's face at z -10.
  LoadGameScene({0, 1, -8.5f});
  Seconds(0.5);
  const engine::Camera* camera = engine::Camera::Main(*world);
  ASSERT_NE(camera, nullptr);
  EXPECT_GT(camera->GetNode().Position().z, -10.0f);
  EXPECT_LT(camera->GetNode().Position().z, Pos().z) << "still behind the player";
}

TEST_F(Z0Test, TheLadderTakesThePlayerOntoThePlatform) {
  LoadGameScene({-3.5f, 1, 0});
  EXPECT_TRUE(HoldUntil(Key::W, 5, [&] { return Mode() == ControlType::CLIMB_LADDER; }));
  EXPECT_TRUE(HoldUntil(Key::W, 8, [&] { return Mode() == ControlType::CLIMB; })) << "the ledge at the top";
  Seconds(2);
  EXPECT_EQ(Mode(), ControlType::RUN);
  EXPECT_NEAR(Pos().y, 4.0f, 0.1f) << "on the platform";
  EXPECT_GT(Pos().z, 2.5f);
}

TEST_F(Z0Test, TheWallTopIsJustBelowTheFacePointsPeakInAStandingJump) {
  LoadGameScene();
  Seconds(0.5);
  float peak = 0;
  KeyDown(Key::Space);
  Frame();
  KeyUp(Key::Space);
  for (int f = 0; f < 100; ++f) {
    Frame();
    peak = std::max(peak, player->nFace->Position().y);
  }
  engine::Node* wall = world->FindNode("JumpWall");
  ASSERT_NE(wall, nullptr);
  auto* box = wall->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  const float top = wall->Position().y + box->size.y / 2;
  EXPECT_GE(peak - top, 0.1f);
  EXPECT_LE(peak - top, 0.3f);
}

TEST_F(Z0Test, TheWallIsClimbedFromAStandingJump) {
  LoadGameScene({2, 1, 3.9f});
  KeyDown(Key::W);
  Seconds(0.3);
  KeyDown(Key::Space);
  Frame();
  KeyUp(Key::Space);
  EXPECT_TRUE(HoldUntil(Key::W, 3, [&] { return Mode() == ControlType::CLIMB; }));
  Seconds(2);
  EXPECT_EQ(Mode(), ControlType::RUN);
  EXPECT_GT(Pos().y, 3.5f) << "on top of the wall";
}

TEST_F(Z0Test, ThePadThrowsThePlayerOntoItsLedge) {
  LoadGameScene({0, 1, 7});
  bool up = false;
  KeyDown(Key::W);
  for (int f = 0; f < 500 && !up; ++f) {
    Frame();
    up = Pos().y > 9.2f && gravity->OnGround();
  }
  KeyUp(Key::W);
  EXPECT_TRUE(up);
  Seconds(2);
  EXPECT_EQ(Mode(), ControlType::RUN);
  EXPECT_GT(Pos().y, 9.2f);
  EXPECT_GT(Pos().z, 12.5f) << "on the ledge";
}

TEST_F(Z0Test, ThePitKillsAndTheGameEndsAfterTheDeath) {
  LoadGameScene();
  int endGame = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_END_GAME, [&] { ++endGame; });
  EXPECT_TRUE(HoldUntil(Key::D, 6, [&] { return Mode() == ControlType::DEAD; }));
  EXPECT_EQ(endGame, 0);
  Seconds(2);
  EXPECT_EQ(endGame, 1);
}

}  // namespace
