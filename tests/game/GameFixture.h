// A headless world for unit and combat tests: the boot object (for timers), every game
// component registered, small data tables of our own, and helpers to load a scene and step it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "game/combat/Attack.h"
#include "game/combat/DataEventAttack.h"
#include "game/unit/Unit.h"
#include "tests/support/HeadlessWorld.h"

namespace testing_support {

class GameFixture : public testing::Test {
 protected:
  /// The fixture's tables: unit 10 (HP 100, speed 100) and 11 (HP 50, speed 40, half knockback
  /// resistance); weapon 1 instant (10 damage, range 2, area 1, three targets, knockback 4),
  /// 2 shot (speed 20), 3 move, 4 toss, 5 homing, 6 target, 7 instant with MaxTarget 0,
  /// 8 a shot without MoveValue.
  static std::vector<Lumo::DataUnit> Units();
  static std::vector<Lumo::DataWeapon> Weapons();

  void SetUp() override;
  void TearDown() override;

  /// Replaces the scene (nodes given as a JSON list) and runs one frame so that it starts.
  void LoadNodes(const std::string& nodesJson, double dt = 0.02);
  void Frame(double dt = 0.02) { world.Step(1, dt); }
  void Frames(int n, double dt = 0.02) { world.Step(n, dt); }
  engine::Node* NodeNamed(const std::string& path);
  Lumo::Unit* UnitNamed(const std::string& path);

  /// A unit node as JSON: a hit box capsule (radius 0.4) on `layer` under "nBody", the given
  /// components after the Unit, and extra children.
  static std::string UnitJson(const std::string& name, int id, const std::string& position, int layer,
                              const std::string& components = "", const std::string& children = "");

  /// Runs an attack object's start for a request (from the boot object, as the attack turns itself off).
  void StartAttack(Lumo::Attack* attack, Lumo::DataEventAttack request);
  /// A request of weapon `id` from `from` to `to` on the Enemy layer, dealing `damage` raw.
  static Lumo::DataEventAttack Request(int32_t id, engine::Vec3 from, engine::Vec3 to, int32_t damage = 10);

  HeadlessWorld world;
};

}  // namespace testing_support
