// The harmless wanderer: its look ahead, its step and its turn.
#include <gtest/gtest.h>

#include "game/enemies/QuaiDiLungTung.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

class QuaiDiLungTungTest : public testing_support::EnemyFixture {};

TEST_F(QuaiDiLungTungTest, SomethingWithinASweepAheadTurnsItWithoutAStepElseItWalksOn) {
  struct Case {
    float gap;  // from the face point to the wall
    bool turns;
  };
  for (const Case& c : {Case{1.4f, true}, Case{1.6f, false}}) {
    SCOPED_TRACE(c.gap);
    // The face point stands 0.5 m ahead of the wanderer, 1 m up.
    LoadWorld(Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + Box("Wall", 8, {0, 1, 0.5f + c.gap + 0.25f}, {4, 2, 0.5f}) + ", " +
              Copy("QuaiDiLungTung", "W", {0, 0, 0}));
    auto* w = Get<Lumo::QuaiDiLungTung>("W");
    w->vMove = {0, 0, 1};
    const engine::Vec3 before = w->Position();
    Step();
    if (c.turns) {
      EXPECT_NE(w->vMove, engine::Vec3(0, 0, 1));
      EXPECT_NEAR(glm::length(w->vMove), 1, 1e-5f);
      EXPECT_EQ(w->Position(), before) << "no step in the frame it turns";
    } else {
      EXPECT_EQ(w->vMove, engine::Vec3(0, 0, 1));
      EXPECT_NEAR(w->Position().z - before.z, w->Speed * kDt, 1e-4f);
    }
  }
}

TEST_F(QuaiDiLungTungTest, ItTurnsToFaceItsHeadingAsItWalks) {
  LoadWorld(Floor("Floor", {0, 0, 0}, {40, 0, 40}) + ", " + Copy("QuaiDiLungTung", "W", {0, 0, 0}));
  auto* w = Get<Lumo::QuaiDiLungTung>("W");
  w->vMove = {1, 0, 0};
  Run(1);
  EXPECT_GT(glm::dot(w->GetNode().Forward(), engine::Vec3(1, 0, 0)), 0.99f);
  EXPECT_NEAR(w->Position().x, w->Speed * 1.0f, 0.05f);
}

}  // namespace
