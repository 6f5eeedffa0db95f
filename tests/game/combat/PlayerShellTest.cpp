// The player's template as the level places it: it starts as unit 1, moves by BY and stops, and
// an unshielded hit kills it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/ManagerAsset.h"
#include "game/combat/AttackInstant.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/combat/UnitGetHit.h"
#include "game/combat/UnitListener.h"
#include "game/hands/RegisterHandComponents.h"
#include "game/player/ControlCenter.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/unit/UnitAnimation.h"
#include "game/unit/UnitIdle.h"
#include "game/unit/UnitMove.h"
#include "tests/game/GameFixture.h"
#include "tests/support/StepUntil.h"

namespace {

// The shipped Player template is placed on a floor and taken through its life in one run: it
// initialises, walks on a Move signal, stops, and dies from one hit. Later steps build on earlier
// ones, as the swing is aimed at the place where the player came to rest. Unlike the other combat
// tests, this one uses the shipped unit and weapon tables, so both initialisation and the hit may
// wait some frames for data.
class PlayerShellTest : public testing_support::GameFixture {
 protected:
  // The tables are dropped after the base SetUp, so that whatever rows the fixture put there give
  // way to the shipped ones on the next load.
  void SetUp() override {
    GameFixture::SetUp();
    Lumo::RegisterPlayerComponents();
    Lumo::RegisterHandComponents();
    // The shipped tables.
    Lumo::DataUnit::Unload();
    Lumo::DataWeapon::Unload();
    Lumo::ManagerAsset::ClearCaches();
  }
};

TEST_F(PlayerShellTest, TheShellStartsMovesByADirectionStopsAndTakesAHit) {
  // The floor is 1 thick and centred at y = -0.5, so its top is at 0, where the player stands.
  // Along z it reaches from -10 to 15, which leaves room for the walk from -4.
  LoadNodes(R"([{"name": "Floor", "layer": 8, "position": [0, -0.5, 2.5], "components": [{"type": "BoxCollider", "size": [20, 1, 25]}]},
                {"name": "Hud", "children": [{"name": "target", "components": [{"type": "UiRect"}]}]},
                {"template": "Player", "name": "Player", "position": [0, 0, -4]},
                {"name": "Hit", "components": [{"type": "AttackInstant", "ID": 1001}]}])");
  Lumo::Unit* player = UnitNamed("Player");
  ASSERT_NE(player, nullptr);
  testing_support::StepUntil(world, [&] { return player->InitDone(); });
  // InitDone also covers a failed start, so success is checked on its own.
  ASSERT_TRUE(player->InitSucceeded());
  EXPECT_TRUE(player->GetNode().CompareTag("Player"));
  EXPECT_EQ(player->ID, 1);
  EXPECT_EQ(player->Stats->MaxHP(), 100);
  // The order the player's own controls rely on.
  const auto& components = player->GetNode().Components();
  // Guards the indexed reads below, which depend on the position of each component in the list.
  ASSERT_GE(components.size(), 5u);
  EXPECT_NE(dynamic_cast<engine::Rigidbody*>(components[0].get()), nullptr);
  EXPECT_EQ(components[1].get(), player);
  EXPECT_NE(dynamic_cast<Lumo::UnitIdle*>(components[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<Lumo::UnitMove*>(components[3].get()), nullptr);
  EXPECT_NE(dynamic_cast<Lumo::UnitGetHit*>(components[4].get()), nullptr);
  EXPECT_EQ(player->nFace->Name(), "nFace");
  ASSERT_NE(player->UnitAnim(), nullptr);
  EXPECT_NE(player->UnitAnim()->GetComponent<engine::Animator>(), nullptr);
  EXPECT_NE(player->UnitAnim()->GetComponent<Lumo::UnitListener>(), nullptr);
  EXPECT_TRUE(player->UnitHitBox->Enabled());
  EXPECT_EQ(player->UnitHitBox->EffectiveLayer(), 9);

  Lumo::SignalMove by;
  by.MoveType = Lumo::MoveType::BY;
  by.MoveTarget = {0, 0, 1};
  // The direction is sent again before each frame, as a held control would do. In 0.6 s the player
  // has to get from z = -4 past -3.
  for (int f = 0; f < 30; ++f) {
    player->OnSignal(Lumo::UnitSignal::Move, by);
    Frame(0.02);
  }
  const engine::Vec3 moved = player->Position();
  EXPECT_GT(moved.z, -3.0f) << "more than a metre along +z";
  EXPECT_NEAR(moved.x, 0, 1e-3);
  EXPECT_TRUE(player->UnitAnim()->GetComponent<engine::Animator>()->GetBool("IsMoving"));
  Lumo::SignalMove stop;
  stop.MoveType = Lumo::MoveType::STOP;
  player->OnSignal(Lumo::UnitSignal::Move, stop);
  // One second to slow down before the resting place is taken; the ten frames after it check that
  // no drift remains.
  Frames(50);
  const engine::Vec3 stopped = player->Position();
  Frames(10);
  EXPECT_NEAR(glm::length(player->Position() - stopped), 0, 1e-3) << "it stands still";
  EXPECT_FALSE(player->UnitAnim()->GetComponent<engine::Animator>()->GetBool("IsMoving"));

  // An enemy's swing from behind: the player has no health bar, one unshielded hit is lethal.
  Lumo::DataEventAttack swing = Request(1001, stopped + engine::Vec3(0, 0.9f, -0.8f), stopped + engine::Vec3(0, 0.9f, 1), 10);
  // The mask must name layer 9, where the hit box was found above, or the swing would pass through
  // the player.
  swing.LayerTarget = engine::LayerMask::Of(9);
  StartAttack(NodeNamed("Hit")->GetComponent<Lumo::AttackInstant>(), swing);
  // The weapon table loads on first use, over a few frames.
  for (int f = 0; f < 100 && player->Stats->HP() == 100; ++f) world.Step(1, 0.0);
  // The raw damage of 10 would leave an ordinary unit with 90 HP; the player drops straight to 0.
  EXPECT_EQ(player->Stats->HP(), 0);
  auto* center = player->GetComponent<Lumo::ControlCenter>();
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(center->GetControlType(), Lumo::ControlType::DEAD);
}

}  // namespace
