// Finding a target and choosing a weapon: the nearest active unit in sight (ties keep the
// earlier, never the unit itself), readiness and reach to the target's hit box.
#include <gtest/gtest.h>

#include "game/combat/UnitAttackAuto.h"
#include "game/combat/Weapon.h"
#include "tests/game/GameFixture.h"

namespace {

class TargetingTest : public testing_support::GameFixture {
 protected:
  /// The seeker S on layer Enemy (10) attacking Enemy and Bot, with one weapon of range 2.
  Lumo::UnitAttackAuto* Stage(const std::string& others, float vision = 5) {
    // S stands first in the node list, ahead of the others. Each call loads a new set of nodes, so
    // callers take the seeker from the return value instead of keeping an earlier pointer.
    LoadNodes("[" +
              UnitJson("S", 10, "[0, 0, 0]", 10,
                       R"({"type": "UnitAttackAuto", "LayerAttack": ["Enemy", "Bot"], "VisionRange": )" + std::to_string(vision) + "}",
                       R"({"name": "Gun", "components": [{"type": "Weapon", "ID": 1}]})") +
              others + "]");
    return NodeNamed("S")->GetComponent<Lumo::UnitAttackAuto>();
  }
  // The leading comma lets results be strung together straight after the seeker's JSON. The order
  // of the calls is the order in the scene, which the tie case relies on.
  static std::string Other(const std::string& name, const std::string& pos, int layer = 11) {
    return ", " + UnitJson(name, 10, pos, layer);
  }
};

TEST_F(TargetingTest, TheNearestActiveUnitInSightBecomesTheTarget) {
  struct Case {
    const char* name;
    std::string others;
    const char* deadOne;  // set to 0 HP before looking, or ""
    float vision;
    const char* target;   // "" for none
  };
  // In the tie both units are 2 away on opposite sides, so only their order can decide. The dead
  // unit stands at 1 and the living one at 3, so distance alone would pick the wrong one.
  const Case cases[] = {
      {"the nearer of two", Other("Far", "[3, 0, 0]") + Other("Near", "[0, 0, 2]"), "", 5, "Near"},
      {"a tie keeps the earlier", Other("First", "[2, 0, 0]") + Other("Second", "[-2, 0, 0]"), "", 5, "First"},
      {"out of sight", Other("Far", "[8, 0, 0]"), "", 5, ""},
      {"a dead unit is no target", Other("Dead", "[1, 0, 0]") + Other("Alive", "[3, 0, 0]"), "Dead", 5, "Alive"},
      {"blind", Other("Near", "[1, 0, 0]"), "", 0, ""},
      {"never itself, though its own layer is attacked", "", "", 5, ""},
      {"another unit on its own layer", Other("Mate", "[1, 0, 0]", 10), "", 5, "Mate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lumo::UnitAttackAuto* seeker = Stage(c.others, c.vision);
    if (*c.deadOne != '\0') UnitNamed(c.deadOne)->Stats->SetHP(0);
    // The search is started by the unit's signal and not by calling FindTargets, so the path from
    // signal to attack component is tested too.
    seeker->Unit()->OnSignal(Lumo::UnitSignal::FindTarget);
    Lumo::Unit* t = seeker->Target.Get();
    EXPECT_EQ(t != nullptr ? t->GetNode().Name() : "", c.target);
    EXPECT_EQ(seeker->IsTargetValid(), *c.target != '\0');
  }
}

TEST_F(TargetingTest, AWeaponIsChosenWhenReadyAndInReachOfTheTargetsHitBox) {
  struct Case {
    const char* name;
    const char* pos;
    bool inReach;
  };
  // Reach 2 from the weapon at the unit's origin, plus the hit box radius 0.4.
  for (const Case& c : {Case{"within reach and radius", "[2.3, 0, 0]", true}, Case{"beyond", "[2.5, 0, 0]", false}}) {
    SCOPED_TRACE(c.name);
    Lumo::UnitAttackAuto* seeker = Stage(Other("T", c.pos));
    // The limit is 2 + 0.4 = 2.4, so 2.3 reaches and 2.5 does not. Both are within the default
    // vision of 5, so a target is found either way and only the reach differs.
    seeker->FindTargets();
    ASSERT_NE(seeker->Target.Get(), nullptr);
    EXPECT_EQ(seeker->IsOnRange(), c.inReach);
    EXPECT_EQ(seeker->CheckWeapon(), c.inReach);
    // The maximum range is the weapon's own 2; the target's radius is not part of it.
    EXPECT_FLOAT_EQ(seeker->MaxAttackRange(), 2);
  }
  // At distance 1 the target is well within reach, so a refusal after the attack can come only
  // from the cooldown.
  Lumo::UnitAttackAuto* seeker = Stage(Other("T", "[1, 0, 0]"));
  seeker->FindTargets();
  ASSERT_TRUE(seeker->CheckWeapon());
  seeker->Unit()->OnSignal(Lumo::UnitSignal::Attack);
  EXPECT_FALSE(seeker->IsReadyToAttack()) << "the cooldown runs";
  EXPECT_FALSE(seeker->CheckWeapon());
  // No frame runs between the two readings, so the cooldown does not count down in between.
  const float wait = seeker->currentWeapon->TimeWaitForAttack();
  seeker->Unit()->OnSignal(Lumo::UnitSignal::Attack);
  EXPECT_FLOAT_EQ(seeker->currentWeapon->TimeWaitForAttack(), wait) << "a second Attack within the cooldown starts nothing";
}

TEST_F(TargetingTest, ATargetWithoutAHitBoxCapsuleIsMeasuredFromItsOwnNode) {
  LoadNodes("[" +
            UnitJson("S", 10, "[0, 0, 0]", 10, R"({"type": "UnitAttackAuto", "LayerAttack": ["Bot"]})",
                     R"({"name": "Gun", "components": [{"type": "Weapon", "ID": 1}]})") +
            R"(, {"name": "Box", "layer": 11, "position": [2.2, 0, 0], "components": [{"type": "Unit", "ID": 10}]}])");
  auto* seeker = NodeNamed("S")->GetComponent<Lumo::UnitAttackAuto>();
  // The target is set by hand, so the test depends on the range measurement and not on the search.
  seeker->Target = UnitNamed("Box");
  // With the usual hit box radius of 0.4 the limit would be 2.4 and 2.2 would reach. The refusal
  // therefore shows that no radius was added.
  EXPECT_FALSE(seeker->IsOnRange()) << "2.2 from the node, radius 0";
  UnitNamed("Box")->GetNode().SetPosition({1.9f, 0, 0});
  EXPECT_TRUE(seeker->IsOnRange());
}

}  // namespace
